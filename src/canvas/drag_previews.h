#pragma once

// What the canvas shows of a gesture in progress, over the panes and rulers:
// the marquee, lasso or shape being drawn, the smart guides of a move, and
// the Pen path being placed.

#include <imgui.h>

#include "canvas/canvas_mapping.h"

namespace tavorline {

struct EditorApp;

// The preview of `drag` (the canvas gesture), if one is in progress.
void draw_drag_previews(ImDrawList* painter, const EditorApp& app, const CanvasMapping& view);

// The Pen path in progress with a rubber band to the pointer, while the Pen
// is current and points are placed.
void draw_pen_preview(ImDrawList* painter, const EditorApp& app, const CanvasMapping& view);

}  // namespace tavorline
