/*
 * Holds the basic colour conversions: hue, saturation and value to bytes, hex text to a colour,
 * and premultiplied channels back to straight ones, along with the table of swatches.
 * `sector_channels` is the shared step of the hue conversions; it sets only the relative channels,
 * and its caller adds the offset for brightness. Bad text yields an empty result, while numbers
 * out of range are wrapped or clamped.
 */
#include "doc/colors.h"

#include <array>
#include <cmath>

#include "base/numeric.h"
#include "base/utf8.h"

namespace tavorline {

void sector_channels(float h, float c, float x, float& r, float& g, float& b) {
    int sector = saturate_cast<int>(h) / 60;
    r = g = b = 0.0f;
    // h can reach 360 when a tiny negative hue has 360 added and rounds up; the cap keeps that in
    // the last sector, next to red.
    switch (std::min(sector, 5)) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
}

Rgba hsv_to_rgb(float hue, float saturation, float value) {
    float h = std::fmod(hue, 360.0f);
    if (h < 0.0f) h += 360.0f;
    float s = std::min(1.0f, std::max(0.0f, saturation));
    float v = std::min(1.0f, std::max(0.0f, value));
    float c = s * v;
    float x = c * (1.0f - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
    // Hue 30, saturation 0.5 and value 1 give c = 0.5, x = 0.25 and m = 0.5, so the channels are
    // 1, 0.75 and 0.5, or (255, 191, 128).
    float m = v - c;
    float r = 0, g = 0, b = 0;
    sector_channels(h, c, x, r, g, b);
    auto channel = [m](float v) {
        float scaled = std::round((v + m) * 255.0f);
        return static_cast<std::uint8_t>(std::min(255.0f, std::max(0.0f, scaled)));
    };
    return Rgba{channel(r), channel(g), channel(b), 255};
}

std::vector<Rgba> swatch_palette() {
    static constexpr std::array<std::uint8_t, 6> steps = {0, 51, 102, 153, 204, 255};
    static constexpr std::array<Rgba, 12> row_colors = {
        opaque(0, 0, 0),     opaque(51, 51, 51),   opaque(102, 102, 102), opaque(153, 153, 153),
        opaque(204, 204, 204), opaque(255, 255, 255), opaque(255, 0, 0),   opaque(0, 255, 0),
        opaque(0, 0, 255),   opaque(255, 255, 0),  opaque(0, 255, 255),  opaque(255, 0, 255),
    };
    std::vector<Rgba> colors;
    // Each row holds its row colour, a black, 3 × 6 mixed colours and a white: 21 entries, times
    // 12 rows.
    colors.reserve(252);
    for (std::size_t row = 0; row < 12; ++row) {
        colors.push_back(row_colors[row]);
        colors.push_back(opaque(0, 0, 0));
        std::uint8_t green = steps[row % 6];
        for (std::size_t k = 0; k < 3; ++k) {
            for (std::size_t b = 0; b < 6; ++b) {
                // The upper six rows take red from the first three steps, the lower six from the
                // last three. Row 7 with k = 1 and b = 2 gives (204, 51, 102).
                colors.push_back(opaque(steps[3 * (row / 6) + k], green, steps[b]));
            }
        }
        colors.push_back(opaque(255, 255, 255));
    }
    return colors;
}

std::optional<Rgba> parse_hex_color(std::string_view text) {
    text = trim_white_space(text);
    while (!text.empty() && text.front() == '#') text.remove_prefix(1);
    auto digits = [&](std::size_t i) { return hex_digit_value(text[i]); };
    // Every character is checked before any is combined, so the arithmetic below never meets a
    // negative digit value.
    for (std::size_t i = 0; i < text.size(); ++i) if (digits(i) < 0) return std::nullopt;
    if (text.size() == 6) {
        auto pair = [&](std::size_t i) { return static_cast<std::uint8_t>(digits(i) * 16 + digits(i + 1)); };
        return opaque(pair(0), pair(2), pair(4));
    }
    if (text.size() == 3) {
        // Times 17 doubles the digit: 8 becomes 136, the same as the pair 88.
        auto single = [&](std::size_t i) { return static_cast<std::uint8_t>(digits(i) * 17); };
        return opaque(single(0), single(1), single(2));
    }
    return std::nullopt;
}

Rgba unpremultiplied(Rgba color) {
    // Full transparency keeps no colour to recover, and alpha 0 could not be divided by.
    if (color.a == 0) return Rgba{0, 0, 0, 0};
    if (color.a == 255) return color;
    auto channel = [&](std::uint8_t v) {
        // Adding half of alpha rounds to nearest: 51 at alpha 128 gives 13069 / 128, which is 102.
        // A channel larger than its alpha would pass 255, hence the cap below.
        unsigned straight = (static_cast<unsigned>(v) * 255 + color.a / 2) / color.a;
        return static_cast<std::uint8_t>(std::min(255u, straight));
    };
    return Rgba{channel(color.r), channel(color.g), channel(color.b), color.a};
}

}  // namespace tavorline
