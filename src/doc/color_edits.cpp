/*
 * Converts between the premultiplied colour a document stores and the straight colour being
 * edited, and applies single edits to the latter. An editing round starts with `straight_to_edit`,
 * runs one of the `straight_with_` functions or the pair for fractions, and ends with
 * `stored_form`. The functions keep no state, so the caller has to hold on to the straight colour
 * between frames.
 */
#include "doc/color_edits.h"

#include <cmath>

#include <fmt/format.h>

#include "base/numeric.h"
#include "doc/colors.h"

namespace tavorline {

namespace {

// round(f × 255) clamped to a byte; not a number: 0.
std::uint8_t fraction_byte(float f) {
    // Infinities give 0 as well, instead of being clamped to 255.
    if (!std::isfinite(f)) return 0;
    return static_cast<std::uint8_t>(clamp_value(std::round(f * 255.0f), 0.0f, 255.0f));
}

std::uint8_t clamped_byte(int v) { return static_cast<std::uint8_t>(clamp_value(v, 0, 255)); }

}  // namespace

std::string hex_form(Rgba color) {
    const Rgba straight = unpremultiplied(color);
    return fmt::format("#{:02X}{:02X}{:02X}", straight.r, straight.g, straight.b);
}

int opacity_percent(Rgba color) {
    return static_cast<int>(std::round(static_cast<float>(color.a) / 255.0f * 100.0f));
}

Rgba straight_to_edit(Rgba stored, Rgba remembered) {
    // Unpremultiplying loses precision: stored (128, 51, 102, 128) comes back as (255, 102, 203),
    // though blue may have been 204. The remembered colour avoids that drift.
    return stored_form(remembered) == stored ? remembered : unpremultiplied(stored);
}

Rgba stored_form(Rgba straight) { return premultiplied(straight.r, straight.g, straight.b, straight.a); }

Rgba straight_with_swatch(Rgba straight, Rgba swatch, bool colour_off) {
    const Rgba picked = unpremultiplied(swatch);
    return Rgba{picked.r, picked.g, picked.b, colour_off ? std::uint8_t{255} : straight.a};
}

std::optional<Rgba> straight_with_hex(Rgba straight, std::string_view text) {
    std::optional<Rgba> parsed = parse_hex_color(text);
    if (!parsed) return std::nullopt;
    return Rgba{parsed->r, parsed->g, parsed->b, straight.a};
}

Rgba straight_with_rgb(Rgba straight, const std::array<int, 3>& values) {
    return Rgba{clamped_byte(values[0]), clamped_byte(values[1]), clamped_byte(values[2]), straight.a};
}

Rgba straight_with_opacity(Rgba straight, float percent) {
    if (!std::isfinite(percent)) return straight;
    const float v = clamp_value(percent, 0.0f, 100.0f);
    // 50 % is 127.5, which rounds to alpha 128; `opacity_percent` reads that as 50.2 and shows 50
    // again.
    straight.a = static_cast<std::uint8_t>(clamp_value(std::round(v / 100.0f * 255.0f), 0.0f, 255.0f));
    return straight;
}

std::array<float, 4> fractions_of_straight(Rgba straight) {
    return {straight.r / 255.0f, straight.g / 255.0f, straight.b / 255.0f, straight.a / 255.0f};
}

Rgba straight_from_fractions(const std::array<float, 4>& f) {
    return Rgba{fraction_byte(f[0]), fraction_byte(f[1]), fraction_byte(f[2]), fraction_byte(f[3])};
}

}  // namespace tavorline
