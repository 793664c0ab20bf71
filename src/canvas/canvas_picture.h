#pragma once

// The canvas's cached pictures of the page. Where the window can render
// offscreen, the panes' page backgrounds and objects are painted once into a
// picture the size of the window, with the window's own mapping, so that it
// holds the very pixels the window would paint; the picture is drawn in
// every frame until something it shows changes. While a gesture on the
// canvas moves some objects (a move, a resize, a node drag...), the picture
// holds the page without them; around them it is drawn as it is, and where
// they paint, a picture of the page under the lowest of them is drawn, then
// the objects from that one up, and the objects over them that reach there.
// A drag that moves many objects by one offset draws them from a picture of
// their own, placed at the offset (see moving_picture.h), until the pointer
// rests; the rest draws the page as it is from a picture of its own. At rest
// one picture holds the whole page. The page shadow, the
// frame and the caption are always painted live.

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
