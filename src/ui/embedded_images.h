#pragma once

// The program logo (window icon and logo texture) and the splash image, both
// PNG files built into the executable.

#include <optional>
#include <span>

#include "formats/rasterize.h"

namespace tavorline {

std::span<const unsigned char> logo_png();
std::span<const unsigned char> splash_png();

// 8-bit straight RGBA pixels of a PNG (any depth), or nothing.
std::optional<RgbaImage> decode_png(std::span<const unsigned char> bytes);

}  // namespace tavorline
