/*
 * Draws a string straight into the image with the built-in 5×7 font, turning each set glyph bit
 * into a block of blended pixels. Row extents are the same for every glyph, so they are worked out
 * and clipped once, while column extents follow the pen as it moves right. Clipping comes before
 * blending because the blender needs coordinates inside the image.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "base/utf8.h"
#include "formats/raster_shapes/pixel_font.h"
#include "formats/raster_shapes/raster_pixels.h"

namespace tavorline {

namespace {

// Pixel extent [first, end) of font cell `index` along one axis.
struct CellExtent {
    std::int64_t first = 0;
    std::int64_t end = 0;
};

// Flooring the start and ceiling the end leaves no gap between cells at fractional scales: at 1.5,
// cell 0 covers [0, 2) and cell 1 covers [1, 3).
CellExtent cell_extent(std::int64_t origin, int index, float scale) {
    return {origin + saturate_cast<std::int32_t>(std::floor(static_cast<float>(index) * scale)),
            origin + saturate_cast<std::int32_t>(std::ceil(static_cast<float>(index + 1) * scale))};
}

}  // namespace

void rasterize_text(RgbaImage& image, const Text& text, Rgba color) {
    // Sizes below 7 still draw at one pixel per cell.
    const float scale = std::max(text.size / 7.0f, 1.0f);
    const std::int64_t advance = round_to_int(6.0f * scale);
    // The text's y is the bottom edge of the glyphs: size 14 at y = 20 gives scale 2 and rows 6 to
    // 19.
    const std::int64_t top = std::int64_t{round_to_int(text.at.y)} - round_to_int(7.0f * scale);

    std::array<CellExtent, 7> rows{};
    for (int r = 0; r < 7; ++r) {
        CellExtent extent = cell_extent(top, r, scale);
        rows[r] = {std::max<std::int64_t>(extent.first, 0), std::min<std::int64_t>(extent.end, image.height)};
    }
    if (rows[0].first >= image.height || rows[6].end <= 0) return;

    PixelBlender blender(image);
    std::int64_t x = round_to_int(text.at.x);
    std::string_view rest = text.text;
    // The advance is at least 6, so once a glyph starts right of the image all
    // later ones do too.
    while (!rest.empty() && x < static_cast<std::int64_t>(image.width)) {
        std::string_view character = utf8_prefix(rest, 1);
        rest.remove_prefix(character.size());
        // A multi-byte character becomes U+FFFD, which lies past the font's range and so draws the
        // box.
        char32_t code = character.size() == 1 ? static_cast<unsigned char>(character[0]) : U'\uFFFD';
        const PixelGlyph& glyph = pixel_glyph(code);
        for (int c = 0; c < 5; ++c) {
            CellExtent columns = cell_extent(x, c, scale);
            columns.first = std::max<std::int64_t>(columns.first, 0);
            columns.end = std::min<std::int64_t>(columns.end, image.width);
            // Columns left of the image are skipped, yet x still advances, so later glyphs can
            // come into view.
            if (columns.first >= columns.end) continue;
            for (int r = 0; r < 7; ++r) {
                if ((glyph[r] & (1u << (4 - c))) == 0) continue;
                for (std::int64_t py = rows[r].first; py < rows[r].end; ++py) {
                    for (std::int64_t px = columns.first; px < columns.end; ++px) blender.blend(px, py, color);
                }
            }
        }
        x += advance;
    }
}

}  // namespace tavorline
