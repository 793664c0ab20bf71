#pragma once

// Edits of one stored (premultiplied) colour, as the swatch popover makes
// them: each reads the colour's straight red, green and blue
// (`unpremultiplied`) and writes through `premultiplied`, so no channel ever
// exceeds alpha and an opacity change does not darken the colour.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "doc/model.h"

namespace tavorline {

// "#1A2B3C": "#" and the straight red, green and blue as two upper-case
// hexadecimal digits each.
std::string hex_form(Rgba color);

// The straight red, green and blue given, at the colour's own alpha.
Rgba with_straight_rgb(Rgba color, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// A swatch picked for the colour: when the colour is switched off
// (`colour_off`) the opaque swatch, else the swatch at the colour's alpha.
Rgba swatch_pick(Rgba color, Rgba swatch, bool colour_off);

// A hex text typed for the colour: its red, green and blue at the colour's
// alpha, or nothing while the text does not parse.
std::optional<Rgba> hex_edit(Rgba color, std::string_view text);

// The RGB fields' values (each clamped to 0..255) at the colour's alpha.
Rgba rgb_edit(Rgba color, const std::array<int, 3>& values);

// The opacity slider: round(alpha / 255 × 100).
int opacity_percent(Rgba color);
// A new opacity in percent (clamped to 0..100; not finite: no change): the
// straight colour at alpha round(percent / 100 × 255).
Rgba opacity_edit(Rgba color, float percent);

// The colour wheel works on straight channels as fractions 0..1.
std::array<float, 4> straight_fractions(Rgba color);
// What the wheel hands back, stored (channels clamped, not finite: 0).
Rgba color_from_straight_fractions(const std::array<float, 4>& fractions);

// ---- On the straight colour ----
// The popover keeps the straight colour the person sees between frames and
// edits that, so an edit never starts from rounded stored bytes: opacity
// 50 % on #FF66CC stores (128, 51, 102, 128) and still reads #FF66CC, also
// after passing through 5 % on the way.

// The straight colour to edit: `remembered` while it still stores as
// `stored`, else `stored` unpremultiplied (the colour changed elsewhere).
Rgba straight_to_edit(Rgba stored, Rgba remembered);
// The stored (premultiplied) form of a straight colour.
Rgba stored_form(Rgba straight);
// The straight colour at round(percent / 100 × 255) (percent held to
// 0..100; not finite: unchanged).
Rgba straight_with_opacity(Rgba straight, float percent);
// The wheel's fractions as a straight colour.
Rgba straight_from_fractions(const std::array<float, 4>& fractions);

}  // namespace tavorline
