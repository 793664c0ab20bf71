/*
 * Pins down the arithmetic behind canvas painting: channel scaling, on-screen sizes, gradient
 * colours, shadow and glow copies, checkerboard cells, hidden-element counts and text elision. The
 * tests are independent and feed plain values in, with NaN, negative and huge inputs beside
 * ordinary ones, because the results must stay within usable ranges. Exact colour comparisons make
 * the rounding part of the contract, so changing where a value is rounded can break them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/canvas/paint_rules.h"
#include "test_support.h"

using namespace tavorline;

namespace {
const float kNaN = std::numeric_limits<float>::quiet_NaN();
}

TEST(CanvasPaintRules, OpacityScalesAllFourChannels) {
    EXPECT_EQ(color_at_opacity(Rgba{200, 100, 50, 200}, 0.5f), (Rgba{100, 50, 25, 100}));
    // Halves round up: 127.5 becomes 128, 0.5 becomes 1 and 1.5 becomes 2.
    EXPECT_EQ(color_at_opacity(Rgba{255, 1, 3, 255}, 0.5f), (Rgba{128, 1, 2, 128}));
    // The factor itself is not limited to 1. Each product is clamped instead, so 20 × 9 stays 180
    // while 30 × 9 = 270 stops at 255.
    EXPECT_EQ(color_at_opacity(Rgba{10, 20, 30, 40}, 9.0f), (Rgba{90, 180, 255, 255}));
    EXPECT_EQ(color_at_opacity(Rgba{10, 20, 30, 40}, kNaN), (Rgba{0, 0, 0, 0}));
}

TEST(CanvasPaintRules, StrokeAndTextSizes) {
    // The width is stroke times zoom with a floor of 0.6, which also catches NaN. Text has a floor
    // of 6 in the same way.
    EXPECT_FLOAT_EQ(screen_stroke_width(0, 3), 0.6f);
    EXPECT_FLOAT_EQ(screen_stroke_width(2, 3), 6.0f);
    EXPECT_FLOAT_EQ(screen_stroke_width(kNaN, 3), 0.6f);
    EXPECT_FLOAT_EQ(screen_text_size(4, 1), 6.0f);
    EXPECT_FLOAT_EQ(screen_text_size(24, 2), 48.0f);
    // The radius is rounded and then held to 0 to 255, so 12.5 gives 13 and 900 gives 255.
    EXPECT_FLOAT_EQ(screen_corner_radius(12.5f), 13.0f);
    EXPECT_FLOAT_EQ(screen_corner_radius(900), 255.0f);
    EXPECT_FLOAT_EQ(screen_corner_radius(-3), 0.0f);
}

TEST(CanvasPaintRules, LinearGradientBands) {
    struct Case {
        float height;
        int bands;
    };
    // One band per whole unit of height, from 48 to 128; 100.9 drops its fraction. The limit has
    // to apply before any conversion to int, since 1e30 does not fit one and that conversion would
    // be undefined.
    const Case cases[] = {{20, 48}, {1000, 128}, {100.9f, 100}, {kNaN, 48}, {-5, 48}, {1e30f, 128}};
    for (const Case& c : cases) EXPECT_EQ(gradient_band_count(c.height), c.bands) << c.height;
}

TEST(CanvasPaintRules, GradientShapeColourRoundsTwice) {
    Rgba from{0, 0, 0, 255}, to{255, 255, 255, 255};
    EXPECT_EQ(gradient_shape_color(from, to, 0.0f, 1.0f), from);
    EXPECT_EQ(gradient_shape_color(from, to, 1.0f, 1.0f), to);
    // 127.5 + 0.5 truncates to 128, then 128 × 0.5 + 0.5 to 64.
    EXPECT_EQ(gradient_shape_color(from, to, 0.5f, 0.5f), (Rgba{64, 64, 64, 128}));
}

TEST(CanvasPaintRules, GradientFillAlongItsDirection) {
    GradientFill gradient{Rgba{255, 0, 0, 255}, Rgba{0, 0, 255, 255}, {0, 0.5f}, {1, 0.5f}};
    Vec2f lo{0, 0}, hi{100, 50};
    // The direction is horizontal, so only x decides the mix: 0 gives the start, 100 the end, and
    // the differing y values have no effect.
    EXPECT_EQ(gradient_fill_color(gradient, lo, hi, {0, 25}, 1.0f), gradient.start);
    EXPECT_EQ(gradient_fill_color(gradient, lo, hi, {100, 10}, 1.0f), gradient.end);
    EXPECT_EQ(gradient_fill_color(gradient, lo, hi, {180, 10}, 1.0f), gradient.end);  // clamped beyond the edge
    EXPECT_EQ(gradient_fill_color(gradient, lo, hi, {-80, 10}, 1.0f), gradient.start);

    // Start equal to end paints the middle colour everywhere.
    GradientFill flat = gradient;
    flat.end_pos = flat.start_pos;
    // The mix is one half, so red and blue are each 127.5, rounded up to 128.
    Rgba mid{128, 0, 128, 255};
    EXPECT_EQ(gradient_fill_color(flat, lo, hi, {3, 3}, 1.0f), mid);
    EXPECT_EQ(gradient_fill_color(flat, lo, hi, {99, 40}, 1.0f), mid);

    // A frame of zero width stays finite, and the opacity applies last.
    Rgba at = gradient_fill_color(gradient, {5, 5}, {5, 50}, {5, 20}, 0.5f);
    // The point lies on the left edge, so the colour is the pure start; opacity 0.5 then turns 255
    // into 128 in both red and alpha.
    EXPECT_EQ(at, (Rgba{128, 0, 0, 128}));
}

TEST(CanvasPaintRules, EffectPreviewCopies) {
    struct Case {
        float blur;
        int copies;
    };
    // The count stays between 1 and 6, and NaN falls to 1, so there is at least one copy to divide
    // the colour among.
    const Case cases[] = {{0, 1}, {0.2f, 1}, {2.5f, 3}, {10, 6}, {kNaN, 1}, {1e30f, 6}, {-4, 1}};
    for (const Case& c : cases) EXPECT_EQ(shadow_copy_count(c.blur), c.copies) << c.blur;

    // One copy carries 1/0.9 of the colour's channels (clamped).
    EXPECT_EQ(shadow_copy_color(Rgba{90, 180, 240, 180}, 1.0f, 1), (Rgba{100, 200, 255, 200}));
    // The opacity is shared out over 0.9 × the number of copies: 216 × 0.5 / 5.4 = 20.
    EXPECT_EQ(shadow_copy_color(Rgba{0, 0, 0, 216}, 0.5f, 6), (Rgba{0, 0, 0, 20}));
    // A glow copy takes 0.35 of each channel: 200 × 0.35 = 70.
    EXPECT_EQ(glow_copy_color(Rgba{200, 100, 0, 200}, 1.0f), (Rgba{70, 35, 0, 70}));
}

TEST(CanvasPaintRules, CheckerboardCellsAreCapped) {
    struct Case {
        float width, height;
        int rows, columns;
    };
    const Case cases[] = {
        {100, 30, 3, 9}, {12, 12, 1, 1}, {0, 50, 0, 0}, {kNaN, 50, 0, 0}, {1e38f, 1e38f, 180, 240}, {-10, 5, 0, 0},
    };
    // The figures fit cells of 12 with a part cell counted whole: 100 / 12 is 8.3, so 9 columns.
    // If either side is zero, negative or NaN, both counts are 0, and huge sizes stop at 180 rows
    // by 240 columns.
    for (const Case& c : cases) {
        CheckerCells cells = checkerboard_cells(c.width, c.height);
        EXPECT_EQ(cells.rows, c.rows);
        EXPECT_EQ(cells.columns, c.columns);
    }
}

TEST(CanvasPaintRules, HiddenElementsCountOnce) {
    Layer shown, hidden;
    hidden.visible = false;
    Obj visible_object = tavorline::testing::rect_object(0, 0, 1, 1);
    Obj hidden_object = visible_object;
    hidden_object.visible = false;
    shown.objects = {visible_object, hidden_object};
    hidden.objects = {visible_object, hidden_object};
    // One object is hidden in the shown layer and two lie in the hidden layer. The object hidden
    // for both reasons counts once; adding the reasons separately would give 4.
    EXPECT_EQ(hidden_element_count({shown, hidden}), 3u);
    EXPECT_EQ(infinite_canvas_label(3), "GOD VIEW · all layers · 3 hidden element(s) ghosted");
    EXPECT_EQ(infinite_canvas_label(0), "GOD VIEW · all layers and off-page elements visible");
}

TEST(CanvasPaintRules, ElisionKeepsTheLongestFittingPrefix) {
    // Every character 10 wide, the ellipsis 8.
    auto advance = [](char32_t c) { return c == U'…' ? 8.0f : 10.0f; };
    EXPECT_EQ(elide_text_to_width("abc", 30, advance), "abc");
    // An exact fit is allowed: 10 for the letter plus 8 for the ellipsis is 18.
    EXPECT_EQ(elide_text_to_width("abc", 18, advance), "a…");
    EXPECT_EQ(elide_text_to_width("abc", 29, advance), "ab…");
    EXPECT_EQ(elide_text_to_width("abc", 8, advance), "…");
    // The ellipsis stays even when it is wider than the space.
    EXPECT_EQ(elide_text_to_width("abc", 5, advance), "…");
    EXPECT_EQ(elide_text_to_width("", 0, advance), "");
    // Characters, not bytes: "é" is two bytes.
    EXPECT_EQ(elide_text_to_width("éé\xffé", 29, advance), "éé…");
    // The widest line counts.
    EXPECT_EQ(elide_text_to_width("abcd\nab", 40, advance), "abcd\nab");
    // The second line decides: three characters and the ellipsis take 38, a fourth would need 48.
    EXPECT_EQ(elide_text_to_width("ab\nabcdef", 40, advance), "ab\nabc…");

    // A 100,000-character text is measured once per character.
    std::string long_url(100000, 'x');
    int calls = 0;
    // Counting through a reference keeps the tally in the test even if the callable is copied on
    // the way.
    auto counting = [&calls](char32_t c) {
        ++calls;
        return c == U'…' ? 8.0f : 10.0f;
    };
    EXPECT_EQ(elide_text_to_width(long_url, 48, counting), "xxxx…");
    // The extra call leaves room for measuring the ellipsis.
    EXPECT_LE(calls, 100001);
}
