/*
 * Checks the Lanczos resampler on small RGBA images: an unchanged size, flat colour, colour hidden
 * under zero alpha, and sizes it must refuse. Each call returns a result that has to be tested
 * with ok() before its pixels are read.
 */
#include <gtest/gtest.h>

#include <array>

#include "files_fixture.h"
#include "formats/resample.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

RgbaImage filled(std::uint32_t width, std::uint32_t height, std::array<std::uint8_t, 4> colour) {
    RgbaImage image{width, height, {}};
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        image.pixels.insert(image.pixels.end(), colour.begin(), colour.end());
    }
    return image;
}

}  // namespace

TEST(Resample, EqualSizeIsAnExactCopy) {
    RgbaImage image = test_pattern(9, 4);
    auto same = resample_lanczos3(image, 9, 4);
    ASSERT_TRUE(same.ok());
    EXPECT_EQ(same->pixels, image.pixels);
}

// A flat colour stays that colour at any size: the weights are normalised
// and the borders take no outside pixels.
TEST(Resample, FlatColourSurvivesEveryScale) {
    RgbaImage image = filled(37, 23, {200, 100, 50, 180});
    // From 37x23 these sizes cover a single pixel, a strong reduction, one pixel less by one more,
    // wider but lower, and larger both ways.
    for (auto [w, h] : {std::pair{1u, 1u}, {5u, 3u}, {36u, 24u}, {150u, 11u}, {400u, 300u}}) {
        SCOPED_TRACE(::testing::Message() << w << "x" << h);
        auto scaled = resample_lanczos3(image, w, h);
        ASSERT_TRUE(scaled.ok());
        ASSERT_EQ(scaled->pixels.size(), std::size_t{w} * h * 4);
        for (std::size_t i = 0; i < scaled->pixels.size(); i += 4) {
            ASSERT_EQ(scaled->pixels[i], 200);
            ASSERT_EQ(scaled->pixels[i + 1], 100);
            ASSERT_EQ(scaled->pixels[i + 2], 50);
            ASSERT_EQ(scaled->pixels[i + 3], 180);
        }
    }
}

// The colour under fully transparent pixels must not tint their neighbours.
TEST(Resample, TransparentColourDoesNotBleed) {
    RgbaImage image = filled(40, 10, {255, 0, 0, 255});
    for (std::uint32_t y = 0; y < 10; ++y) {
        for (std::uint32_t x = 20; x < 40; ++x) {
            std::size_t i = (static_cast<std::size_t>(y) * 40 + x) * 4;
            // The right half becomes green at alpha 0; blue is 0 already. Green in a visible
            // output pixel can therefore come only from fully transparent source pixels.
            image.pixels[i] = 0;
            image.pixels[i + 1] = 255;
            image.pixels[i + 3] = 0;
        }
    }
    // The border at x = 20 maps to 20 / 40 * 13 = 6.5, the middle of output column 6, so that
    // column has to mix both halves.
    auto scaled = resample_lanczos3(image, 13, 7);
    ASSERT_TRUE(scaled.ok());
    for (std::size_t i = 0; i < scaled->pixels.size(); i += 4) {
        if (scaled->pixels[i + 3] > 0) {
            EXPECT_EQ(scaled->pixels[i + 1], 0) << i;
        }
    }
}

TEST(Resample, RefusesEmptyOrOverflowingSizes) {
    EXPECT_FALSE(resample_lanczos3(RgbaImage{}, 4, 4).ok());
    EXPECT_FALSE(resample_lanczos3(filled(2, 2, {1, 2, 3, 4}), 0, 4).ok());
    // The product of these sides still fits in 64 bits, but four bytes for each pixel no longer
    // do.
    EXPECT_FALSE(resample_lanczos3(filled(2, 2, {1, 2, 3, 4}), 0xffffffffu, 0xffffffffu).ok());
    RgbaImage mismatched = filled(2, 2, {1, 2, 3, 4});
    // Leaves 15 bytes where 2x2 pixels need 16.
    mismatched.pixels.pop_back();
    EXPECT_FALSE(resample_lanczos3(mismatched, 4, 4).ok());
}
