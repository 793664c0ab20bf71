#pragma once

// The numbers behind painting the page on the canvas: colour scaling, stroke
// widths, how many bands or copies a shape or effect preview takes, gradient
// colours, the checkerboard and text elision. The drawing code only applies
// them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "doc/model.h"
#include "geometry/geometry.h"

namespace tavorline {

// All four channels scaled by f as floor(c × f + 0.5), clamped to 0..255: on a
// premultiplied colour, the colour at opacity f. NaN scales to 0.
Rgba color_at_opacity(Rgba color, float factor);

// max(width × zoom, 0.6), also 0.6 when the product is not a number.
float screen_stroke_width(float width, float zoom);

// A rectangle's corner radius on screen as the painter takes it: rounded and
// held to 0..255.
float screen_corner_radius(float radius);

// Text is drawn at max(size × zoom, 6) screen px.
float screen_text_size(float size, float zoom);

// Bands of a linear gradient shape: its screen height truncated and held to
// 48..128; NaN gives 48.
int gradient_band_count(float screen_height);
inline constexpr int kRadialGradientDiscs = 24;

// from × (1 − t) + to × t per channel (+0.5, clamped, truncated), then at the
// opacity factor.
Rgba gradient_shape_color(Rgba from, Rgba to, float t, float opacity);

// The colour of a gradient fill at screen point p of its frame (min, max),
// at the opacity factor. Start and end positions are fractions of the frame.
Rgba gradient_fill_color(const GradientFill& gradient, Vec2f frame_min, Vec2f frame_max, Vec2f p, float opacity);

// Drop shadow preview: clamp(ceil(blur), 1, 6) copies (NaN counts as 0), each
// at colour × opacity / (0.9 × copies).
int shadow_copy_count(float blur);
Rgba shadow_copy_color(Rgba color, float opacity, int copies);
// Outer glow preview: four copies at colour × 0.35 × opacity.
Rgba glow_copy_color(Rgba color, float opacity);

// The transparency checkerboard's 12 px cells over a width × height
// rectangle: ceil of each side over 12 (NaN 0, huge saturated), held to 180
// rows and 240 columns.
inline constexpr float kCheckerCell = 12.0f;
struct CheckerCells {
    int rows = 0;
    int columns = 0;
};
CheckerCells checkerboard_cells(float width, float height);

// The number of objects of the layers that are hidden or sit in a hidden
// layer, each counted once (the ghosted count of the infinite canvas).
std::size_t hidden_element_count(const std::vector<Layer>& layers);
std::string infinite_canvas_label(std::size_t hidden);

// Shortens a single-line text to fit `limit`: the text itself when it fits,
// else its longest prefix followed by "…" that fits, else "…". `advance`
// gives a character's width; each character is measured once, so a long
// text costs one pass. Line breaks are measured as the toolkit lays them
// out: the width is that of the widest line.
std::string elide_text_to_width(std::string_view text, float limit, const std::function<float(char32_t)>& advance);

}  // namespace tavorline
