#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "formats/raster_shapes/raster_pixels.h"

namespace tavorline {

Rgba blend_pixel(Rgba dst, Rgba src) {
    const float sa = static_cast<float>(src.a) / 255.0f;
    if (sa >= 1.0f) return src;
    if (sa <= 0.0f) return dst;
    const float da = static_cast<float>(dst.a) / 255.0f;
    const float e = (1.0f - sa) * da;
    const float oa = sa + e;
    auto channel = [&](std::uint8_t s, std::uint8_t d) {
        return round_to_byte((sa * static_cast<float>(s) / 255.0f + e * static_cast<float>(d) / 255.0f) / oa * 255.0f);
    };
    return Rgba{channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), round_to_byte(oa * 255.0f)};
}

namespace {

// Smallest i in [lo, hi] for which `holds` is true, hi + 1 when none; `holds`
// must be false up to some index and true from there on.
template <class Predicate>
std::int64_t first_index_where(std::int64_t lo, std::int64_t hi, Predicate holds) {
    std::int64_t end = hi + 1;
    while (lo < end) {
        std::int64_t mid = lo + (end - lo) / 2;
        if (holds(mid)) {
            end = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

// The steps i in [0, n] whose coordinate start + (i · delta) / n lies in
// [0, size − 1]. The coordinate is monotone in i, so the steps form one run.
Span visible_steps(std::int64_t start, std::int64_t delta, std::int64_t n, std::uint32_t size) {
    auto at = [&](std::int64_t i) {
        return start + static_cast<std::int64_t>(static_cast<__int128>(i) * delta / n);
    };
    const std::int64_t max = static_cast<std::int64_t>(size) - 1;
    if (delta >= 0) {
        return Span{first_index_where(0, n, [&](std::int64_t i) { return at(i) >= 0; }),
                    first_index_where(0, n, [&](std::int64_t i) { return at(i) > max; }) - 1};
    }
    return Span{first_index_where(0, n, [&](std::int64_t i) { return at(i) <= max; }),
                first_index_where(0, n, [&](std::int64_t i) { return at(i) < 0; }) - 1};
}

}  // namespace

void draw_pixel_line(RgbaImage& image, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                     Rgba color) {
    if (image.width == 0 || image.height == 0 || !image_is_consistent(image)) return;
    const std::int64_t dx = std::int64_t{x1} - x0;
    const std::int64_t dy = std::int64_t{y1} - y0;
    std::int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0) n = 1;
    // Only the steps that land inside the image are walked, so a line with
    // far-away ends costs no more than its visible part.
    Span xs = visible_steps(x0, dx, n, image.width);
    Span ys = visible_steps(y0, dy, n, image.height);
    const std::int64_t first = std::max(xs.first, ys.first);
    const std::int64_t last = std::min(xs.last, ys.last);
    if (first > last) return;
    // Step i lands on start + (i · delta) / n, divided toward zero. Both
    // coordinates are carried from step to step as a quotient and a
    // remainder of |delta| · i by n (|delta| ≤ n, so a step adds at most one),
    // which gives the same pixels as dividing at every step.
    struct Stepper {
        std::int64_t start, sign, magnitude, n, quotient, remainder;
        Stepper(std::int64_t from, std::int64_t delta, std::int64_t steps, std::int64_t i)
            : start(from), sign(delta < 0 ? -1 : 1), magnitude(delta < 0 ? -delta : delta), n(steps) {
            const __int128 product = static_cast<__int128>(i) * magnitude;
            quotient = static_cast<std::int64_t>(product / n);
            remainder = static_cast<std::int64_t>(product % n);
        }
        std::int64_t at() const { return start + sign * quotient; }
        void advance() {
            remainder += magnitude;
            if (remainder >= n) {
                remainder -= n;
                ++quotient;
            }
        }
    };
    Stepper x(x0, dx, n, first), y(y0, dy, n, first);
    auto inside = [&] { return x.at() >= 0 && y.at() >= 0 && x.at() < image.width && y.at() < image.height; };
    if (color.a == 255) {
        // An opaque colour replaces the pixel: a store, without reading it.
        std::uint32_t value = 0;
        std::memcpy(&value, &color, 4);
        for (std::int64_t i = first; i <= last; ++i, x.advance(), y.advance()) {
            if (!inside()) continue;
            const std::size_t index = static_cast<std::size_t>(y.at()) * image.width + static_cast<std::size_t>(x.at());
            std::memcpy(image.pixels.data() + index * 4, &value, 4);
        }
        return;
    }
    PixelBlender blender(image);
    for (std::int64_t i = first; i <= last; ++i, x.advance(), y.advance()) {
        if (inside()) blender.blend(x.at(), y.at(), color);
    }
}

}  // namespace tavorline
