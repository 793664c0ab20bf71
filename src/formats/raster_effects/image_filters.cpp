/*
 * Resizes and blurs 8-bit pixel images, one axis at a time. For resizing, each axis first gets a
 * table of source positions and weights for the wanted target pixels. Every output row is then
 * built by summing source rows into one float line and summing along that line. The blur likewise
 * runs along rows into a float buffer and then down columns back into the image. Both round to
 * bytes once, at the end, so no rounding error builds up between passes.
 */
#include "formats/raster_effects/image_filters.h"

#include <algorithm>
#include <cmath>

namespace tavorline {

namespace {

// The source taps of each target index along one axis, for target indices
// [first, end): taps of index k are weights[offsets[k] .. offsets[k + 1]) on
// source indices starting at starts[k]. Weights sum to 1.
struct AxisTaps {
    // Holds one entry for each target index, while offsets holds one more, so that the last index
    // also has an end.
    std::vector<std::size_t> starts;
    std::vector<std::size_t> offsets;
    std::vector<float> weights;
    std::size_t lowest = 0;   // smallest source index any tap reads
    std::size_t highest = 0;  // largest source index any tap reads
};

AxisTaps axis_taps(std::size_t source, std::uint64_t target, std::uint64_t first, std::uint64_t end) {
    AxisTaps taps;
    const double ratio = static_cast<double>(source) / static_cast<double>(target);
    // Shrinking widens the filter so that every source pixel contributes.
    const double support = std::max(ratio, 1.0);
    // The source size must be at least 1 or this subtraction wraps round; the caller returns early
    // for empty sources.
    const double last_source = static_cast<double>(source - 1);
    // Starts above every valid index, so the first target index sets it.
    taps.lowest = source;
    taps.offsets.push_back(0);
    std::vector<double> raw;
    for (std::uint64_t k = first; k < end; ++k) {
        // Pixel centres lie at half positions. Shrinking 4 pixels to 2 gives ratio 2 and support
        // 2, so target 0 is centred at 1.0. Sources 0, 1 and 2 weigh 0.75, 0.75 and 0.25, and
        // source 3 gets nothing. Divided by their sum, 1.75, these become about 0.43, 0.43 and
        // 0.14.
        const double center = (static_cast<double>(k) + 0.5) * ratio;
        const double lo = std::clamp(std::floor(center - support), 0.0, last_source);
        const double hi = std::clamp(std::ceil(center + support), 0.0, last_source);
        raw.clear();
        std::size_t start = static_cast<std::size_t>(lo);
        double sum = 0.0;
        for (std::size_t i = start; i <= static_cast<std::size_t>(hi); ++i) {
            double w = 1.0 - std::fabs(static_cast<double>(i) + 0.5 - center) / support;
            // Zero weights at the front move the start forward. Later ones are stored as 0,
            // because taps must stay on consecutive source indices, and those at the tail are
            // trimmed afterwards.
            if (w <= 0.0) {
                if (raw.empty()) {
                    start = i + 1;
                    continue;
                }
                w = 0.0;
            }
            raw.push_back(w);
            sum += w;
        }
        while (!raw.empty() && raw.back() == 0.0) raw.pop_back();
        if (raw.empty()) {
            // Cannot happen for a sane ratio; take the nearest pixel.
            start = static_cast<std::size_t>(std::clamp(std::floor(center), 0.0, last_source));
            raw.push_back(1.0);
            sum = 1.0;
        }
        taps.starts.push_back(start);
        // Near the borders part of the triangle falls outside the source. Dividing by the sum of
        // what remains keeps edge pixels from darkening.
        for (double w : raw) taps.weights.push_back(static_cast<float>(w / sum));
        taps.offsets.push_back(taps.weights.size());
        taps.lowest = std::min(taps.lowest, start);
        taps.highest = std::max(taps.highest, start + raw.size() - 1);
    }
    return taps;
}

std::uint8_t to_byte(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0f, 255.0f));
}

}  // namespace

std::vector<std::uint8_t> resample_triangle_window(const std::uint8_t* source, std::size_t source_width,
                                                   std::size_t source_height, int channels,
                                                   std::uint64_t target_width, std::uint64_t target_height,
                                                   PixelWindow window) {
    // The ends are clipped first, so a window wholly past the target becomes empty and returns no
    // pixels instead of making the subtractions below wrap round.
    window.x1 = std::min(window.x1, target_width);
    window.y1 = std::min(window.y1, target_height);
    if (source_width == 0 || source_height == 0 || window.x0 >= window.x1 || window.y0 >= window.y1) return {};
    const std::size_t out_width = static_cast<std::size_t>(window.x1 - window.x0);
    const std::size_t out_height = static_cast<std::size_t>(window.y1 - window.y0);
    const std::size_t step = static_cast<std::size_t>(channels);
    const bool weighted_by_alpha = channels == 4;

    std::vector<std::uint8_t> out(out_width * out_height * step);
    if (target_width == source_width && target_height == source_height) {
        // Unchanged size: a plain copy, colours of clear pixels included.
        for (std::size_t j = 0; j < out_height; ++j) {
            const std::uint8_t* src = source + ((window.y0 + j) * source_width + window.x0) * step;
            std::copy(src, src + out_width * step, out.data() + j * out_width * step);
        }
        return out;
    }

    const AxisTaps columns = axis_taps(source_width, target_width, window.x0, window.x1);
    const AxisTaps rows = axis_taps(source_height, target_height, window.y0, window.y1);
    // The source columns that the window needs. The line buffer starts at columns.lowest, so later
    // lookups subtract that value.
    const std::size_t span = columns.highest - columns.lowest + 1;

    std::vector<float> line(span * step);
    for (std::size_t j = 0; j < out_height; ++j) {
        // Vertical pass over just the source columns the window reads.
        std::fill(line.begin(), line.end(), 0.0f);
        for (std::size_t t = rows.offsets[j]; t < rows.offsets[j + 1]; ++t) {
            const float w = rows.weights[t];
            const std::uint8_t* src = source + ((rows.starts[j] + (t - rows.offsets[j])) * source_width +
                                                columns.lowest) * step;
            float* acc = line.data();
            for (std::size_t i = 0; i < span; ++i, src += step, acc += step) {
                if (weighted_by_alpha) {
                    // Colours are summed as colour × alpha, with the plain alpha sum kept in the
                    // fourth slot to divide by later.
                    const float a = w * static_cast<float>(src[3]);
                    acc[0] += a * static_cast<float>(src[0]);
                    acc[1] += a * static_cast<float>(src[1]);
                    acc[2] += a * static_cast<float>(src[2]);
                    acc[3] += a;
                } else {
                    for (std::size_t c = 0; c < step; ++c) acc[c] += w * static_cast<float>(src[c]);
                }
            }
        }
        // Horizontal pass into the window row.
        std::uint8_t* dst = out.data() + j * out_width * step;
        for (std::size_t i = 0; i < out_width; ++i, dst += step) {
            // Four slots are enough for the supported channel counts of 1 and 4; a larger count
            // would write past the end.
            float sum[4] = {0, 0, 0, 0};
            for (std::size_t t = columns.offsets[i]; t < columns.offsets[i + 1]; ++t) {
                const float w = columns.weights[t];
                const float* acc = line.data() + (columns.starts[i] + (t - columns.offsets[i]) - columns.lowest) * step;
                for (std::size_t c = 0; c < step; ++c) sum[c] += w * acc[c];
            }
            if (weighted_by_alpha) {
                const float alpha = sum[3];
                // Dividing by the alpha sum restores straight colours. Opaque red and a clear
                // pixel at equal weight give 0.5 × 255 × 255 / 127.5 = 255, so red stays full
                // while alpha falls to 128. A zero alpha sum has no colour and is written as
                // black.
                for (int c = 0; c < 3; ++c) dst[c] = alpha > 0.0f ? to_byte(sum[c] / alpha) : 0;
                dst[3] = to_byte(alpha);
            } else {
                for (std::size_t c = 0; c < step; ++c) dst[c] = to_byte(sum[c]);
            }
        }
    }
    return out;
}

GrayImage resample_gray_triangle(const GrayImage& source, std::uint32_t width, std::uint32_t height) {
    GrayImage out;
    out.width = width;
    out.height = height;
    out.pixels = resample_triangle_window(source.pixels.data(), source.width, source.height, 1, width, height,
                                          PixelWindow{0, 0, width, height});
    // An empty result gets zero dimensions, so that size and pixel count still agree.
    if (out.pixels.empty()) out.width = out.height = 0;
    return out;
}

void gaussian_blur_gray(GrayImage& image, float sigma) {
    // Written as a negated comparison so that a NaN sigma also returns here.
    if (!(sigma > 0.0f) || image.width == 0 || image.height == 0) return;
    // The cap keeps the conversion to an integer in range for enormous sigmas.
    const std::int64_t radius = static_cast<std::int64_t>(std::ceil(std::min(3.0f * sigma, 1e6f)));
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    float sum = 0.0f;
    for (std::int64_t i = -radius; i <= radius; ++i) {
        const float x = static_cast<float>(i) / sigma;
        kernel[static_cast<std::size_t>(i + radius)] = std::exp(-0.5f * x * x);
        sum += kernel[static_cast<std::size_t>(i + radius)];
    }
    // The cut-off kernel does not sum to 1 by itself; scaling it keeps flat areas at their
    // original value.
    for (float& w : kernel) w /= sum;

    const std::int64_t width = image.width, height = image.height;
    auto clamp_index = [](std::int64_t i, std::int64_t size) { return std::clamp<std::int64_t>(i, 0, size - 1); };
    // The row pass writes here and not into the image, since neighbouring pixels still need the
    // original bytes.
    std::vector<float> horizontal(static_cast<std::size_t>(width * height));
    for (std::int64_t y = 0; y < height; ++y) {
        const std::uint8_t* row = image.pixels.data() + y * width;
        for (std::int64_t x = 0; x < width; ++x) {
            float acc = 0.0f;
            for (std::int64_t i = -radius; i <= radius; ++i) {
                // Indices past an edge repeat the border pixel. Each pass costs 2 × radius + 1
                // reads per pixel, which is why large blurs are cheaper on a shrunk image.
                acc += kernel[static_cast<std::size_t>(i + radius)] * static_cast<float>(row[clamp_index(x + i, width)]);
            }
            horizontal[static_cast<std::size_t>(y * width + x)] = acc;
        }
    }
    for (std::int64_t y = 0; y < height; ++y) {
        for (std::int64_t x = 0; x < width; ++x) {
            float acc = 0.0f;
            for (std::int64_t i = -radius; i <= radius; ++i) {
                acc += kernel[static_cast<std::size_t>(i + radius)] *
                       horizontal[static_cast<std::size_t>(clamp_index(y + i, height) * width + x)];
            }
            // Writing into the image is possible now because this pass reads from the float buffer
            // alone.
            image.pixels[static_cast<std::size_t>(y * width + x)] = to_byte(acc);
        }
    }
}

}  // namespace tavorline
