#pragma once

#include <cstdint>

#include "base/result.h"
#include "formats/rasterize.h"

namespace tavorline {

// Resamples to width × height with the Lanczos filter of radius 3, weighting
// colour by alpha so transparent pixels do not bleed into their neighbours.
// Equal sizes give an unchanged copy. Refuses an empty source or a target
// whose byte count overflows.
Result<RgbaImage> resample_lanczos3(const RgbaImage& image, std::uint32_t width, std::uint32_t height);

}  // namespace tavorline
