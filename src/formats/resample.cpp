/*
 * Scales an RGBA image in two one-dimensional passes. A table of source pixels and weights is
 * built once for the columns and once for the rows, then reused for each row and each column. The
 * horizontal pass stores unrounded floats at the target width and source height, and the vertical
 * pass mixes those rows into the final bytes. Rounding and clamping wait until that last step, so
 * the first pass loses nothing to 8 bits.
 */
#include "formats/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/numeric.h"

namespace tavorline {

namespace {

constexpr double kRadius = 3.0;

// The limit at zero is returned directly, since the quotient would be 0/0 there.
double sinc(double x) {
    if (x == 0.0) return 1.0;
    double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double lanczos(double x) { return std::abs(x) < kRadius ? sinc(x) * sinc(x / kRadius) : 0.0; }

// The taps of one output column or row: the first source index and one
// normalised weight per source pixel from there on.
struct Taps {
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> count;
    // Start of each output's run in `weights`, where the runs lie end to end: output i uses
    // weights[offset[i]] up to offset[i] + count[i].
    std::vector<std::size_t> offset;
    std::vector<float> weights;
};

// Both sizes must be non-zero: `target` divides, and `source - 1` would wrap. Pixel centres sit at
// half positions, so going from 100 to 50, output 10 has its centre at 10.5 × 2 = 21 and a support
// of 6, giving source pixels 15 to 27.
Taps make_taps(std::uint32_t source, std::uint32_t target) {
    Taps taps;
    taps.first.resize(target);
    taps.count.resize(target);
    taps.offset.resize(target);
    double scale = static_cast<double>(source) / target;
    // Shrinking widens the filter so every source pixel contributes.
    double filter_scale = std::max(scale, 1.0);
    double support = kRadius * filter_scale;
    std::vector<double> scratch;
    for (std::uint32_t i = 0; i < target; ++i) {
        double center = (i + 0.5) * scale;
        // The window is cut at the image edges; dividing by the sum of the remaining weights below
        // keeps flat areas at their level there.
        std::int64_t lo = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(center - support)));
        std::int64_t hi = std::min<std::int64_t>(source - 1, static_cast<std::int64_t>(std::ceil(center + support)));
        scratch.clear();
        double sum = 0.0;
        for (std::int64_t j = lo; j <= hi; ++j) {
            double w = lanczos((static_cast<double>(j) + 0.5 - center) / filter_scale);
            scratch.push_back(w);
            sum += w;
        }
        if (sum == 0.0) {
            // Cannot happen for a non-empty window, but keep the nearest pixel.
            scratch.assign(scratch.size(), 0.0);
            scratch[std::min<std::size_t>(scratch.size() - 1, static_cast<std::size_t>(center - lo))] = 1.0;
            sum = 1.0;
        }
        taps.first[i] = static_cast<std::uint32_t>(lo);
        taps.count[i] = static_cast<std::uint32_t>(scratch.size());
        taps.offset[i] = taps.weights.size();
        for (double w : scratch) taps.weights.push_back(static_cast<float>(w / sum));
    }
    return taps;
}

// The filter has negative lobes, so sums near sharp edges can fall below 0 or above 255 and must
// be clamped before the narrowing cast.
std::uint8_t to_byte(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

Result<RgbaImage> resample_lanczos3(const RgbaImage& image, std::uint32_t width, std::uint32_t height) {
    auto source_bytes = rgba_byte_count(image.width, image.height);
    if (image.width == 0 || image.height == 0 || !source_bytes || *source_bytes != image.pixels.size()) {
        return make_error("the image has no pixels or its buffer does not match its size");
    }
    auto target_bytes = rgba_byte_count(width, height);
    auto between_bytes = checked_mul(static_cast<std::size_t>(width) * 4, image.height);
    if (width == 0 || height == 0 || !target_bytes || !between_bytes) {
        return make_error("the resampled picture would be too large");
    }
    // Comes after the checks, so a source with a mismatched buffer is refused even when no scaling
    // is needed.
    if (width == image.width && height == image.height) return image;

    // Horizontal pass into premultiplied floats, then the vertical pass.
    Taps columns = make_taps(image.width, width);
    Taps rows = make_taps(image.height, height);
    std::vector<float> between(*between_bytes);
    std::vector<float> premultiplied(static_cast<std::size_t>(image.width) * 4);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* in = image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4;
        for (std::uint32_t x = 0; x < image.width; ++x) {
            // Only the colours are scaled by the alpha fraction; alpha itself stays in 0..255,
            // which the unweighting at the end relies on.
            float alpha = in[x * 4 + 3] / 255.0f;
            premultiplied[x * 4 + 0] = in[x * 4 + 0] * alpha;
            premultiplied[x * 4 + 1] = in[x * 4 + 1] * alpha;
            premultiplied[x * 4 + 2] = in[x * 4 + 2] * alpha;
            premultiplied[x * 4 + 3] = in[x * 4 + 3];
        }
        float* out = between.data() + static_cast<std::size_t>(y) * width * 4;
        for (std::uint32_t x = 0; x < width; ++x) {
            const float* w = columns.weights.data() + columns.offset[x];
            const float* p = premultiplied.data() + static_cast<std::size_t>(columns.first[x]) * 4;
            float r = 0, g = 0, b = 0, a = 0;
            for (std::uint32_t k = 0; k < columns.count[x]; ++k, p += 4) {
                r += p[0] * w[k];
                g += p[1] * w[k];
                b += p[2] * w[k];
                a += p[3] * w[k];
            }
            out[x * 4 + 0] = r;
            out[x * 4 + 1] = g;
            out[x * 4 + 2] = b;
            out[x * 4 + 3] = a;
        }
    }

    RgbaImage result;
    result.width = width;
    result.height = height;
    result.pixels.resize(*target_bytes);
    std::vector<float> sums(static_cast<std::size_t>(width) * 4);
    std::size_t row_floats = static_cast<std::size_t>(width) * 4;
    for (std::uint32_t y = 0; y < height; ++y) {
        // Cleared for each output row because the weighted source rows are accumulated into it.
        std::fill(sums.begin(), sums.end(), 0.0f);
        const float* w = rows.weights.data() + rows.offset[y];
        for (std::uint32_t k = 0; k < rows.count[y]; ++k) {
            const float* in = between.data() + (static_cast<std::size_t>(rows.first[y]) + k) * row_floats;
            for (std::size_t i = 0; i < row_floats; ++i) sums[i] += in[i] * w[k];
        }
        std::uint8_t* out = result.pixels.data() + static_cast<std::size_t>(y) * row_floats;
        for (std::uint32_t x = 0; x < width; ++x) {
            const float* s = sums.data() + static_cast<std::size_t>(x) * 4;
            std::uint8_t alpha = to_byte(s[3]);
            out[x * 4 + 3] = alpha;
            // Also keeps the division below away from zero or negative sums: a non-zero byte means
            // s[3] was at least about 0.5.
            if (alpha == 0) {
                out[x * 4 + 0] = out[x * 4 + 1] = out[x * 4 + 2] = 0;
                continue;
            }
            // Colours were weighted by alpha fractions; undo that weighting.
            float unweight = 255.0f / s[3];
            for (int c = 0; c < 3; ++c) out[x * 4 + c] = to_byte(s[c] * unweight);
        }
    }
    return result;
}

}  // namespace tavorline
