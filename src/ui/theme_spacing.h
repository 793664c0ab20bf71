#pragma once

// The theme's item spacing as it stood before anything in this frame pushed
// another: a panel body drawn inside a frame that packs its own parts tight
// lays its rows out with it.

#include <imgui.h>

namespace tavorline {

ImVec2 theme_item_spacing();
// Likewise the theme's window padding, for popups opened from such a frame.
ImVec2 theme_window_padding();

}  // namespace tavorline
