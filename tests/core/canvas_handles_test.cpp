/*
 * Checks with fixed numbers where the canvas handles land and how large the pick radius is. Each
 * test builds its own shape and compares the returned values, so no state passes between tests.
 * Larger y lies lower on the screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/canvas/handles.h"

using namespace tavorline;

TEST(CanvasHandles, ResizeHandlesGoRoundTheBoundsFromTheTopLeft) {
    auto handles = resize_handle_positions(Bounds{{10, 20}, {110, 60}});
    std::array<Vec2f, 8> expected = {Vec2f{10, 20}, Vec2f{60, 20}, Vec2f{110, 20}, Vec2f{110, 40},
                                     Vec2f{110, 60}, Vec2f{60, 60}, Vec2f{10, 60}, Vec2f{10, 40}};
    EXPECT_EQ(handles, expected);
}

TEST(CanvasHandles, CornerRadiusDiamondKeepsItsMinimumAndMaximumOffset) {
    struct Case {
        Rect rect;
        Vec2f expected;
    };
    // The x offset from the left edge is the radius, held between 10 and an upper limit, while y
    // stays 10 below the top. In the last case the corners sort to 10 and 90, so x is 10 + 30 =
    // 40.
    const Case cases[] = {
        {Rect{{0, 0}, {200, 100}, 4.0f, true}, {10, 10}},    // below the minimum offset of 10
        {Rect{{0, 0}, {50, 100}, 40.0f, true}, {24, 10}},    // 0.48 × 50
        {Rect{{90, 80}, {10, 0}, 30.0f, true}, {40, 10}},    // corners given the other way round
    };
    for (const Case& c : cases) {
        Vec2f at = corner_radius_handle(c.rect);
        EXPECT_FLOAT_EQ(at.x, c.expected.x);
        EXPECT_FLOAT_EQ(at.y, c.expected.y);
    }
}

TEST(CanvasHandles, StarDiamondSitsOnTheInnerRadiusHalfAPointOn) {
    // Half a point is 180 / 5 = 36 degrees, and the ratio 0.5 makes the inner radius 50.
    Polygon star{{0, 0}, 100.0f, 5, 0.5f, 0.0f};
    Vec2f at = star_inner_handle(star);
    EXPECT_NEAR(std::hypot(at.x, at.y), 50.0f, 1e-4f);
    EXPECT_NEAR(std::atan2(at.y, at.x), 36.0f * 3.14159265f / 180.0f, 1e-5f);  // below the x axis on screen
    star.sides = 1;  // counts as a triangle
    at = star_inner_handle(star);
    EXPECT_NEAR(std::atan2(at.y, at.x), 60.0f * 3.14159265f / 180.0f, 1e-5f);
}

TEST(CanvasHandles, GradientHandlesArePositionsWithinTheBounds) {
    GradientFill gradient{opaque(0, 0, 0), opaque(255, 255, 255), {0.0f, 0.5f}, {1.0f, 0.25f}};
    auto [start, end] = gradient_handle_positions(gradient, Bounds{{100, 100}, {300, 200}});
    EXPECT_EQ(start, (Vec2f{100, 150}));
    EXPECT_EQ(end, (Vec2f{300, 125}));
}

TEST(CanvasHandles, PickRadiusIsAScreenDistanceUntilTheZoomFallsBelowATenth) {
    EXPECT_FLOAT_EQ(handle_pick_radius(7.0f, 2.0f), 3.5f);
    // The divisor stops at 0.1, so 8 / 0.1 gives 80, and a NaN zoom uses the same floor.
    EXPECT_FLOAT_EQ(handle_pick_radius(8.0f, 0.05f), 80.0f);
    EXPECT_FLOAT_EQ(handle_pick_radius(9.0f, std::nanf("")), 90.0f);
}
