#pragma once

// The Properties inspector strip at the bottom of the window: resize handle,
// header with collapse button, three tabs and the options button, and the
// scroll area holding the chosen tab's body.

#include <array>
#include <cstddef>
#include <string_view>

namespace tavorline {

struct EditorApp;

inline constexpr std::array<std::string_view, 3> kInspectorTabs = {"◊ Properties", "Symbol Properties",
                                                                    "Intelligence"};

// min(5.2 × label bytes + 10, 88).
float inspector_tab_width(std::string_view label);

// The body's largest height: clamp(bottom_height − 42, 58, 300).
float inspector_body_max_height(float bottom_height);

// The height after the handle moved by `pointer_dy` (upwards is negative,
// and makes the strip taller), within 118..340.
float inspector_dragged_height(float bottom_height, float pointer_dy);

// Inside the inspector strip region.
void properties_inspector_chrome(EditorApp& app);

}  // namespace tavorline
