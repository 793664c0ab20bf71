#pragma once

// The grid, the page guides and the rulers over the canvas panes, and the
// corner box where the rulers meet, whose click cycles the ruler unit.

#include <imgui.h>

#include "canvas/canvas_mapping.h"

namespace tavorline {

struct EditorApp;

void draw_grid(ImDrawList* painter, const EditorApp& app, const CanvasMapping& view);
void draw_guides(ImDrawList* painter, const EditorApp& app, const CanvasMapping& view);
void draw_rulers(ImDrawList* painter, const EditorApp& app, const CanvasMapping& view);

// The corner box's click target; submitted before the canvas widget so that
// it wins the pointer over the canvas below it.
void ruler_corner_box(EditorApp& app, const CanvasMapping& view);

}  // namespace tavorline
