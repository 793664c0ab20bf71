#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "doc/model.h"

namespace tavorline {

// Opaque colour from hue (degrees, wrapped), saturation and value (clamped to 0..1).
Rgba hsv_to_rgb(float hue, float saturation, float value);

// The 252 swatch colours: 12 rows of 21, row-major.
std::vector<Rgba> swatch_palette();

// "#FF8800", "f80", "##abc" with blanks around; nothing for anything else.
std::optional<Rgba> parse_hex_color(std::string_view text);

// The straight (un-premultiplied) channels of a stored colour.
Rgba unpremultiplied(Rgba color);

}  // namespace tavorline
