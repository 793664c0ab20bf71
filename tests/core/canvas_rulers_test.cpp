/*
 * Checks how rulers and the grid choose their spacing, tick lengths, labels and line indices. The
 * first tests cover separate calculations: a step in ruler units becomes a screen spacing, and an
 * origin with a spacing becomes a range of lines to draw. Unusable numbers must give an empty
 * result, and tiny spacings a bounded one, so that drawing loops stay finite. The last test alone
 * works on application state, cycling its ruler unit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fmt/format.h>
#include <limits>

#include "app/canvas/rulers.h"
#include "test_support.h"

using namespace tavorline;

TEST(CanvasRulers, MajorStepIsTheFirstAtLeast42ScreenPixels) {
    struct Case {
        RulerUnits unit;
        std::uint32_t dpi;
        float zoom;
        float step;
        float spacing;
        int subdivisions;
    };
    // Spacing is step × pixels per unit × zoom. At 254 ppi a centimetre is 100 pixels, so a step
    // of 0.5 gives 50; pixel rulers ignore the resolution.
    const Case cases[] = {
        {RulerUnits::Px, 144, 1.0f, 50, 50, 5},
        {RulerUnits::Px, 144, 0.05f, 1000, 50, 5},
        {RulerUnits::Px, 144, 0.01f, 1000, 10, 5},   // none reaches 42: the last step
        {RulerUnits::In, 72, 1.0f, 1, 72, 8},
        {RulerUnits::In, 30, 1.0f, 1, 72, 8},        // below 72 ppi counts as 72
        {RulerUnits::Cm, 254, 1.0f, 0.5f, 50, 10},
        {RulerUnits::Mm, 254, 1.0f, 5, 50, 5},
    };
    for (const Case& c : cases) {
        RulerStep step = ruler_step(c.unit, c.dpi, c.zoom);
        EXPECT_FLOAT_EQ(step.step, c.step);
        EXPECT_NEAR(step.spacing, c.spacing, 1e-3f);
        EXPECT_EQ(step.subdivisions, c.subdivisions);
    }
}

TEST(CanvasRulers, MinorTickLengths) {
    for (int k = 1; k < 8; ++k) {
        // The half-inch tick is longest, quarters are 6.5 and the odd eighths 4.
        float expected = k == 4 ? 9.0f : (k % 2 == 0 ? 6.5f : 4.0f);
        EXPECT_FLOAT_EQ(minor_tick_length(RulerUnits::In, k, 8), expected) << k;
    }
    for (int k = 1; k < 10; ++k) EXPECT_FLOAT_EQ(minor_tick_length(RulerUnits::Cm, k, 10), k == 5 ? 9.0f : 4.0f);
    // Five subdivisions have no middle tick, so all four ticks are equally short.
    for (int k = 1; k < 5; ++k) {
        EXPECT_FLOAT_EQ(minor_tick_length(RulerUnits::Px, k, 5), 4.0f);
        EXPECT_FLOAT_EQ(minor_tick_length(RulerUnits::Mm, k, 5), 4.0f);
    }
}

TEST(CanvasRulers, FormatRulerNumber) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {100.004f, "100"}, {2.5f, "2.5"}, {0.25f, "0.25"}, {2.999f, "3"}, {-0.004f, "-0"},
        {1.1f, "1.1"},     {-12.75f, "-12.75"}, {0.0f, "0"}, {1000.0f, "1000"}, {0.015f, "0.01"},
    };
    // Values are rounded to two decimals, then trailing zeros and a bare point go, while the sign
    // stays: -0.004 becomes -0. The float nearest 0.015 is slightly below it, hence 0.01.
    for (const Case& c : cases) EXPECT_EQ(format_ruler_number(c.value), c.text) << c.value;
}

TEST(CanvasRulers, LineRangeCoversTheRectangleAndNoMore) {
    // Origin 5, spacing 10 over 0..100: lines from i = -1 (x = -5, whose minor
    // ticks reach into the rectangle) to i = 9 (x = 95).
    LineRange range = line_range(0, 100, 5, 10);
    EXPECT_EQ(range.first, -1);
    EXPECT_EQ(range.last, 9);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(line_range(0, 100, nan, 10).empty());
    EXPECT_TRUE(line_range(0, 100, 5, 0).empty());
    EXPECT_TRUE(line_range(0, 100, 5, nan).empty());
    EXPECT_TRUE(line_range(0, 100, inf, 10).empty());
    // The index would be near 2.4e36, far beyond any integer type, so the range must be empty.
    EXPECT_TRUE(line_range(0, 100, -1e38f, 42).empty());  // a pan of 1e38 from a file
    // A spacing far below a pixel is capped rather than counted.
    range = line_range(0, 1000, 0, 1e-6f);
    // Both ends are included, hence the + 1; uncapped, this would be about a billion lines.
    EXPECT_EQ(range.last - range.first + 1, kMaxLinesPerAxis);
}

TEST(CanvasRulers, GridIsDrawnOnlyFromEightPixelsApart) {
    EXPECT_FLOAT_EQ(*grid_spacing(20, 1), 20.0f);
    // The grid size is raised to 4 first, and 4 × 2 just reaches the limit of 8.
    EXPECT_FLOAT_EQ(*grid_spacing(3, 2), 8.0f);  // a grid of 3 is drawn every 4 document pixels
    EXPECT_FALSE(grid_spacing(3, 1.9f));         // 7.6 px apart
    EXPECT_FALSE(grid_spacing(std::nanf(""), 1));
    EXPECT_FALSE(grid_spacing(20, std::nanf("")));
    EXPECT_FALSE(grid_spacing(std::numeric_limits<float>::infinity(), 1));
}

TEST(CanvasRulers, CornerBoxCyclesTheUnits) {
    EditorApp app = test_app_state();
    const char* names[] = {"Inches (Imperial)", "Centimeters (Metric)", "Millimeters (Metric)", "Pixels (px)"};
    // The array holds the cycle order, so four steps return to pixels.
    for (const char* name : names) {
        cycle_ruler_units(app);
        EXPECT_EQ(app.status, fmt::format("Ruler units: {}", name));
    }
    EXPECT_EQ(app.ruler_units, RulerUnits::Px);
}
