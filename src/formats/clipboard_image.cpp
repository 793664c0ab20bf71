/*
 * Decodes clipboard bytes into an image, carrying along the text the decoder reports through its
 * second argument. The desktop path keeps three outcomes apart: no image offered, a failed read,
 * and the decoding result.
 */
#include "formats/clipboard_image.h"

#include "formats/image_decode.h"
#include "platform/desktop_clipboard.h"

namespace tavorline {

Result<ClipboardImage> decode_clipboard_image(std::span<const std::uint8_t> bytes) {
    std::string unread;
    auto image = decode_image(bytes, &unread);
    if (!image) return make_error(image.error());
    return ClipboardImage{image->width, image->height, std::move(image->pixels), std::move(unread)};
}

OfferedImage desktop_clipboard_image() {
    auto bytes = read_desktop_clipboard_image();
    if (!bytes) return std::nullopt;
    if (!*bytes) return Result<ClipboardImage>(make_error(bytes->error()));
    return decode_clipboard_image(bytes->value());
}

}  // namespace tavorline
