/*
 * Draws a bitmap, scaled to its display size, onto an image with a given opacity. It works out
 * which part of the display rectangle falls inside the image and has just that part resampled when
 * the sizes differ. At equal sizes it reads the bitmap's own pixels directly. Both routes end in
 * one blending loop, steered by a source pointer, a row stride and a starting skip.
 */
#include <algorithm>
#include <cmath>

#include "formats/raster_effects/image_filters.h"
#include "formats/raster_shapes/raster_pixels.h"

namespace tavorline {

void rasterize_bitmap(RgbaImage& image, const Bitmap& bitmap, std::uint8_t alpha) {
    // A buffer that does not hold the grid's pixels draws nothing (it would
    // stand in as one transparent pixel).
    if (!bitmap_pixels_match_grid(bitmap)) return;
    const PixelGrid grid = bitmap_pixel_grid(bitmap);
    // std::fmax returns the other operand for a NaN, so a NaN size, like one below 1, becomes one
    // pixel.
    const std::int64_t display_width = round_to_int(std::fmax(bitmap.size.x, 1.0f));
    const std::int64_t display_height = round_to_int(std::fmax(bitmap.size.y, 1.0f));
    const std::int64_t origin_x = round_to_int(bitmap.at.x);
    const std::int64_t origin_y = round_to_int(bitmap.at.y);

    // Only the part of the display rectangle that lands inside the image is
    // produced: a bitmap shown at a huge size costs no more than the image.
    const std::int64_t i0 = std::max<std::int64_t>(0, -origin_x);
    const std::int64_t j0 = std::max<std::int64_t>(0, -origin_y);
    const std::int64_t i1 = std::min<std::int64_t>(display_width, std::int64_t{image.width} - origin_x);
    const std::int64_t j1 = std::min<std::int64_t>(display_height, std::int64_t{image.height} - origin_y);
    if (i0 >= i1 || j0 >= j1) return;

    const bool same_size = static_cast<std::uint64_t>(display_width) == grid.width &&
                           static_cast<std::uint64_t>(display_height) == grid.height;
    std::vector<std::uint8_t> resampled;
    // At equal sizes the source is the whole bitmap, so the loop has to skip the hidden rows and
    // columns itself.
    const std::uint8_t* source = bitmap.pixels->data();
    std::size_t stride = grid.width;
    std::size_t skip_x = static_cast<std::size_t>(i0), skip_y = static_cast<std::size_t>(j0);
    if (!same_size) {
        resampled = resample_triangle_window(bitmap.pixels->data(), grid.width, grid.height, 4,
                                             static_cast<std::uint64_t>(display_width),
                                             static_cast<std::uint64_t>(display_height),
                                             PixelWindow{static_cast<std::uint64_t>(i0), static_cast<std::uint64_t>(j0),
                                                         static_cast<std::uint64_t>(i1),
                                                         static_cast<std::uint64_t>(j1)});
        source = resampled.data();
        stride = static_cast<std::size_t>(i1 - i0);
        // The resampled buffer holds just the visible window, so its first pixel is already (i0,
        // j0). Keeping the old skips would read past its end.
        skip_x = skip_y = 0;
    }

    PixelBlender blender(image);
    for (std::int64_t j = j0; j < j1; ++j) {
        const std::uint8_t* row = source + ((static_cast<std::size_t>(j - j0) + skip_y) * stride + skip_x) * 4;
        for (std::int64_t i = i0; i < i1; ++i, row += 4) {
            // The pixel's alpha is scaled by the given opacity, and the cast below drops the
            // fraction: 200 at opacity 128 is 100.39 and becomes 100.
            const float a = clamp_value(static_cast<float>(row[3]) * static_cast<float>(alpha) / 255.0f, 0.0f, 255.0f);
            blender.blend(origin_x + i, origin_y + j, Rgba{row[0], row[1], row[2], static_cast<std::uint8_t>(a)});
        }
    }
}

}  // namespace tavorline
