#pragma once

// Pixel helpers shared by the rasteriser's shape and effect code.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/numeric.h"
#include "doc/colors.h"
#include "formats/rasterize.h"

namespace tavorline {

// Round half away from zero, then truncate with saturation (NaN gives 0).
inline std::int32_t round_to_int(float value) { return saturate_cast<std::int32_t>(std::round(value)); }

// Round half away from zero and clamp to 0…255 (NaN gives 0). Clamping first
// gives the same result and lets the rounding stay a cheap truncation.
inline std::uint8_t round_to_byte(float value) {
    const float clamped = clamp_value(value, 0.0f, 255.0f);
    const int whole = static_cast<int>(clamped);
    return static_cast<std::uint8_t>(whole + (clamped - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// A colour's red, green and blue with the given alpha.
inline Rgba with_alpha(Rgba color, std::uint8_t alpha) { return Rgba{color.r, color.g, color.b, alpha}; }

// A stored (premultiplied) colour as the canvas draws it in an object of
// alpha `alpha`: its straight channels, at its own alpha times the object's.
// An opaque colour keeps its channels and takes the object's alpha.
inline Rgba drawn_color(Rgba stored, std::uint8_t alpha) {
    const Rgba straight = unpremultiplied(stored);
    return with_alpha(straight, static_cast<std::uint8_t>((unsigned{straight.a} * alpha + 127) / 255));
}

// True when the pixel buffer holds exactly the image's pixels, so that every
// in-bounds index is valid.
inline bool image_is_consistent(const RgbaImage& image) {
    auto bytes = rgba_byte_count(image.width, image.height);
    return bytes && *bytes == image.pixels.size();
}

// Blends into a pixel known to lie inside the image.
inline void blend_at(RgbaImage& image, std::int64_t x, std::int64_t y, Rgba color) {
    std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4;
    Rgba out = blend_pixel(Rgba{p[0], p[1], p[2], p[3]}, color);
    p[0] = out.r;
    p[1] = out.g;
    p[2] = out.b;
    p[3] = out.a;
}

// Blends into the pixels of one image and remembers its last blend, so that a
// run of equal pixels under one colour (a shadow over a flat background)
// costs one evaluation of the blend.
class PixelBlender {
public:
    explicit PixelBlender(RgbaImage& image) : image_(image) {}

    // (x, y) must lie inside the image.
    void blend(std::int64_t x, std::int64_t y, Rgba color) {
        std::uint8_t* p = image_.pixels.data() + (static_cast<std::size_t>(y) * image_.width + static_cast<std::size_t>(x)) * 4;
        std::uint32_t dst = 0, src = 0;
        std::memcpy(&dst, p, 4);
        std::memcpy(&src, &color, 4);
        if (!primed_ || dst != last_dst_ || src != last_src_) {
            const Rgba out = blend_pixel(Rgba{p[0], p[1], p[2], p[3]}, color);
            last_dst_ = dst;
            last_src_ = src;
            std::memcpy(&last_out_, &out, 4);
            primed_ = true;
        }
        std::memcpy(p, &last_out_, 4);
    }

private:
    RgbaImage& image_;
    std::uint32_t last_dst_ = 0, last_src_ = 0, last_out_ = 0;
    bool primed_ = false;
};

inline void blend_if_inside(RgbaImage& image, std::int64_t x, std::int64_t y, Rgba color) {
    if (x >= 0 && y >= 0 && x < image.width && y < image.height) blend_at(image, x, y, color);
}

// An inclusive span [first, last] clipped to [0, size − 1]; empty when first > last.
struct Span {
    std::int64_t first = 0;
    std::int64_t last = -1;
    bool empty() const { return first > last; }
};

inline Span clip_span(std::int64_t a, std::int64_t b, std::uint32_t size) {
    std::int64_t lo = a < b ? a : b;
    std::int64_t hi = a < b ? b : a;
    return Span{lo > 0 ? lo : 0, hi < static_cast<std::int64_t>(size) - 1 ? hi : static_cast<std::int64_t>(size) - 1};
}

void rasterize_text(RgbaImage& image, const Text& text, Rgba color);
void rasterize_bitmap(RgbaImage& image, const Bitmap& bitmap, std::uint8_t alpha);

}  // namespace tavorline
