#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tavorline {

// The encoded image on the desktop's clipboard (PNG preferred), read with the
// desktop's clipboard tool by argument vector: wl-paste under Wayland, xclip
// under X11. Nothing when there is no image, no display or no tool.
std::optional<std::vector<std::uint8_t>> read_desktop_clipboard_image();

}  // namespace tavorline
