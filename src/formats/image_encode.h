#pragma once

// Raster encoders of the export path. Each takes 8-bit straight-alpha RGBA
// and returns the file's bytes or the codec's message.

#include <cstdint>
#include <vector>

#include "base/result.h"
#include "formats/rasterize.h"

namespace tavorline {

using FileBytes = std::vector<std::uint8_t>;

// 8-bit RGBA, fast compression, an adaptive filter per row.
Result<FileBytes> encode_png(const RgbaImage& image);
// 8-bit RGB, alpha dropped (not composited); quality is clamped to 1..100.
Result<FileBytes> encode_jpeg(const RgbaImage& image, int quality);
// One image, a palette of up to 255 colours plus a transparent index for
// pixels whose alpha is below 128. A picture with no more colours than the
// palette holds keeps them exactly; one with more is quantized.
Result<FileBytes> encode_gif(const RgbaImage& image);
// Lossless, colours under transparent pixels kept.
Result<FileBytes> encode_webp(const RgbaImage& image);
// 8-bit RGBA with unassociated alpha, LZW-compressed strips.
Result<FileBytes> encode_tiff(const RgbaImage& image);
// 24-bit bottom-up BMP, alpha dropped.
Result<FileBytes> encode_bmp(const RgbaImage& image);
// One 32-bit PNG entry of at most 256 × 256 pixels.
Result<FileBytes> encode_ico(const RgbaImage& image);

}  // namespace tavorline
