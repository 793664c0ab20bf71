#pragma once

#include <cstdint>
#include <span>

#include "platform/clipboard.h"

namespace tavorline {

// The desktop clipboard's image decoded with the size bounds of every image
// the editor opens: nothing when it offers none, the reason when the image it
// offers cannot be read or decoded.
OfferedImage desktop_clipboard_image();

// The encoded image bytes as a clipboard image, or the decoder's message.
Result<ClipboardImage> decode_clipboard_image(std::span<const std::uint8_t> bytes);

}  // namespace tavorline
