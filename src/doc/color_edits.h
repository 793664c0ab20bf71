#pragma once

// The swatch popover's edits (colors/swatch_button.cpp), one function for
// each of its controls. The popover keeps the straight colour the person
// sees between frames and edits that, so an edit never starts from rounded
// stored bytes: opacity 50 % on #FF66CC stores (128, 51, 102, 128) and still
// reads #FF66CC, also after passing through 5 % on the way, and a colour at
// 0 % keeps its red, green and blue for when the opacity comes back. Each
// edit but the opacity's keeps the straight alpha; the popover stores the
// result through `stored_form`, so no stored channel ever exceeds alpha.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "doc/model.h"

namespace tavorline {

// "#1A2B3C": "#" and the straight red, green and blue of a stored colour as
// two upper-case hexadecimal digits each.
std::string hex_form(Rgba color);

// The opacity slider: round(alpha / 255 × 100).
int opacity_percent(Rgba color);

// The straight colour to edit: `remembered` while it still stores as
// `stored`, else `stored` unpremultiplied (the colour changed elsewhere).
Rgba straight_to_edit(Rgba stored, Rgba remembered);
// The stored (premultiplied) form of a straight colour.
Rgba stored_form(Rgba straight);

// A swatch (a stored colour) picked: its straight red, green and blue at the
// colour's alpha, or opaque when the colour is switched off (`colour_off`).
Rgba straight_with_swatch(Rgba straight, Rgba swatch, bool colour_off);
// A hex text typed: its red, green and blue at the colour's alpha, or
// nothing while the text does not parse.
std::optional<Rgba> straight_with_hex(Rgba straight, std::string_view text);
// The RGB fields' values (each clamped to 0..255) at the colour's alpha.
Rgba straight_with_rgb(Rgba straight, const std::array<int, 3>& values);
// The straight colour at round(percent / 100 × 255) (percent held to
// 0..100; not finite: unchanged).
Rgba straight_with_opacity(Rgba straight, float percent);

// The colour wheel works on the straight channels as fractions 0..1.
std::array<float, 4> fractions_of_straight(Rgba straight);
// What the wheel hands back, as a straight colour (channels clamped, not
// finite: 0).
Rgba straight_from_fractions(const std::array<float, 4>& fractions);

}  // namespace tavorline
