/*
 * Converts colours to and from the channels of four models and computes the colours of the
 * pickers, the spectrum and the blend ramp. A stored colour goes through `derive_channels` once,
 * and `model_channel_values` then scales the fractions to slider units for the chosen model.
 * `model_color` takes the way back: it limits the slider values to the ranges in
 * `color_model_channels` and hands them to the model's conversion. No state is kept between calls.
 */
#include "doc/color_models.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numeric.h"
#include "doc/colors.h"

namespace tavorline {

namespace {

constexpr float kEpsilon = std::numeric_limits<float>::epsilon();  // 2^−23

// round(v), halves away from zero, as a byte; NaN gives 0.
std::uint8_t rounded_byte(float v) { return static_cast<std::uint8_t>(clamp_value(std::round(v), 0.0f, 255.0f)); }

float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

ColorModel color_model_at(std::size_t index) {
    // The range check comes before the cast, so an index too large for the enum's byte cannot wrap
    // round to a valid model.
    return index < kColorModelCount ? static_cast<ColorModel>(index) : ColorModel::Hls;
}

std::string_view color_model_label(ColorModel model) {
    switch (model) {
        case ColorModel::Hls: return "HLS";
        case ColorModel::Hsv: return "HSV";
        case ColorModel::Cmyk: return "CMYK";
        case ColorModel::Rgb: return "RGB";
    }
    return "HLS";
}

// The order of the entries is a contract: `model_channel_values` fills its slots and `model_color`
// reads them by the same positions. HLS puts lightness before saturation, HSV has saturation
// second.
std::vector<ColorChannel> color_model_channels(ColorModel model) {
    switch (model) {
        case ColorModel::Hls: return {{"H", 360.0f, "°"}, {"L", 100.0f, "%"}, {"S", 100.0f, "%"}};
        case ColorModel::Hsv: return {{"H", 360.0f, "°"}, {"S", 100.0f, "%"}, {"V", 100.0f, "%"}};
        case ColorModel::Cmyk:
            return {{"C", 100.0f, "%"}, {"M", 100.0f, "%"}, {"Y", 100.0f, "%"}, {"K", 100.0f, "%"}};
        case ColorModel::Rgb: return {{"R", 255.0f, ""}, {"G", 255.0f, ""}, {"B", 255.0f, ""}};
    }
    return {};
}

DerivedChannels derive_channels(Rgba color) {
    DerivedChannels out;
    out.straight = unpremultiplied(color);
    const float r = static_cast<float>(out.straight.r) / 255.0f;
    const float g = static_cast<float>(out.straight.g) / 255.0f;
    const float b = static_cast<float>(out.straight.b) / 255.0f;
    const float max = std::max({r, g, b});
    const float min = std::min({r, g, b});
    const float d = max - min;

    // A grey has no spread between its channels, so its hue stays 0 and the divisions by d are
    // skipped.
    if (d > kEpsilon) {
        float hue = 0.0f;
        // Red is tested first and wins ties. For (255, 0, 128) the quotient is about -0.502,
        // giving -30.1°, which the step below lifts to 329.9°.
        if (std::fabs(max - r) <= kEpsilon) hue = 60.0f * std::fmod((g - b) / d, 6.0f);
        else if (std::fabs(max - g) <= kEpsilon) hue = 60.0f * ((b - r) / d + 2.0f);
        else hue = 60.0f * ((r - g) / d + 4.0f);
        if (hue < 0.0f) hue += 360.0f;
        out.hue = hue;
    }

    out.hsv_saturation = max <= kEpsilon ? 0.0f : d / max;
    out.value = max;

    out.lightness = (max + min) * 0.5f;
    // Neither divisor can be 0 here: d above 0 keeps max + min above 0 and below 2. For (255, 102,
    // 102), max is 1, min 0.4 and lightness 0.7, so saturation is 0.6 / (2 - 1.4) = 1.
    if (d > kEpsilon) out.hls_saturation = out.lightness > 0.5f ? d / (2.0f - max - min) : d / (max + min);

    const float k = 1.0f - max;
    out.black = k;
    // Black would divide by 0 below, so it is set to full black ink with cyan, magenta and yellow
    // left at 0.
    if (1.0f - k <= kEpsilon) {
        out.black = 1.0f;
    } else {
        out.cyan = (1.0f - r - k) / (1.0f - k);
        // (255, 102, 0) has k = 0 and gives cyan 0, magenta 0.6 and yellow 1.
        out.magenta = (1.0f - g - k) / (1.0f - k);
        out.yellow = (1.0f - b - k) / (1.0f - k);
    }
    return out;
}

ChannelValues model_channel_values(ColorModel model, const DerivedChannels& d) {
    switch (model) {
        case ColorModel::Hls: return {d.hue, d.lightness * 100.0f, d.hls_saturation * 100.0f, 0.0f};
        case ColorModel::Hsv: return {d.hue, d.hsv_saturation * 100.0f, d.value * 100.0f, 0.0f};
        case ColorModel::Cmyk: return {d.cyan * 100.0f, d.magenta * 100.0f, d.yellow * 100.0f, d.black * 100.0f};
        case ColorModel::Rgb:
            return {static_cast<float>(d.straight.r), static_cast<float>(d.straight.g),
                    static_cast<float>(d.straight.b), 0.0f};
    }
    return {};
}

Rgba model_color(ColorModel model, const ChannelValues& raw) {
    ChannelValues v{};
    const std::vector<ColorChannel> channels = color_model_channels(model);
    // Only the model's own channels are copied; a fourth value passed with a three-channel model
    // is ignored. The check for finite values must come before the clamp, so that infinity counts
    // as 0 and not as the maximum.
    for (std::size_t i = 0; i < channels.size(); ++i) {
        v[i] = clamp_value(finite_or_zero(raw[i]), 0.0f, channels[i].maximum);
    }
    switch (model) {
        // A hue of 360 passes the clamp and is wrapped to 0 by the conversion, so both ends of the
        // slider give the same colour.
        case ColorModel::Hls: return hls_to_rgb(v[0], v[1] / 100.0f, v[2] / 100.0f);
        case ColorModel::Hsv: return hsv_to_rgb(v[0], v[1] / 100.0f, v[2] / 100.0f);
        case ColorModel::Cmyk: return cmyk_to_rgb(v[0] / 100.0f, v[1] / 100.0f, v[2] / 100.0f, v[3] / 100.0f);
        case ColorModel::Rgb:
            // Truncated towards zero: 127.6 gives 127.
            return opaque(static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                          static_cast<std::uint8_t>(v[2]));
    }
    return opaque(0, 0, 0);
}

Rgba hls_to_rgb(float hue, float lightness, float saturation) {
    float h = std::fmod(finite_or_zero(hue), 360.0f);
    if (h < 0.0f) h += 360.0f;
    const float l = clamp_value(lightness, 0.0f, 1.0f);
    const float s = clamp_value(saturation, 0.0f, 1.0f);
    // c is the spread between the largest and smallest channel, and m lifts all three to the
    // wanted lightness. Hue 0, lightness 0.7 and saturation 1 give c = 0.6 and m = 0.4, hence
    // (255, 102, 102).
    const float c = (1.0f - std::fabs(2.0f * l - 1.0f)) * s;
    const float x = c * (1.0f - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
    const float m = l - c / 2.0f;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    sector_channels(h, c, x, r, g, b);
    return opaque(rounded_byte((r + m) * 255.0f), rounded_byte((g + m) * 255.0f), rounded_byte((b + m) * 255.0f));
}

Rgba cmyk_to_rgb(float cyan, float magenta, float yellow, float black) {
    const float c = clamp_value(cyan, 0.0f, 1.0f);
    const float m = clamp_value(magenta, 0.0f, 1.0f);
    const float y = clamp_value(yellow, 0.0f, 1.0f);
    const float k = clamp_value(black, 0.0f, 1.0f);
    // w is the brightness black ink leaves over: black 0.5 gives 127.5, so a channel without its
    // own ink rounds to 128.
    const float w = 255.0f * (1.0f - k);
    return opaque(rounded_byte(w * (1.0f - c)), rounded_byte(w * (1.0f - m)), rounded_byte(w * (1.0f - y)));
}

std::optional<float> typed_channel_value(float value, float maximum) {
    if (!std::isfinite(value)) return std::nullopt;
    return clamp_value(value, 0.0f, maximum);
}

Rgba field_pick(float hue, float dx, float dy, float width, float height) {
    // Sizes below 1 count as 1, which avoids dividing by 0, and a pointer dragged outside the
    // field sticks to its edge. Value runs from 1 at the top down to 0.
    const float s = clamp_value(dx / std::max(width, 1.0f), 0.0f, 1.0f);
    const float v = clamp_value(1.0f - dy / std::max(height, 1.0f), 0.0f, 1.0f);
    return hsv_to_rgb(hue, s, v);
}

// The bottom of the strip gives 360 rather than 0; `hsv_to_rgb` wraps it to the same red as the
// top.
float strip_hue(float dy, float height) { return clamp_value(dy / std::max(height, 1.0f), 0.0f, 1.0f) * 360.0f; }

std::uint8_t srgb_encode(float c) {
    if (!(c > 0.0f)) return 0;  // NaN too
    if (c > 1.0f) return 255;
    // The sRGB curve is linear near black and a power above that; both branches already scale to
    // 255. Adding 0.5 and truncating below rounds to the nearest byte.
    const float encoded = c <= 0.0031308f ? 255.0f * 12.92f * c : 255.0f * (1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f);
    return static_cast<std::uint8_t>(clamp_value(std::trunc(encoded + 0.5f), 0.0f, 255.0f));
}

Rgba spectrum(float t) {
    // Subtracting the floor also wraps negative input: -0.25 gives 0.75.
    const float f = std::isfinite(t) ? t - std::floor(t) : 0.0f;
    const float x = f * 6.0f;
    const float floor_x = std::floor(x);
    // For a tiny negative t the subtraction can round up to exactly 1, making x = 6; the remainder
    // brings that back to sector 0.
    const int k = ((saturate_cast<int>(floor_x) % 6) + 6) % 6;
    const float phi = x - floor_x;
    constexpr float v = 0.95f;
    constexpr float s = 0.9f;
    const float p = v * (1.0f - s);
    // q falls and u rises across a sector while v and p stay fixed. At t = 0.25, x is 1.5, so k =
    // 1 and phi = 0.5: red is 0.5225, green 0.95 and blue 0.095 before encoding.
    const float q = v * (1.0f - s * phi);
    const float u = v * (1.0f - s * (1.0f - phi));
    float r = 0.0f, g = 0.0f, b = 0.0f;
    switch (k) {
        case 0: r = v; g = u; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = u; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = u; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
    }
    return opaque(srgb_encode(r), srgb_encode(g), srgb_encode(b));
}

Rgba blend_ramp_cell(Rgba stroke, Rgba fill, std::size_t index) {
    const Rgba from = unpremultiplied(stroke);
    const Rgba to = unpremultiplied(fill);
    // Twelve cells make eleven steps, so the last cell reaches t = 1 exactly; larger indices
    // repeat it. From 0 to 255, cell 1 mixes to 23.18 and is cut to 23.
    const float t = static_cast<float>(std::min(index, kBlendRampCells - 1)) / static_cast<float>(kBlendRampCells - 1);
    auto mix = [t](std::uint8_t a, std::uint8_t b) {
        float v = static_cast<float>(a) * (1.0f - t) + static_cast<float>(b) * t;
        return static_cast<std::uint8_t>(std::trunc(clamp_value(v, 0.0f, 255.0f)));
    };
    return opaque(mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b));
}

}  // namespace tavorline
