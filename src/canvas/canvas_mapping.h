#pragma once

// Where the page of the current document sits on screen in this frame. One
// mapping serves every pane, the rulers, grid and guides, the drag previews
// and pointer input: a document point d is drawn at origin + d × zoom.

#include <imgui.h>

#include "doc/model.h"

namespace tavorline {

struct CanvasMapping {
    ImVec2 canvas_min;  // the canvas rectangle R
    ImVec2 canvas_max;
    ImVec2 origin;      // the page's top-left corner on screen
    float zoom = 1.0f;

    ImVec2 to_screen(Vec2f d) const { return ImVec2(origin.x + d.x * zoom, origin.y + d.y * zoom); }
    Vec2f to_document(ImVec2 p) const { return Vec2f{(p.x - origin.x) / zoom, (p.y - origin.y) / zoom}; }
};

}  // namespace tavorline
