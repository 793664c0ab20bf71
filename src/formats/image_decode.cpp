#include "formats/image_decode.h"

#include <new>

#include <fmt/format.h>

#include "base/numeric.h"
#include "formats/decoders/decoders.h"

namespace tavorline {

std::string picture_memory_error(std::uint64_t width, std::uint64_t height) {
    return fmt::format("Not enough memory for a picture of {}×{} pixels", width, height);
}

Result<RgbaImage> allocate_image(std::uint64_t width, std::uint64_t height) {
    if (auto checked = check_decoded_size(width, height); !checked.ok()) return make_error(checked.error());
    RgbaImage image;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    try {
        image.pixels.assign(*rgba_byte_count(image.width, image.height), 0);
    } catch (const std::bad_alloc&) {
        return make_error(picture_memory_error(width, height));
    }
    return image;
}

Result<void> check_decoded_size(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0) return make_error("the image has no pixels");
    if (width > kMaxDecodedSide || height > kMaxDecodedSide || width * height > kMaxDecodedPixels) {
        return make_error(fmt::format("Image of {}×{} pixels exceeds the limit of {} pixels", width, height,
                                      kMaxDecodedPixels));
    }
    return {};
}

Result<RgbaImage> decode_image(std::span<const std::uint8_t> bytes) {
    try {
        if (bytes_start_with(bytes, "\x89PNG\r\n\x1a\n", 8)) return decode_png_image(bytes);
        if (bytes_start_with(bytes, "\xff\xd8\xff", 3)) return decode_jpeg_image(bytes);
        if (bytes_start_with(bytes, "GIF87a", 6) || bytes_start_with(bytes, "GIF89a", 6)) return decode_gif_image(bytes);
        if (bytes_start_with(bytes, "BM", 2)) return decode_bmp_image(bytes);
        if (bytes_start_with(bytes, "RIFF", 4) && bytes_start_with(bytes, "WEBP", 4, 8)) return decode_webp_image(bytes);
        if (bytes_start_with(bytes, "II*\0", 4) || bytes_start_with(bytes, "MM\0*", 4)) return decode_tiff_image(bytes);
        if (bytes_start_with(bytes, "\0\0\1\0", 4) || bytes_start_with(bytes, "\0\0\2\0", 4)) return decode_ico_image(bytes);
    } catch (const std::bad_alloc&) {
        // Working memory of a decoder beyond the picture itself.
        return make_error("Not enough memory to decode the picture");
    }
    return make_error("the data is not an image in a supported format");
}

}  // namespace tavorline
