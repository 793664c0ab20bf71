#pragma once

// One pane of the canvas: the current page's shadow and background, its
// objects, the onion skin and the page frame, with an optional caption.

#include <imgui.h>

#include <string_view>

#include "canvas/canvas_mapping.h"
#include "canvas/object_painter.h"

namespace tavorline {

struct EditorApp;

// Paints the pane `pane_min`..`pane_max` through `view` (the same mapping
// for every pane). A preview pane shows the page as a flat export would.
// `covered` is how much of the pane's left and top the rulers hide: the
// caption and the mode labels move out from under them.
void draw_canvas_pane(ImDrawList* painter, ImVec2 pane_min, ImVec2 pane_max, EditorApp& app, const CanvasMapping& view,
                      const SelectionLookup& selection, bool preview, std::string_view label, ImVec2 covered);

// The transparency checkerboard: light grey with 12 px darker cells, the
// first 180 rows and 240 columns of cells drawn.
void draw_checkerboard(ImDrawList* painter, ImVec2 min, ImVec2 max);

}  // namespace tavorline
