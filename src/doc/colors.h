#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "doc/model.h"

namespace tavorline {

// The red, green and blue of a hue sector, as the HSV and HLS conversions
// share it: the 60° sector of the hue h (degrees, 0 ≤ h < 360) puts the
// chroma c on its largest channel and x on its second, the third at 0.
void sector_channels(float h, float c, float x, float& r, float& g, float& b);

// Opaque colour from hue (degrees, wrapped), saturation and value (clamped to 0..1).
Rgba hsv_to_rgb(float hue, float saturation, float value);

// The 252 swatch colours: 12 rows of 21, row-major.
std::vector<Rgba> swatch_palette();

// "#FF8800", "f80", "##abc" with blanks around; nothing for anything else.
std::optional<Rgba> parse_hex_color(std::string_view text);

// The straight (un-premultiplied) channels of a stored colour.
Rgba unpremultiplied(Rgba color);

}  // namespace tavorline
