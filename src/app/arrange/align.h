#pragma once

#include <string_view>

namespace tavorline {

struct EditorApp;

// The Align panel's four functions on the selection or primary of the active
// layer, relative to the selection or, with `align_to_canvas`, to the page.
// Align takes "left", "right", "top", "bottom", "center_x" or "center_y";
// Distribute "left", "right", "top", "bottom", "center_h" or "center_v".
void align_selection(EditorApp& app, std::string_view edge);
void distribute_selection(EditorApp& app, std::string_view edge);
void match_size(EditorApp& app, bool width, bool height);
// Gaps from `spacing_mode`: "Evenly" or a number of pixels such as "8 px".
void space_objects(EditorApp& app, bool horizontal);

}  // namespace tavorline
