#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/result.h"

namespace tavorline {

// The encoded image on the desktop's clipboard (PNG preferred), read with the
// desktop's clipboard tool by argument vector: wl-paste under Wayland, xclip
// under X11. Nothing when there is no image, no display or no tool; why, when
// an image is offered but its bytes could not be read ("the clipboard's image
// could not be read: it is larger than 256 MiB", "the clipboard's image is
// empty").
std::optional<Result<std::vector<std::uint8_t>>> read_desktop_clipboard_image();

}  // namespace tavorline
