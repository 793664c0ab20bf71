#pragma once

// Numbers, colours and escaping for the SVG and HTML writers.

#include <optional>
#include <string>
#include <string_view>

#include "doc/model.h"

namespace tavorline {

// The shortest decimal that reads back as the same float, positional (no
// exponent) and without a fraction part when whole: "800", "12.5", "0.1".
std::string plain_number(float value);

// Exactly `decimals` decimals, rounded to nearest with ties to even on the
// exact value.
std::string fixed_number(float value, int decimals);

// A stored (premultiplied) colour as a paint: `fill="#FF66CC"` of its straight
// channels, then ` fill-opacity="0.502"` (its alpha to three decimals, which
// reads back as the same byte) when it is translucent; `fill="none"` for an
// absent colour. The two names are given: "fill" and "fill-opacity", etc.
std::string paint_attributes(std::string_view color_name, std::string_view opacity_name, std::optional<Rgba> color);

// Element text: "&", "<" and ">" as entities. Control characters that XML
// cannot hold (all below 32 except tab, line feed and carriage return) are
// dropped, so the output always parses.
std::string escape_markup_text(std::string_view text);

// A double-quoted attribute value: as element text, and "\"" as "&quot;".
std::string escape_markup_attribute(std::string_view text);

}  // namespace tavorline
