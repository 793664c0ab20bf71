/*
 * Checks triangle resampling and the Gaussian blur on small images with 8-bit channels. Seeded
 * noise serves where two results must agree exactly, and simple patterns serve where the outcome
 * can be reasoned out. Mixed pixels are mostly held to tolerances or symmetry, while flat images
 * must come back exactly.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "formats/raster_effects/image_filters.h"

using namespace tavorline;

namespace {

// The C++ standard fixes the sequence of mt19937, so a seed gives the same bytes on each run; the
// cast keeps the low 8 bits of each number.
std::vector<std::uint8_t> noise(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

GrayImage gray(std::uint32_t w, std::uint32_t h, std::vector<std::uint8_t> pixels) { return {w, h, std::move(pixels)}; }

}  // namespace

TEST(TriangleResample, EqualSizeCopiesAndWindowsMatchTheWhole) {
    for (int channels : {1, 4}) {
        const auto source = noise(7 * 5 * channels, 3);
        EXPECT_EQ(resample_triangle_window(source.data(), 7, 5, channels, 7, 5, {0, 0, 7, 5}), source) << channels;

        // Any window is the same part of the full result, up or down.
        for (auto [w, h] : {std::pair<std::uint64_t, std::uint64_t>{19, 11}, {3, 2}}) {
            const auto whole = resample_triangle_window(source.data(), 7, 5, channels, w, h, {0, 0, w, h});
            // A window is {x0, y0, x1, y1} with the end column and row left out. For 19 × 11 this
            // one holds 17 × 10 pixels.
            const auto part = resample_triangle_window(source.data(), 7, 5, channels, w, h, {1, 1, w - 1, h});
            ASSERT_EQ(part.size(), (w - 2) * (h - 1) * channels);
            for (std::uint64_t y = 1; y < h; ++y) {
                for (std::uint64_t x = 1; x + 1 < w; ++x) {
                    for (int c = 0; c < channels; ++c) {
                        // The part has its own row length of w − 2, so its pixel (x − 1, y − 1)
                        // matches (x, y) of the whole.
                        ASSERT_EQ(part[((y - 1) * (w - 2) + (x - 1)) * channels + c], whole[(y * w + x) * channels + c]);
                    }
                }
            }
        }
    }
}

TEST(TriangleResample, AveragesWhenShrinkingAndKeepsFlatImagesFlat) {
    // A 0/255 column stripe halved mixes each pair.
    std::vector<std::uint8_t> stripes(8 * 2);
    for (std::size_t i = 0; i < stripes.size(); ++i) stripes[i] = (i % 2) ? 255 : 0;
    GrayImage half = resample_gray_triangle(gray(8, 2, stripes), 4, 1);
    ASSERT_EQ(half.pixels.size(), 4u);
    // The mean is 127.5; the wide tolerance allows for an uneven mix at the borders.
    for (std::uint8_t v : half.pixels) EXPECT_NEAR(v, 128, 40);

    GrayImage flat = resample_gray_triangle(gray(5, 3, std::vector<std::uint8_t>(15, 77)), 13, 2);
    for (std::uint8_t v : flat.pixels) EXPECT_EQ(v, 77);
}

TEST(TriangleResample, TransparentPixelsDoNotBleedTheirColour) {
    // Opaque red beside transparent black: the mixed pixels stay pure red.
    const std::vector<std::uint8_t> source{255, 0, 0, 255, 0, 0, 0, 0};
    const auto out = resample_triangle_window(source.data(), 2, 1, 4, 6, 1, {0, 0, 6, 1});
    for (std::size_t x = 0; x < 6; ++x) {
        // Without coverage the colour has no meaning, so such pixels are skipped.
        if (out[x * 4 + 3] == 0) continue;
        EXPECT_EQ(out[x * 4 + 0], 255) << x;
        EXPECT_EQ(out[x * 4 + 1], 0) << x;
    }
    EXPECT_EQ(out[3], 255);
    EXPECT_EQ(out[5 * 4 + 3], 0);
    EXPECT_GT(out[3 * 4 + 3], 0);
}

TEST(GaussianBlur, SpreadsAnImpulseSymmetricallyKeepingItsMass) {
    std::vector<std::uint8_t> pixels(21 * 21, 0);
    pixels[10 * 21 + 10] = 255;
    GrayImage image = gray(21, 21, pixels);
    gaussian_blur_gray(image, 0.0f);
    EXPECT_EQ(image.pixels, pixels);

    pixels.assign(21 * 21, 0);
    for (int y = 8; y <= 12; ++y)
        for (int x = 8; x <= 12; ++x) pixels[y * 21 + x] = 200;
    image = gray(21, 21, pixels);
    gaussian_blur_gray(image, 1.5f);
    auto at = [&](int x, int y) { return int(image.pixels[y * 21 + x]); };
    EXPECT_EQ(at(7, 10), at(13, 10));
    EXPECT_EQ(at(10, 7), at(10, 13));
    EXPECT_EQ(at(8, 8), at(12, 12));
    EXPECT_GT(at(10, 10), at(8, 10));
    EXPECT_GT(at(7, 10), 0);
    EXPECT_EQ(at(0, 0), 0);  // beyond ⌈3σ⌉ = 5 pixels
    // The block holds 25 × 200 = 5000. Rounding may shift the sum, so 5000 / 50 = 100 is allowed.
    // The blur reaches 5 pixels, from column 8 to 3, so nothing is lost over the border.
    const int mass = std::accumulate(image.pixels.begin(), image.pixels.end(), 0);
    EXPECT_NEAR(mass, 25 * 200, 25 * 200 / 50);

    // With σ = 2 the kernel reaches 6 pixels, past the border from anywhere in a 6 × 4 image, so
    // the borders must not darken.
    GrayImage flat = gray(6, 4, std::vector<std::uint8_t>(24, 90));
    gaussian_blur_gray(flat, 2.0f);
    for (std::uint8_t v : flat.pixels) EXPECT_EQ(v, 90);
}
