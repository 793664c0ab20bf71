#pragma once

#include <optional>

#include "platform/clipboard.h"

namespace tavorline {

// The desktop clipboard's image decoded with the size bounds of every image
// the editor opens; nothing when there is none or it cannot be decoded.
std::optional<ClipboardImage> desktop_clipboard_image();

}  // namespace tavorline
