#pragma once

// The arithmetic of the colour panels: the channels of each colour model
// derived from a colour and the colour built back from them, the Mixer's
// spectrum and the Blender's ramp. Pure functions in 32-bit floats. Colours
// coming in are stored ones (premultiplied); the channels read their
// straight red, green and blue. Every colour going out is opaque.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "doc/model.h"

namespace tavorline {

// In the order of the model buttons and of `EditorApp::color_model`.
enum class ColorModel : std::uint8_t { Hls, Hsv, Cmyk, Rgb };
inline constexpr std::size_t kColorModelCount = 4;

// The model of a stored index; an index past the last counts as the first.
ColorModel color_model_at(std::size_t index);
std::string_view color_model_label(ColorModel model);  // "HLS", "HSV", "CMYK", "RGB"

// One slider of a model: its letter, its range 0..maximum and the text
// shown after its value.
struct ColorChannel {
    const char* letter;
    float maximum;
    const char* suffix;
};
// The model's sliders in order: three, or four for CMYK.
std::vector<ColorChannel> color_model_channels(ColorModel model);

// Everything the Color Palette shows of a colour, from its straight channels.
// Hue in degrees (0 ≤ hue < 360), the rest as fractions 0..1.
struct DerivedChannels {
    float hue = 0.0f;
    float hsv_saturation = 0.0f;
    float value = 0.0f;
    float lightness = 0.0f;
    float hls_saturation = 0.0f;
    float cyan = 0.0f;
    float magenta = 0.0f;
    float yellow = 0.0f;
    float black = 0.0f;
    Rgba straight;  // alpha kept
};
DerivedChannels derive_channels(Rgba color);

// The values a model's sliders show: HLS (H, L %, S %), HSV (H, S %, V %),
// CMYK (C %, M %, Y %, K %), RGB (the three bytes). Unused slots are 0.
using ChannelValues = std::array<float, 4>;
ChannelValues model_channel_values(ColorModel model, const DerivedChannels& derived);

// The opaque colour the values of a model give (each value clamped to its
// range first; a value that is not a number counts as 0).
Rgba model_color(ColorModel model, const ChannelValues& values);

// Hue in degrees (wrapped), lightness and saturation as fractions (clamped).
Rgba hls_to_rgb(float hue, float lightness, float saturation);
// Cyan, magenta, yellow and black as fractions (clamped).
Rgba cmyk_to_rgb(float cyan, float magenta, float yellow, float black);

// A value typed into a slider of range 0..maximum: nothing when it is not
// finite (the slider keeps its value), else clamped to the range.
std::optional<float> typed_channel_value(float value, float maximum);

// The colour of the saturation/value field under the pointer at (dx, dy)
// from the field's corner, for a field of the given size.
Rgba field_pick(float hue, float dx, float dy, float width, float height);
// The hue of the hue strip at dy from its top, in degrees 0..360.
float strip_hue(float dy, float height);

// The Mixer's spectrum at t (only the fractional part counts): a hue circle
// at value 0.95 and saturation 0.9 encoded with the sRGB transfer function.
Rgba spectrum(float t);
inline constexpr std::size_t kSpectrumSegments = 24;
// A linear-light channel 0..1 as an 8-bit sRGB value.
std::uint8_t srgb_encode(float linear);

// The Blender's ramp: cell 0 the stroke colour, the last the fill colour,
// each channel a truncated linear mix of the straight channels.
inline constexpr std::size_t kBlendRampCells = 12;
Rgba blend_ramp_cell(Rgba stroke, Rgba fill, std::size_t index);

}  // namespace tavorline
