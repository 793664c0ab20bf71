/*
 * Pins the colour arithmetic behind the colour controls, from single bytes up to the popover's
 * edits. Two forms of a colour run through it: the stored form, whose channels are multiplied by
 * alpha, and the straight form, which is what models, hex texts and sliders show. Storing loses
 * precision at low alpha, so the edit functions work on a remembered straight colour and convert
 * it with stored_form at the end. Channel values travel from derive_channels through
 * model_channel_values and return through model_color.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "doc/color_edits.h"
#include "doc/color_models.h"
#include "doc/colors.h"

using namespace tavorline;

// ---- The helpers that were built before the panels: cases their tests lacked ----

TEST(ColorHelpers, PremultiplyingIsTheExactIntegerRule) {
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned c = 0; c < 256; ++c) {
            unsigned t = c * a + 128;
            // The shifts divide by 255 with rounding, without a division. For c = 200 and a = 100,
            // t is 20128, t >> 8 is 78, and 20206 >> 8 is 78, matching 20000 / 255 = 78.4. All
            // 65536 pairs are compared, so an approximation that is off by one anywhere fails.
            auto expected = static_cast<std::uint8_t>(a == 0 ? 0 : a == 255 ? c : (t + (t >> 8)) >> 8);
            auto byte = static_cast<std::uint8_t>(c);
            ASSERT_EQ(premultiplied(byte, byte, byte, static_cast<std::uint8_t>(a)).r, expected) << c << " at " << a;
        }
    }
}

TEST(ColorHelpers, HsvPrimariesAndClampsAndTheRoundedUpHue) {
    struct Case {
        float h, s, v;
        Rgba expected;
    };
    // Saturation and value are clamped to 0..1: 1.5 acts as 1, and the pair −1 and 2 gives white.
    // At hue 330 the blue channel is half of 255, and 127.5 rounds up to 128.
    const Case cases[] = {
        {0, 1, 1, opaque(255, 0, 0)},     {120, 1, 1, opaque(0, 255, 0)},  {240, 1, 1, opaque(0, 0, 255)},
        {60, 1, 1, opaque(255, 255, 0)},  {330, 1, 1, opaque(255, 0, 128)}, {0, 1.5f, 1, opaque(255, 0, 0)},
        {200, -1, 2, opaque(255, 255, 255)},
        // −1e−6 wraps to a value that rounds up to 360: sector 6 counts as 5.
        {-1e-6f, 1, 1, opaque(255, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(hsv_to_rgb(c.h, c.s, c.v), c.expected) << c.h << " " << c.s << " " << c.v;
}

TEST(ColorHelpers, SwatchPaletteCoversTheWebSafeCubeOnce) {
    std::vector<Rgba> swatches = swatch_palette();
    ASSERT_EQ(swatches.size(), 252u);
    EXPECT_EQ(swatches[0], opaque(0, 0, 0));
    EXPECT_EQ(swatches[1], opaque(0, 0, 0));
    EXPECT_EQ(swatches[2], opaque(0, 0, 0));
    EXPECT_EQ(swatches[251], opaque(255, 255, 255));
    std::set<std::tuple<int, int, int>> cube;
    for (std::size_t row = 0; row < 12; ++row) {
        EXPECT_EQ(swatches[row * 21 + 1], opaque(0, 0, 0));
        EXPECT_EQ(swatches[row * 21 + 20], opaque(255, 255, 255));
        // 12 rows of 18 columns make 216 cells, and six levels per channel (multiples of 51) make
        // 216 colours. A set of that size therefore means no colour is missing or repeated. The
        // black and white columns are left out of the count.
        for (std::size_t column = 2; column < 20; ++column) {
            Rgba c = swatches[row * 21 + column];
            EXPECT_TRUE(c.r % 51 == 0 && c.g % 51 == 0 && c.b % 51 == 0);
            cube.emplace(c.r, c.g, c.b);
        }
    }
    EXPECT_EQ(cube.size(), 216u);
    for (Rgba c : swatches) EXPECT_EQ(c.a, 255);
}

TEST(ColorHelpers, HexTextsWithOtherBlanksAndCharacters) {
    EXPECT_EQ(parse_hex_color("ABCDEF"), parse_hex_color("#abcdef"));
    EXPECT_EQ(parse_hex_color("\u00a0#0f0\u3000"), opaque(0, 255, 0));  // no-break and ideographic spaces
    EXPECT_EQ(parse_hex_color("#F80"), opaque(255, 136, 0));
    // Refused are a sign that a number parser might accept, full-width letters, a blank after the
    // # and a # at the end. Blanks are only allowed around the text.
    for (const char* bad : {"#ff88zz", "#+12345", "#ｆｆ0000", "# abc", "#abc#"}) EXPECT_FALSE(parse_hex_color(bad)) << bad;
}

TEST(ColorHelpers, UnpremultipliedRoundsAndSaturates) {
    EXPECT_EQ(unpremultiplied(Rgba{128, 0, 0, 128}), (Rgba{255, 0, 0, 128}));
    EXPECT_EQ(unpremultiplied(Rgba{9, 9, 9, 0}), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(unpremultiplied(Rgba{200, 10, 10, 100}), (Rgba{255, 26, 26, 100}));  // a channel above alpha saturates
    // Only the stored colour has to survive, not the straight one: at alpha 1 a channel of 200
    // stores as 1 and comes back as 255, which stores as 1 again. Alpha 0 is left out because it
    // stores as nothing.
    for (unsigned a = 1; a < 256; ++a) {
        for (unsigned c = 0; c < 256; ++c) {
            auto byte = static_cast<std::uint8_t>(c);
            Rgba stored = premultiplied(byte, byte, byte, static_cast<std::uint8_t>(a));
            // Back and forth again gives the same stored colour.
            Rgba again = unpremultiplied(stored);
            ASSERT_EQ(premultiplied(again.r, again.g, again.b, again.a), stored) << c << " at " << a;
        }
    }
}

// ---- Channels of each model ----

TEST(ColorChannels, DerivedForGreysColoursAndTheEnds) {
    struct Case {
        Rgba color;
        ColorModel model;
        ChannelValues expected;
    };
    // HLS values are in the order hue, lightness, saturation, and models with three channels leave
    // the fourth at 0. Black in CMYK is pure K, the case where dividing by 1 − K would fail. For
    // (255, 0, 128) the hue is 360 − 60 × 128 / 255 = 329.882.
    const Case cases[] = {
        {opaque(0, 0, 0), ColorModel::Cmyk, {0, 0, 0, 100}},
        {opaque(255, 255, 255), ColorModel::Cmyk, {0, 0, 0, 0}},
        {opaque(255, 0, 0), ColorModel::Cmyk, {0, 100, 100, 0}},
        {opaque(0, 0, 0), ColorModel::Hsv, {0, 0, 0, 0}},
        {opaque(255, 255, 255), ColorModel::Hls, {0, 100, 0, 0}},
        {opaque(255, 0, 0), ColorModel::Hsv, {0, 100, 100, 0}},
        {opaque(0, 255, 0), ColorModel::Hls, {120, 50, 100, 0}},
        {opaque(0, 0, 255), ColorModel::Hsv, {240, 100, 100, 0}},
        {opaque(255, 0, 255), ColorModel::Hsv, {300, 100, 100, 0}},  // the negative red-sector hue wraps
        {opaque(255, 0, 128), ColorModel::Hls, {329.882f, 50, 100, 0}},
        {opaque(51, 102, 153), ColorModel::Rgb, {51, 102, 153, 0}},
        {opaque(64, 191, 191), ColorModel::Hls, {180, 50, 49.8039f, 0}},
        {opaque(64, 192, 192), ColorModel::Hls, {180, 50.1961f, 50.3937f, 0}},  // light side: d / (2 − max − min)
    };
    for (const Case& c : cases) {
        ChannelValues v = model_channel_values(c.model, derive_channels(c.color));
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(v[i], c.expected[i], 0.001f)
                << color_model_label(c.model) << " " << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b)
                << " channel " << i;
        }
    }
    // A grey has hue 0 whatever its level.
    EXPECT_EQ(derive_channels(opaque(128, 128, 128)).hue, 0.0f);
}

TEST(ColorChannels, TranslucentColoursShowTheirStraightChannels) {
    DerivedChannels d = derive_channels(Rgba{128, 0, 0, 128});
    EXPECT_EQ(d.straight, (Rgba{255, 0, 0, 128}));
    EXPECT_EQ(model_channel_values(ColorModel::Rgb, d)[0], 255.0f);
    EXPECT_NEAR(d.value, 1.0f, 1e-6f);
}

TEST(ColorChannels, ModelValuesToColour) {
    struct Case {
        ColorModel model;
        ChannelValues values;
        Rgba expected;
    };
    const float nan = std::nanf("");
    // CMYK rounds while RGB truncates, so 127.5 becomes 128 but 127.6 becomes 127. Finite values
    // out of range are clamped: 1e30 gives 255 and hue 720 gives 360. Values that are not finite
    // count as 0, which is why infinite magenta yields white; clamped to 100 it would have removed
    // the green.
    const Case cases[] = {
        {ColorModel::Cmyk, {0, 100, 100, 0}, opaque(255, 0, 0)},
        {ColorModel::Cmyk, {0, 0, 0, 50}, opaque(128, 128, 128)},  // 127.5 rounds up
        {ColorModel::Hls, {120, 50, 100, 0}, opaque(0, 255, 0)},
        {ColorModel::Hls, {77, 100, 31, 0}, opaque(255, 255, 255)},
        {ColorModel::Hls, {0, 50, 100, 0}, opaque(255, 0, 0)},
        {ColorModel::Hsv, {360, 100, 100, 0}, opaque(255, 0, 0)},
        {ColorModel::Hsv, {0, 100, 100, 0}, opaque(255, 0, 0)},
        {ColorModel::Rgb, {127.6f, 0.9f, 255, 0}, opaque(127, 0, 255)},  // truncated
        // Typed values beyond the ranges, and values that are no number.
        {ColorModel::Rgb, {-20, 1e30f, nan, 0}, opaque(0, 255, 0)},
        {ColorModel::Hsv, {720, 250, -5, 0}, opaque(0, 0, 0)},
        {ColorModel::Cmyk, {nan, INFINITY, 0, 0}, opaque(255, 255, 255)},
    };
    for (const Case& c : cases) EXPECT_EQ(model_color(c.model, c.values), c.expected) << color_model_label(c.model);

    // NaN and infinity are rejected with no value, while finite input is clamped to 0 and the
    // given maximum.
    EXPECT_FALSE(typed_channel_value(nan, 100));
    EXPECT_FALSE(typed_channel_value(-INFINITY, 100));
    EXPECT_EQ(typed_channel_value(1e9f, 360), 360.0f);
    EXPECT_EQ(typed_channel_value(-3, 255), 0.0f);
}

TEST(ColorChannels, EveryOpaqueColourSurvivesItsModels) {
    // Derived values fed back give the colour again (HSV and HLS within a step).
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 51) {
                Rgba c = opaque(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
                DerivedChannels d = derive_channels(c);
                for (ColorModel model : {ColorModel::Hls, ColorModel::Hsv, ColorModel::Cmyk, ColorModel::Rgb}) {
                    Rgba back = model_color(model, model_channel_values(model, d));
                    EXPECT_LE(std::max({std::abs(back.r - r), std::abs(back.g - g), std::abs(back.b - b)}), 1)
                        << color_model_label(model) << " " << r << "," << g << "," << b;
                }
            }
        }
    }
}

TEST(ColorChannels, FieldAndStripPicks) {
    // Arguments are hue, x, y, width and height. Saturation grows to the right and value falls
    // downwards, so the bottom edge is black at any x.
    EXPECT_EQ(field_pick(0, 92, 0, 92, 68), opaque(255, 0, 0));      // top-right corner
    EXPECT_EQ(field_pick(120, 0, 0, 92, 68), opaque(255, 255, 255));  // top-left
    EXPECT_EQ(field_pick(120, 46, 68, 92, 68), opaque(0, 0, 0));      // bottom edge
    EXPECT_EQ(field_pick(240, 500, -40, 92, 68), opaque(0, 0, 255));  // beyond the field: clamped
    // 34 / 68 × 360 = 180. Positions beyond the strip stop at 0 or 360, and 360 is not wrapped to
    // 0.
    EXPECT_EQ(strip_hue(34, 68), 180.0f);
    EXPECT_EQ(strip_hue(-5, 68), 0.0f);
    EXPECT_EQ(strip_hue(90, 68), 360.0f);
}

// ---- Spectrum and ramp ----

TEST(ColorSpectrum, SegmentColoursAndTheRightEdge) {
    const std::pair<std::size_t, Rgba> segments[] = {
        {0, opaque(249, 87, 87)},  {4, opaque(249, 249, 87)},  {8, opaque(87, 249, 87)},
        {12, opaque(87, 249, 249)}, {16, opaque(87, 87, 249)}, {20, opaque(249, 87, 249)},
    };
    for (const auto& [i, expected] : segments) {
        EXPECT_EQ(spectrum(static_cast<float>(i) / 24.0f), expected) << "segment " << i;
    }
    // The position is cyclic: 1 falls back to the first segment and −0.25 to 0.75. NaN is treated
    // as 0.
    EXPECT_EQ(spectrum(1.0f), opaque(249, 87, 87));
    EXPECT_EQ(spectrum(NAN), opaque(249, 87, 87));
    EXPECT_EQ(spectrum(-0.25f), spectrum(0.75f));

    EXPECT_EQ(srgb_encode(0.0f), 0);
    EXPECT_EQ(srgb_encode(-1.0f), 0);
    EXPECT_EQ(srgb_encode(1.0f), 255);
    EXPECT_EQ(srgb_encode(2.0f), 255);
    EXPECT_EQ(srgb_encode(0.003f), 10);  // the linear part: 255 × 12.92 × 0.003 + 0.5 = 10.38
    EXPECT_EQ(srgb_encode(0.5f), 188);
}

TEST(ColorSpectrum, RampIsTruncated) {
    // Twelve cells include both ends, so cell i is 255 × i / 11 cut to an integer. Cell 10 is
    // 231.8 and must stay 231; rounding would give 232. The table needs an entry for each of the
    // kBlendRampCells cells.
    const int expected[] = {0, 23, 46, 69, 92, 115, 139, 162, 185, 208, 231, 255};
    for (std::size_t i = 0; i < kBlendRampCells; ++i) {
        Rgba cell = blend_ramp_cell(opaque(0, 0, 0), opaque(255, 255, 255), i);
        EXPECT_EQ(cell, opaque(expected[i], expected[i], expected[i])) << "cell " << i;
    }
    EXPECT_EQ(blend_ramp_cell(opaque(10, 20, 30), opaque(200, 100, 0), 0), opaque(10, 20, 30));
    EXPECT_EQ(blend_ramp_cell(opaque(10, 20, 30), opaque(200, 100, 0), 11), opaque(200, 100, 0));
    // A translucent end counts with its straight channels; the cells are opaque.
    EXPECT_EQ(blend_ramp_cell(opaque(0, 0, 0), Rgba{128, 0, 0, 128}, 11), opaque(255, 0, 0));
}

// ---- The popover's edits, on the straight colour it keeps ----

TEST(ColorEdits, EditsKeepTheAlphaAndTheStraightChannels) {
    struct Case {
        std::uint8_t alpha;
        Rgba stored_green;  // what "#00ff00" stores at that alpha
    };
    // At alpha 0 the straight colour keeps what was picked, though it stores as nothing.
    const Case cases[] = {{255, opaque(0, 255, 0)}, {254, Rgba{0, 254, 0, 254}}, {128, Rgba{0, 128, 0, 128}},
                          {0, Rgba{0, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.alpha));
        const Rgba straight{9, 9, 9, c.alpha};
        EXPECT_EQ(straight_with_swatch(straight, opaque(255, 0, 0), false), (Rgba{255, 0, 0, c.alpha}));
        EXPECT_EQ(straight_with_hex(straight, "#00ff00"), (Rgba{0, 255, 0, c.alpha}));
        EXPECT_EQ(straight_with_hex(straight, "#0f0"), (Rgba{0, 255, 0, c.alpha}));
        EXPECT_EQ(stored_form(*straight_with_hex(straight, "#00ff00")), c.stored_green);
        EXPECT_EQ(straight_with_rgb(straight, {0, 0, 255}), (Rgba{0, 0, 255, c.alpha}));
    }
    // Switched off: the opaque swatch whatever the alpha; a translucent
    // swatch gives its straight channels.
    EXPECT_EQ(straight_with_swatch(Rgba{0, 0, 0, 0}, opaque(255, 0, 0), true), opaque(255, 0, 0));
    EXPECT_EQ(straight_with_swatch(Rgba{1, 2, 3, 40}, Rgba{128, 0, 0, 128}, false), (Rgba{255, 0, 0, 40}));
    EXPECT_FALSE(straight_with_hex(opaque(1, 2, 3), "#00ff0"));
    EXPECT_FALSE(straight_with_hex(opaque(1, 2, 3), ""));
    EXPECT_EQ(straight_with_rgb(opaque(1, 2, 3), {-5, 300, 128}), opaque(0, 255, 128));
}

TEST(ColorEdits, OpacityRoundTripKeepsTheColour) {
    const Rgba pink = opaque(255, 102, 204);
    // 50% of 255 is 127.5, so alpha becomes 128. Stored, 102 × 128 / 255 = 51.2 gives 51 and 204 ×
    // 128 / 255 = 102.4 gives 102, while half itself keeps 102 and 204.
    Rgba half = straight_with_opacity(pink, 50);
    EXPECT_EQ(stored_form(half), (Rgba{128, 51, 102, 128}));
    EXPECT_EQ(opacity_percent(half), 50);
    // Not #FF66CB, as the stored bytes would give, also by way of 5 % and 0 %.
    EXPECT_EQ(straight_with_opacity(half, 100), pink);
    EXPECT_EQ(straight_with_opacity(straight_with_opacity(straight_with_opacity(pink, 5), 0), 100), pink);
    EXPECT_EQ(opacity_percent(pink), 100);
    EXPECT_EQ(opacity_percent(Rgba{0, 0, 0, 0}), 0);
    // The percentage is rounded, so 100 does not imply opaque (254 / 255 = 99.6%) and 0 does not
    // imply alpha 0.
    EXPECT_EQ(opacity_percent(Rgba{0, 0, 0, 254}), 100);
    EXPECT_EQ(opacity_percent(Rgba{0, 0, 0, 1}), 0);
    EXPECT_EQ(straight_with_opacity(pink, 0), (Rgba{255, 102, 204, 0}));
    EXPECT_EQ(straight_with_opacity(half, 250), pink);
    EXPECT_EQ(straight_with_opacity(pink, -3), (Rgba{255, 102, 204, 0}));
    // A percentage that is not finite leaves the colour as it was, whereas 250 and −3 are clamped
    // to 100 and 0.
    EXPECT_EQ(straight_with_opacity(half, NAN), half);
    EXPECT_EQ(straight_with_opacity(half, INFINITY), half);
}

// The popover edits what it remembers only while that still stores as the
// colour; a colour changed elsewhere (an undo, another control) is taken anew.
TEST(ColorEdits, TheRememberedStraightColourHoldsWhileItStoresAsTheColour) {
    const Rgba half_pink{255, 102, 204, 128};
    // The first argument is the stored colour, the second the remembered straight one. Half pink
    // stores as exactly (128, 51, 102, 128), so it is kept. Any straight colour with alpha 0
    // stores as zeros, so the picked red survives there too. A mismatch falls back to the channels
    // worked out from the stored bytes.
    EXPECT_EQ(straight_to_edit(Rgba{128, 51, 102, 128}, half_pink), half_pink);
    EXPECT_EQ(straight_to_edit(Rgba{0, 0, 0, 0}, Rgba{255, 0, 0, 0}), (Rgba{255, 0, 0, 0}));
    EXPECT_EQ(straight_to_edit(Rgba{128, 0, 0, 128}, half_pink), (Rgba{255, 0, 0, 128}));
    EXPECT_EQ(straight_to_edit(opaque(1, 2, 3), Rgba{0, 0, 0, 0}), opaque(1, 2, 3));
}

TEST(ColorEdits, HexFormIsStraightAndUpperCase) {
    EXPECT_EQ(hex_form(opaque(26, 43, 60)), "#1A2B3C");
    EXPECT_EQ(hex_form(Rgba{128, 0, 0, 128}), "#FF0000");  // the straight red of a translucent one
    EXPECT_EQ(hex_form(Rgba{0, 0, 0, 0}), "#000000");
}

TEST(ColorEdits, WheelNeverStoresAChannelAboveAlpha) {
    // Alpha 0.5 and green 0.5 both round to 128. Storing then scales red to 128 and green to 128 ×
    // 128 / 255 = 64.
    EXPECT_EQ(stored_form(straight_from_fractions({1, 0.5f, 0, 0.5f})), (Rgba{128, 64, 0, 128}));
    EXPECT_EQ(straight_from_fractions({2, -1, NAN, 1}), opaque(255, 0, 0));
    EXPECT_EQ(stored_form(straight_from_fractions({1, 1, 1, 0})), (Rgba{0, 0, 0, 0}));
    const std::array<float, 4> f = fractions_of_straight(Rgba{255, 0, 0, 128});
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_NEAR(f[3], 128.0f / 255.0f, 1e-6f);
    // Alpha 13 would not survive the stored form: 102 stores as 5 and comes back as 98. Going
    // through fractions of the straight colour is exact.
    EXPECT_EQ(straight_from_fractions(fractions_of_straight(Rgba{255, 102, 204, 13})), (Rgba{255, 102, 204, 13}));
    for (int a = 0; a < 256; a += 5) {
        for (float v : {0.0f, 0.3f, 0.77f, 1.0f}) {
            // Blue uses the same fraction as red, so the checks on red and green cover all three
            // channels.
            Rgba c = stored_form(straight_from_fractions({v, 1.0f, v, static_cast<float>(a) / 255.0f}));
            EXPECT_LE(c.r, c.a);
            EXPECT_LE(c.g, c.a);
        }
    }
}
