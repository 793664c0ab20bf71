#include "formats/clipboard_image.h"

#include "formats/image_decode.h"
#include "platform/desktop_clipboard.h"

namespace tavorline {

std::optional<ClipboardImage> desktop_clipboard_image() {
    auto bytes = read_desktop_clipboard_image();
    if (!bytes) return std::nullopt;
    auto image = decode_image(*bytes);
    if (!image) return std::nullopt;
    return ClipboardImage{image->width, image->height, std::move(image->pixels)};
}

}  // namespace tavorline
