/*
 * Checks the shadows that apply_live_effects draws on a blank image, mostly against pixels worked
 * out by hand. The tests follow three ways of drawing: rectangles have an exact blur profile,
 * ellipses and polygons are stacked from layers of different sizes, and other shapes use a mask of
 * what they draw. In all three the shape is shifted by a distance along an angle in degrees, with
 * y growing downwards. The object itself is not drawn, so each touched pixel belongs to a shadow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "raster_test_support.h"

using namespace tavorline;
using namespace tavorline::raster_test;

namespace {

const Rgba kShadow{0, 0, 0, 150};

// `alpha` is the opacity passed on for the object, separate from the alpha inside `color`; the
// tests here leave it at 255.
RgbaImage shadow_of(const Obj& object, std::uint32_t w, std::uint32_t h, float distance, float angle, float blur,
                    Rgba color = kShadow, std::uint8_t alpha = 255) {
    RgbaImage image = blank_image(w, h);
    apply_live_effects(image, object, alpha, distance, angle, blur, color);
    return image;
}

// Smallest box holding every touched pixel, as {x0, y0, x1, y1}; all −1 when none.
std::array<int, 4> touched_box(const RgbaImage& image) {
    std::array<int, 4> box{-1, -1, -1, -1};
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            if (pixel(image, x, y).a == 0) continue;
            // −1 means that nothing was found yet, so the first hit must set all four sides; the
            // minimum below would otherwise stay at −1.
            if (box[0] < 0) box = {int(x), int(y), int(x), int(y)};
            box = {std::min(box[0], int(x)), std::min(box[1], int(y)), std::max(box[2], int(x)),
                   std::max(box[3], int(y))};
        }
    }
    return box;
}

}  // namespace

TEST(RectangleShadow, HardShadowIsTheShiftedInclusiveBlock) {
    // The corner radius of 6 does not show in the shadow: the block keeps square corners. Row and
    // column 20 belong to it, which makes 11 × 11 pixels.
    Obj rect = new_object(Rect{{10, 10}, {20, 20}, 6.0f}, std::nullopt, std::nullopt);
    RgbaImage image = shadow_of(rect, 30, 30, 0, 0, 0);
    EXPECT_EQ(coverage(image), picture(30, 30, [](int x, int y) { return x >= 10 && x <= 20 && y >= 10 && y <= 20; }));
    EXPECT_EQ(pixel(image, 15, 15), kShadow);

    struct Offset {
        float distance, angle;
        std::array<int, 4> box;
    };
    // The offset is rounded to whole pixels: 5 at 45° is 3.54 on both axes, so 4, and 10 becomes
    // 14. An angle of 90° moves the shadow down and 180° moves it left.
    for (const Offset& c : {Offset{5, 45, {14, 14, 24, 24}}, Offset{5, 90, {10, 15, 20, 25}},
                            Offset{4, 180, {6, 10, 16, 20}}}) {
        EXPECT_EQ(touched_box(shadow_of(rect, 30, 30, c.distance, c.angle, 0)), c.box) << c.angle;
    }
}

TEST(RectangleShadow, BlurredProfileValues) {
    // σ = 1: kernel radius 3, weights e^(−i²/2); the values follow from the
    // share of the kernel over the rectangle's columns 10…30.
    Obj rect = new_object(Rect{{10, 10}, {30, 30}}, opaque(1, 2, 3), std::nullopt);
    RgbaImage image = shadow_of(rect, 40, 40, 0, 0, 1.0f);
    // The weights sum to 2.506. At column 9 those for 1, 2 and 3 fall on the rectangle: 0.753 /
    // 2.506 = 0.3005, and 150 × 0.3005 rounds to 45. At column 10 the centre weight joins them,
    // the share is 0.6995 and the alpha 105. Row 20 is far from the top and bottom, so only the
    // columns count.
    const std::pair<int, int> expected[] = {{6, 0}, {7, 1}, {8, 9}, {9, 45}, {10, 105}, {20, 150},
                                            {30, 105}, {31, 45}, {33, 1}, {34, 0}};
    for (auto [x, a] : expected) EXPECT_EQ(pixel(image, x, 20).a, a) << "column " << x;
    // Outside the corner the two shares multiply: 150 × 0.3005 × 0.3005 = 13.5, rounded to 14.
    EXPECT_EQ(pixel(image, 9, 9).a, 14);  // both profiles at 0.3005
    EXPECT_EQ(pixel(image, 20, 20), kShadow);
}

TEST(RectangleShadow, BlurIsClampedAndShadowsFarAwayDrawNothing) {
    Obj rect = new_object(Rect{{8, 8}, {20, 14}}, std::nullopt, std::nullopt);
    // σ is capped at max(W, H) / 3 = 10 and negative blur acts as none.
    EXPECT_EQ(shadow_of(rect, 30, 24, 2, 30, 1000).pixels, shadow_of(rect, 30, 24, 2, 30, 10).pixels);
    EXPECT_EQ(shadow_of(rect, 30, 24, 2, 30, -4).pixels, shadow_of(rect, 30, 24, 2, 30, 0).pixels);
    // With blur 3 the shadow stays within ⌈3σ⌉ = 9 pixels of the shifted box.
    std::array<int, 4> box = touched_box(shadow_of(Obj(new_object(Rect{{15, 15}, {20, 20}}, std::nullopt, std::nullopt)),
                                                   40, 40, 0, 0, 3));
    EXPECT_GE(box[0], 6);
    EXPECT_LE(box[2], 29);
    Obj far = new_object(Rect{{100, 100}, {110, 110}}, std::nullopt, std::nullopt);
    EXPECT_EQ(touched_box(shadow_of(far, 40, 40, 0, 0, 3)), (std::array<int, 4>{-1, -1, -1, -1}));
}

TEST(StackedShadow, LayersAlphaAndGrowth) {
    // Unfilled: the object's own colours do not matter.
    Obj ellipse = new_object(Ellipse{{10, 10}, {3, 3}}, std::nullopt, std::nullopt);
    RgbaImage hard = shadow_of(ellipse, 21, 21, 0, 0, 0);
    EXPECT_EQ(coverage(hard), picture(21, 21, [](int x, int y) { return (x - 10) * (x - 10) + (y - 10) * (y - 10) <= 9; }));
    EXPECT_EQ(pixel(hard, 10, 10), (Rgba{0, 0, 0, 167}));  // round(150 / 0.9)

    // Blur 5: five layers at alpha 33 of radius 5.5, 5, 4.5, 4 and 3.5.
    RgbaImage soft = shadow_of(ellipse, 21, 21, 0, 0, 5);
    // The alpha is divided among the layers, 150 / (0.9 × 5) = 33.3, rounded to 33, and all five
    // cover the centre.
    EXPECT_EQ(pixel(soft, 10, 10), blended_times(Rgba{0, 0, 0, 33}, 5));
    // Five pixels from the centre only the radii 5.5 and 5 reach, hence two layers; at six pixels
    // none does.
    EXPECT_EQ(pixel(soft, 15, 10), blended_times(Rgba{0, 0, 0, 33}, 2));
    EXPECT_EQ(pixel(soft, 16, 10).a, 0);

    // Blur 20 stops at six layers.
    RgbaImage wide = shadow_of(ellipse, 40, 40, 0, 0, 20);
    // Six layers share the alpha: 150 / (0.9 × 6) = 27.8, rounded to 28.
    EXPECT_EQ(pixel(wide, 10, 10), blended_times(Rgba{0, 0, 0, 28}, 6));
}

TEST(StackedShadow, PolygonSilhouetteIsShiftedAndOutlined) {
    Obj polygon = new_object(Polygon{{10, 10}, 5.0f, 6, 1.0f, 0.0f}, opaque(255, 0, 0), std::nullopt);
    RgbaImage image = shadow_of(polygon, 30, 30, 6, 0, 0, Rgba{0, 0, 255, 90});
    std::array<int, 4> box = touched_box(image);
    // Layer alpha round(90 / 0.9) = 100; the top vertex (16, 5) is filled
    // once and blended again by both outline segments that meet there.
    EXPECT_EQ(pixel(image, 16, 5), blended_times(Rgba{0, 0, 255, 100}, 3));
    EXPECT_EQ(pixel(image, 16, 10), (Rgba{0, 0, 255, 100}));
    EXPECT_EQ(box[1], 5);
    EXPECT_EQ(box[3], 15);
    // The shadow's centre moved to (16, 10) and the hexagon reaches only 5 × cos 30° = 4.33
    // sideways, so column 10 stays clear.
    EXPECT_EQ(pixel(image, 10, 10).a, 0);
}

TEST(DropShadow, NothingForClearColourMissingBoxOrBadParameters) {
    const Obj objects[] = {new_object(Rect{{2, 2}, {8, 8}}, std::nullopt, std::nullopt),
                           new_object(Ellipse{{5, 5}, {3, 3}}, std::nullopt, std::nullopt),
                           new_object(Line{{1, 1}, {8, 8}}, std::nullopt, opaque(255, 0, 0))};
    for (const Obj& object : objects) {
        EXPECT_EQ(touched_box(shadow_of(object, 12, 12, 1, 45, 2, Rgba{0, 0, 0, 0})), (std::array<int, 4>{-1, -1, -1, -1}));
        // A distance or angle that is not finite gives no usable offset, so the whole shadow is
        // left out.
        EXPECT_EQ(touched_box(shadow_of(object, 12, 12, std::nanf(""), 45, 2)), (std::array<int, 4>{-1, -1, -1, -1}));
        EXPECT_EQ(touched_box(shadow_of(object, 12, 12, 1, INFINITY, 2)), (std::array<int, 4>{-1, -1, -1, -1}));
        // The control: with ordinary parameters each of these objects does cast a shadow, so the
        // blank results above come from the value under test.
        EXPECT_NE(touched_box(shadow_of(object, 12, 12, 1, 45, 2)), (std::array<int, 4>{-1, -1, -1, -1}));
    }
    // An empty path and an empty group have no extent to cast a shadow from, whatever fill and
    // stroke they carry.
    for (Shape boxless : {Shape{Path{}}, Shape{Group{}}}) {
        Obj object = new_object(boxless, opaque(255, 0, 0), opaque(255, 0, 0));
        EXPECT_EQ(touched_box(shadow_of(object, 12, 12, 1, 45, 2)), (std::array<int, 4>{-1, -1, -1, -1}));
    }
}

TEST(MaskShadow, FollowsWhatTheObjectDraws) {
    // Without blur the mask is the object's own pixels, shifted, at the shadow alpha.
    Obj line = new_object(Line{{2, 3}, {12, 3}}, std::nullopt, opaque(255, 0, 0));
    // A distance of 4 at 90° takes the line from row 3 to row 7 and leaves its columns alone.
    RgbaImage image = shadow_of(line, 16, 10, 4, 90, 0);
    EXPECT_EQ(coverage(image), picture(16, 10, [](int x, int y) { return y == 7 && x >= 2 && x <= 12; }));
    EXPECT_EQ(pixel(image, 5, 7), kShadow);

    Obj text = new_object(text_shape({1, 8}, "A", 7.0f), opaque(255, 0, 0), std::nullopt);
    RgbaImage drawn = blank_image(12, 12);
    rasterize_object(drawn, text, 255);
    // The expected picture is the text drawn two columns further right. It is moved back
    // afterwards, because the shadow adds the same shift by itself.
    translate_object(text, 2, 0);
    RgbaImage moved_text = blank_image(12, 12);
    rasterize_object(moved_text, text, 255);
    translate_object(text, -2, 0);
    EXPECT_EQ(coverage(shadow_of(text, 12, 12, 2, 0, 0)), coverage(moved_text));

    // A bitmap casts the shadow of its pixels' alpha.
    Obj bitmap = new_object(Bitmap{{1, 1}, {9, 9, 9, 255, 9, 9, 9, 0}, {2, 1}, {2, 1}}, std::nullopt, std::nullopt);
    // The second pixel has alpha 0 and leaves (2, 1) empty: the mask follows the pixels, not the
    // bitmap's box.
    EXPECT_EQ(coverage(shadow_of(bitmap, 4, 3, 0, 0, 0)), (std::vector<std::string>{"....", ".#..", "...."}));

    // A slice and a symbol instance draw nothing, so they cast nothing.
    for (Shape shape : {Shape{slice_shape({1, 1}, {6, 6})}, Shape{SymbolInstance{3, {0, 0}, {0.1f, 0.1f}}}}) {
        EXPECT_EQ(touched_box(shadow_of(new_object(shape, opaque(1, 1, 1), opaque(1, 1, 1)), 12, 12, 1, 0, 2)),
                  (std::array<int, 4>{-1, -1, -1, -1}));
    }
}

TEST(MaskShadow, GroupIncludesTheChildrensOwnShadows) {
    Obj left = new_object(Path{{{2, 2}, {6, 2}, {6, 6}, {2, 6}}, true, {}}, opaque(255, 0, 0), std::nullopt);
    // A hard shadow four columns to the right: the child's columns 2–5 fall on 6–9, which leaves
    // 10 and 11 free before the right child.
    left.effects.push_back(DropShadow{4, 0, 0, Rgba{0, 0, 0, 255}, true});
    Obj right = new_object(Path{{{12, 2}, {16, 2}, {16, 6}, {12, 6}}, true, {}}, opaque(255, 0, 0), std::nullopt);
    Group group;
    group.children = {left, right};
    // The group's own distance is 0, so the mask stays in place and any columns beyond the
    // children come from the left child's effect.
    RgbaImage image = shadow_of(new_object(group, std::nullopt, std::nullopt), 20, 12, 0, 90, 0);
    // Columns 2–5 and 12–15 are the children, 6–9 the left child's own shadow.
    EXPECT_EQ(coverage(image)[3], "..########..####....");
    EXPECT_EQ(touched_box(image), (std::array<int, 4>{2, 2, 15, 5}));
}

TEST(MaskShadow, BlurredShadowSpreadsAroundTheShiftedShape) {
    Obj square = new_object(Path{{{20, 20}, {60, 20}, {60, 60}, {20, 60}}, true, {}}, opaque(255, 0, 0), std::nullopt);
    for (float blur : {1.5f, 8.0f}) {  // blurred directly, and on a mask shrunk by 4
        // The shifted square covers columns 30–69 and rows 20–59.
        RgbaImage image = shadow_of(square, 120, 100, 10, 0, blur, Rgba{0, 0, 0, 200});
        // Three σ rounded up: 5 pixels for 1.5 and 24 for 8. The checks allow one pixel more.
        const int pad = static_cast<int>(std::ceil(3 * blur));
        std::array<int, 4> box = touched_box(image);
        EXPECT_GE(box[0], 30 - pad - 1) << blur;
        EXPECT_LE(box[2], 69 + pad + 1) << blur;
        EXPECT_GE(box[1], 20 - pad - 1) << blur;
        EXPECT_LE(box[3], 59 + pad + 1) << blur;
        const Rgba middle = pixel(image, 50, 40);
        // The middle is about 20 pixels from each edge, only 2.5σ at blur 8, so it may fall a
        // little short of 200 but must not exceed it.
        EXPECT_GT(middle.a, 180) << blur;
        EXPECT_LE(middle.a, 200) << blur;
        EXPECT_EQ(middle.r, 0);
        // Fading outwards from the edge, alike on both sides.
        EXPECT_GT(middle.a, pixel(image, 70, 40).a) << blur;
        // Column 70 is the first one outside the square and 73 lies three further out.
        EXPECT_GT(pixel(image, 70, 40).a, pixel(image, 73, 40).a) << blur;
        // Columns 31 and 68 both lie one pixel inside their edges, as do rows 21 and 58 below. The
        // 12 levels leave room for small differences between opposite sides.
        EXPECT_NEAR(pixel(image, 31, 40).a, pixel(image, 68, 40).a, 12) << blur;
        EXPECT_NEAR(pixel(image, 50, 21).a, pixel(image, 50, 58).a, 12) << blur;
    }
}
