#pragma once

// The canvas's cached pictures of the page. Where the window can render
// offscreen, a pane's page background and objects are painted once into a
// picture and the picture is drawn in every frame until something it shows
// changes. While a gesture on the canvas changes some objects (a move, a
// resize, a node drag...), those objects and everything between them in the
// stack are painted live each frame, between a picture of what lies under
// them and one of what lies over them; at rest one picture holds the whole
// page. The page shadow, the frame and the caption are always painted live.

#include <imgui.h>

#include <vector>

#include "canvas/canvas_mapping.h"
#include "canvas/canvas_pane.h"
#include "canvas/object_painter.h"

namespace tavorline {

struct EditorApp;

// Paints the panes as `draw_canvas_pane` would, from pictures. False when
// it painted nothing: this window has no offscreen pictures, or none could
// be made; the caller then paints the panes itself.
bool draw_panes_from_pictures(ImDrawList* painter, const std::vector<CanvasPane>& panes, EditorApp& app,
                              const CanvasMapping& view, const SelectionLookup& selection);

// Frees the pictures no canvas drew in the last frame. Once per frame,
// before the canvases are drawn.
void release_unused_canvas_pictures();

}  // namespace tavorline
