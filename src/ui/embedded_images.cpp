/*
 * Gives access to two PNG images linked into the program and decodes PNG bytes into an image that
 * owns its pixels. The spans view the linked bytes directly, without a copy.
 */
#include "ui/embedded_images.h"

#include <stb_image.h>

#include <cstring>

#include "base/numeric.h"
#include "embedded_assets.h"

namespace tavorline {

std::span<const unsigned char> logo_png() {
    return {tavorline_asset_logo_png, static_cast<std::size_t>(tavorline_asset_logo_png_end - tavorline_asset_logo_png)};
}

std::span<const unsigned char> splash_png() {
    return {tavorline_asset_splash_png,
            static_cast<std::size_t>(tavorline_asset_splash_png_end - tavorline_asset_splash_png)};
}

std::optional<RgbaImage> decode_png(std::span<const unsigned char> bytes) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) return std::nullopt;
    // The decoder was asked for four channels whatever the source has, so a 3 by 2 image takes 24
    // bytes. Its buffer must be freed on both paths from here.
    auto size = rgba_byte_count(static_cast<std::size_t>(width), static_cast<std::size_t>(height));
    if (!size) {
        stbi_image_free(pixels);
        return std::nullopt;
    }
    RgbaImage image;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    image.pixels.assign(pixels, pixels + *size);
    stbi_image_free(pixels);
    return image;
}

}  // namespace tavorline
