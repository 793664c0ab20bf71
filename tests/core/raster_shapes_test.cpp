/*
 * Tests for the raster drawing functions, mostly through rasterize_object, with a few direct calls
 * to blend_pixel, draw_pixel_line and apply_live_effects. Nearly every test follows one path:
 * build an object, draw it at a given alpha into a fresh image, then compare either the coverage
 * picture or chosen pixels with expected values. The longer tests carry a slow per-pixel reference
 * of the same rule and demand matching results from the real drawing. Expected colours are
 * straight, while colours handed to an object are stored premultiplied, so the two forms must not
 * be mixed when a case is added. Random shapes come from fixed seeds, and each user of std::rand
 * seeds it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "doc/colors.h"
#include "geometry/triangulate.h"
#include "raster_test_support.h"

using namespace tavorline;
using namespace tavorline::raster_test;

namespace {

const Rgba kRed = opaque(255, 0, 0);

// An all-blank picture of the given size, for shapes that must leave the image untouched.
std::vector<std::string> nothing(std::uint32_t w, std::uint32_t h) {
    return picture(w, h, [](int, int) { return false; });
}

// Both corners are included, so 0,0 to 10,10 stands for 11 × 11 pixels. The corners must already
// be ordered and inside the picture if the whole block is to show.
std::vector<std::string> rect_block(std::uint32_t w, std::uint32_t h, int x0, int y0, int x1, int y1) {
    return picture(w, h, [=](int x, int y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; });
}

}  // namespace

TEST(BlendPixel, SourceOverExamples) {
    struct Case {
        Rgba dst, src, expected;
    };
    // In the third case the result alpha is 128 + 128 · 127 / 255, about 191.75, so 192. White
    // keeps a weight of 63.75 out of 191.75, which gives 255 · 0.3325, or 85. This shows that
    // colours are divided by the result alpha and not left premultiplied.
    const Case cases[] = {
        {{0, 0, 255, 255}, {255, 0, 0, 128}, {128, 0, 127, 255}},
        {{0, 0, 0, 0}, {255, 0, 0, 128}, {255, 0, 0, 128}},
        {{255, 255, 255, 128}, {0, 0, 0, 128}, {85, 85, 85, 192}},
        {{10, 20, 30, 200}, {1, 2, 3, 255}, {1, 2, 3, 255}},   // opaque source replaces
        {{12, 34, 56, 0}, {200, 100, 50, 0}, {12, 34, 56, 0}},  // clear source keeps dst, colour too
    };
    for (const Case& c : cases) {
        EXPECT_EQ(blend_pixel(c.dst, c.src), c.expected)
            << int(c.src.r) << "," << int(c.src.a) << " over " << int(c.dst.r) << "," << int(c.dst.a);
    }
}

// Corners are rounded to whole pixels and then ordered, and both end pixels are drawn. In the last
// case -0.4 and 0.4 go to 0, while 9.5 and 10.49 both go to 10, so every variant covers the same
// 11 × 11 block.
TEST(RasterizeRect, InclusiveBlockWhateverCornersRadiusOrFilledFlag) {
    for (Rect rect : {Rect{{0, 0}, {10, 10}}, Rect{{10, 10}, {0, 0}}, Rect{{0, 0}, {10, 10}, 5.0f, false},
                      Rect{{-0.4f, 0.4f}, {9.5f, 10.49f}}}) {
        RgbaImage image = blank_image(20, 20);
        rasterize_object(image, filled(rect, kRed), 255);
        EXPECT_EQ(coverage(image), rect_block(20, 20, 0, 0, 10, 10));
        // The far corner is checked on its own because it is the first pixel lost if the end were
        // treated as exclusive.
        EXPECT_EQ(pixel(image, 10, 10), kRed);
    }
}

TEST(RasterizeRect, ClippedToTheImage) {
    RgbaImage image = blank_image(8, 6);
    // The left side lies 100 pixels outside and the far corner at 1e9, so only columns 0 to 7 of
    // rows 3 to 5 remain. The loops must be bounded by the image and not by the shape.
    rasterize_object(image, filled(Rect{{-100, 3}, {1e9f, 1e9f}}, kRed), 255);
    EXPECT_EQ(coverage(image), rect_block(8, 6, 0, 3, 7, 5));
}

TEST(RasterizeShapes, StrokeOnlyRectAndEllipseDrawNothing) {
    for (Shape shape : {Shape{Rect{{1, 1}, {6, 6}}}, Shape{Ellipse{{4, 4}, {3, 3}}}}) {
        RgbaImage image = blank_image(10, 10);
        // The second argument is the fill and the third the stroke. Only the stroke is set here,
        // and for these two shapes it has no effect, unlike for lines, paths and polygons below.
        rasterize_object(image, new_object(shape, std::nullopt, kRed), 255);
        EXPECT_EQ(coverage(image), nothing(10, 10));
    }
}

// A stored colour is premultiplied: each kind draws it as the canvas does,
// its straight channels at its own alpha times the object's.
TEST(RasterizeShapes, TranslucentColoursDrawStraightAtTheirAlphaTimesTheObjects) {
    const Rgba pink = premultiplied(255, 102, 204, 128);  // #FF66CC at 50 %: stored as (128, 51, 102)
    // Storing at alpha 128 loses precision: 204 becomes 102, and 102 · 255 / 128 is 203.2, so blue
    // comes back as 203 and not 204. Green happens to survive, as 51 · 255 / 128 is 101.6, which
    // rounds to 102.
    const Rgba straight_pink{255, 102, 203, 128};         // what the canvas draws of it
    // Takes the object by value, so the caller's object is unchanged and the result can be used
    // directly in the case table.
    auto with_stroke = [](Obj object, Rgba stroke) {
        object.stroke = stroke;
        return object;
    };
    struct Case {
        const char* what;
        Obj object;
        std::uint8_t alpha;
        Vec2f probe;
        Rgba expected;
    };
    // Images start clear, so a single hit leaves exactly the drawn colour in the pixel. In the
    // half-opaque case the alphas multiply: 128 · 128 / 255 is 64.25, so 64, with the colour
    // channels unchanged. Outline and stroke probes lie between the end points, because a pixel
    // hit twice would show a higher alpha.
    const Case cases[] = {
        {"rect fill", filled(Rect{{0, 0}, {7, 7}}, pink), 255, {3, 3}, straight_pink},
        {"rect fill in a half-opaque object", filled(Rect{{0, 0}, {7, 7}}, pink), 128, {3, 3}, {255, 102, 203, 64}},
        {"opaque fill takes the object's alpha", filled(Rect{{0, 0}, {7, 7}}, opaque(10, 20, 30)), 100, {3, 3},
         {10, 20, 30, 100}},
        {"ellipse fill", filled(Ellipse{{4, 4}, {3, 3}}, pink), 255, {4, 4}, straight_pink},
        {"polygon outline", with_stroke(new_object(Polygon{{4, 4}, 3, 4, 1, 0}, std::nullopt, std::nullopt), pink), 255,
         {5, 2}, straight_pink},
        {"open path stroke", new_object(Path{{{0, 2}, {7, 2}}, false, {}}, std::nullopt, pink), 255, {5, 2},
         straight_pink},
        {"line stroke", new_object(Line{{0, 5}, {7, 5}}, std::nullopt, pink), 255, {3, 5}, straight_pink},
        {"text fill", filled(text_shape({0, 7}, "-", 7.0f), pink), 255, {1, 3}, straight_pink},
        {"clear fill", filled(Rect{{0, 0}, {7, 7}}, Rgba{0, 0, 0, 0}), 255, {3, 3}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RgbaImage image = blank_image(8, 8);
        rasterize_object(image, c.object, c.alpha);
        const auto x = static_cast<std::uint32_t>(c.probe.x), y = static_cast<std::uint32_t>(c.probe.y);
        // The case name is printed on failure, as several cases share the same probe and expected
        // colour.
        EXPECT_EQ(pixel(image, x, y), c.expected) << c.what;
    }

    // Over white the pink shows light, not dark.
    RgbaImage white = blank_image(2, 2);
    std::fill(white.pixels.begin(), white.pixels.end(), 255);
    rasterize_object(white, filled(Rect{{0, 0}, {1, 1}}, pink), 255);
    // At alpha 128, green is (102 · 128 + 255 · 127) / 255, or 178, and blue is (203 · 128 + 255 ·
    // 127) / 255, or 229. Blending the stored premultiplied channels as if they were straight
    // would give darker values.
    EXPECT_EQ(pixel(white, 1, 1), opaque(255, 178, 229));
}

TEST(RasterizeEllipse, IntegerCentreTest) {
    RgbaImage tiny = blank_image(5, 5);
    // The centre 2.2, 1.8 rounds to pixel 2,2. Radii lose their sign and are raised to at least 1,
    // so 0.3 and -0.3 both become 1 and the smallest ellipse is a plus of five pixels.
    rasterize_object(tiny, filled(Ellipse{{2.2f, 1.8f}, {0.3f, -0.3f}}, kRed), 255);
    EXPECT_EQ(coverage(tiny), (std::vector<std::string>{".....", "..#..", ".###.", "..#..", "....."}));

    RgbaImage image = blank_image(12, 9);
    rasterize_object(image, filled(Ellipse{{5.4f, 4.0f}, {4.5f, 3.0f}}, kRed), 255);
    // The centre is rounded, 5.4 to 5, but the radii keep their fractions. Pixels are tested by
    // their whole coordinates and not by their centres at + 0.5, unlike the polygon and path
    // fills.
    EXPECT_EQ(coverage(image), picture(12, 9, [](int x, int y) {
                  float u = (x - 5) / 4.5f, v = (y - 4) / 3.0f;
                  return u * u + v * v <= 1.0f;
              }));
}

// Each row is filled as one run found with the per-pixel test at its ends:
// the same pixels as testing every pixel, clipped or not, opaque or blended.
TEST(RasterizeEllipse, RowRunsMatchThePerPixelTest) {
    struct Case {
        Ellipse shape;
        Rgba fill;
        std::uint8_t alpha;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The cases cover a fractional radius, one below 1, ellipses crossing the image's sides,
    // negative radii, and radii or centres that are huge, infinite or not a number. With an
    // infinite horizontal radius u is 0 for every column, so the result is full rows 9 to 13
    // around row 11.
    const Case cases[] = {
        {Ellipse{{15.4f, 11.0f}, {9.5f, 6.25f}}, kRed, 255},
        {Ellipse{{15.0f, 11.0f}, {0.4f, 7.0f}}, kRed, 255},
        {Ellipse{{-3.0f, 4.6f}, {12.0f, 30.0f}}, premultiplied(20, 200, 90, 128), 255},
        {Ellipse{{33.5f, 25.5f}, {8.0f, 8.0f}}, kRed, 77},
        {Ellipse{{15.0f, 11.0f}, {-6.6f, -4.4f}}, kRed, 200},
        {Ellipse{{15.0f, 11.0f}, {1e9f, 3.0f}}, kRed, 255},
        {Ellipse{{15.0f, 11.0f}, {inf, 2.0f}}, kRed, 255},
        {Ellipse{{15.0f, 11.0f}, {nan, 5.0f}}, kRed, 255},
        {Ellipse{{nan, 11.0f}, {5.0f, 5.0f}}, kRed, 255},
    };
    // The background varies in colour and alpha from pixel to pixel, so a pixel blended twice,
    // missed or read from the wrong place changes the bytes. The same pattern is built for the
    // drawn and the expected image.
    auto patterned = [] {
        RgbaImage image = blank_image(34, 26);
        for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 37);
        return image;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shape.center.x << "," << c.shape.center.y << " r " << c.shape.radius.x
                                        << "," << c.shape.radius.y);
        RgbaImage drawn = patterned();
        rasterize_object(drawn, filled(c.shape, c.fill), c.alpha);

        RgbaImage expected = patterned();
        // A centre that is not a number rounds to 0, as every coordinate does.
        auto whole = [](float v) { return std::isnan(v) ? std::int64_t{0} : std::int64_t{std::lround(v)}; };
        const std::int64_t cx = whole(c.shape.center.x), cy = whole(c.shape.center.y);
        // std::max returns its first argument when the comparison is false, so a radius that is
        // not a number stays that way instead of turning into 1. The tests below then reject every
        // pixel, and nothing is expected to be drawn.
        const float rx = std::max(std::fabs(c.shape.radius.x), 1.0f), ry = std::max(std::fabs(c.shape.radius.y), 1.0f);
        const Rgba straight = unpremultiplied(c.fill);
        // Adding 127 before the division rounds to nearest: a fill alpha of 128 at object alpha
        // 255 gives 32767 / 255, so 128.
        const auto alpha = static_cast<std::uint8_t>((straight.a * c.alpha + 127) / 255);
        const Rgba color{straight.r, straight.g, straight.b, alpha};
        for (std::int64_t y = 0; y < expected.height; ++y) {
            for (std::int64_t x = 0; x < expected.width; ++x) {
                // Limits whole offsets to the radius, so a radius of 9.5 lets offsets up to 9
                // through. A radius that is not a number passes this check, because both
                // comparisons are false, and is caught by the next one.
                if (std::fabs(static_cast<float>(x - cx)) > std::floor(rx) ||
                    std::fabs(static_cast<float>(y - cy)) > std::floor(ry)) {
                    continue;
                }
                const float u = static_cast<float>(x - cx) / rx, v = static_cast<float>(y - cy) / ry;
                // Written as a negated "inside" test so that a value that is not a number counts
                // as outside. Turning it into "> 1.0f" would fill the image for such radii.
                if (!(u * u + v * v <= 1.0f)) continue;
                std::uint8_t* p = expected.pixels.data() + (static_cast<std::size_t>(y) * expected.width + x) * 4;
                const Rgba out = blend_pixel(Rgba{p[0], p[1], p[2], p[3]}, color);
                p[0] = out.r, p[1] = out.g, p[2] = out.b, p[3] = out.a;
            }
        }
        // All bytes are compared, so pixels outside the ellipse must keep the background pattern
        // too.
        EXPECT_EQ(drawn.pixels, expected.pixels);
    }
}

TEST(RasterizeLine, OnePixelStepsAndRepeatedPixels) {
    RgbaImage image = blank_image(7, 5);
    // The end 5.4 rounds to 5, giving 4 columns and 2 rows in 4 steps. The row offsets i · 2 / 4
    // are 0, 0, 1, 1, 2 when truncated, which gives two pixels on row 1, two on row 2 and one on
    // row 3.
    rasterize_object(image, new_object(Line{{1, 1}, {5.4f, 3}}, std::nullopt, kRed), 255);
    EXPECT_EQ(coverage(image), (std::vector<std::string>{".......", ".##....", "...##..", ".....#.", "......."}));

    // A line takes the fill when it has no stroke, and nothing without colours.
    image = blank_image(3, 3);
    rasterize_object(image, filled(Line{{0, 1}, {2, 1}}, kRed), 255);
    EXPECT_EQ(coverage(image), (std::vector<std::string>{"...", "###", "..."}));
    image = blank_image(3, 3);
    rasterize_object(image, new_object(Line{{0, 1}, {2, 1}}, std::nullopt, std::nullopt), 255);
    EXPECT_EQ(coverage(image), (std::vector<std::string>{"...", "...", "..."}));

    // A zero-length line blends its one pixel twice.
    image = blank_image(3, 3);
    rasterize_object(image, new_object(Line{{1, 1}, {1, 1}}, std::nullopt, kRed), 128);
    EXPECT_EQ(pixel(image, 1, 1), blended_times(Rgba{255, 0, 0, 128}, 2));
    // The step count is at least 1 and both ends are drawn, so the pixel is hit at step 0 and at
    // step 1. The alpha becomes 128 + 128 · 127 / 255, or 192.
    EXPECT_EQ(pixel(image, 1, 1).a, 192);
}

TEST(RasterizeLine, FarEndsDrawOnlyTheVisibleSteps) {
    RgbaImage image = blank_image(6, 4);
    // The ends lie beyond the range of a 32-bit integer, and walking every step between them would
    // take billions of turns. Only the six steps inside the image may leave a mark.
    rasterize_object(image, new_object(Line{{-3e9f, 2}, {3e9f, 2}}, std::nullopt, kRed), 255);
    EXPECT_EQ(coverage(image), rect_block(6, 4, 0, 2, 5, 2));
    image = blank_image(6, 4);
    // Steep: x advances one column per 1e9 rows, so only column 0 (rows 0–3) is hit.
    draw_pixel_line(image, 0, -5, 2, 2'000'000'000, kRed);
    EXPECT_EQ(coverage(image), rect_block(6, 4, 0, 0, 0, 3));
}

TEST(RasterizePolygon, FillsPixelCentresInsideThenOutline) {
    // A diamond whose vertices keep every pixel centre clear of its edges.
    Polygon diamond{{10.1f, 10.3f}, 5.0f, 4, 1.0f, 0.0f};
    RgbaImage image = blank_image(21, 21);
    rasterize_object(image, filled(diamond, kRed), 255);
    EXPECT_EQ(coverage(image), picture(21, 21, [](int x, int y) {
                  return std::fabs(x + 0.5f - 10.1f) + std::fabs(y + 0.5f - 10.3f) < 5.0f;
              }));

    const Rgba blue = opaque(0, 0, 255);
    image = blank_image(21, 21);
    rasterize_object(image, new_object(diamond, kRed, blue), 255);
    EXPECT_EQ(pixel(image, 10, 10), kRed);
    // The first four are the rounded vertices, for example 10.1, 5.3 at pixel 10,5. The last one,
    // 12,7, is two steps along the edge from the top vertex to the right one.
    for (auto [x, y] : {std::pair{10, 5}, {15, 10}, {10, 15}, {5, 10}, {12, 7}}) {
        EXPECT_EQ(pixel(image, x, y), blue) << x << "," << y;  // outline over the fill
    }

    image = blank_image(21, 21);
    rasterize_object(image, new_object(diamond, std::nullopt, blue), 255);
    // Without a fill the inside stays clear, so the outline is not filled in as a side effect.
    EXPECT_EQ(pixel(image, 10, 10).a, 0);
    EXPECT_EQ(pixel(image, 10, 5), blue);
}

TEST(RasterizePath, ClosedSquareOpenPathAndBowTie) {
    Path square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {}};
    RgbaImage image = blank_image(14, 14);
    rasterize_object(image, filled(square, kRed), 255);
    // The fill covers pixels whose centre is inside, so a side from 0 to 10 gives pixels 0 to 9. A
    // rectangle with the same corners would cover 0 to 10.
    EXPECT_EQ(coverage(image), rect_block(14, 14, 0, 0, 9, 9));

    square.closed = false;
    image = blank_image(14, 14);
    // The same points are not filled once the path is open, as an open path has no inside.
    rasterize_object(image, filled(square, kRed), 255);
    EXPECT_EQ(coverage(image), nothing(14, 14));

    // An open path's stroke has no closing segment; a closed one has.
    image = blank_image(14, 14);
    rasterize_object(image, new_object(square, std::nullopt, kRed), 255);
    // Pixel 0,5 lies on the left side, which only the closing segment from 0,10 back to 0,0 would
    // draw.
    EXPECT_EQ(pixel(image, 0, 5).a, 0);
    square.closed = true;
    image = blank_image(14, 14);
    rasterize_object(image, new_object(square, std::nullopt, kRed), 255);
    EXPECT_EQ(pixel(image, 0, 5), kRed);

    // A self-intersecting ring is not filled, but its outline is drawn.
    Path bow_tie{{{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true, {}};
    image = blank_image(14, 14);
    rasterize_object(image, new_object(bow_tie, kRed, opaque(0, 0, 255)), 255);
    // Pixel 9,5 is inside the right-hand lobe, where a fill would show. The other two probes lie
    // on the crossing of the diagonals and on the right side, which belong to the outline.
    EXPECT_EQ(pixel(image, 9, 5).a, 0);
    EXPECT_EQ(pixel(image, 5, 5), opaque(0, 0, 255));
    EXPECT_EQ(pixel(image, 10, 5), opaque(0, 0, 255));
}

TEST(RasterizeText, PixelFontCellsAndAdvance) {
    // The y of a text is the line just below its glyphs: at 9 with size 7 they take rows 2 to 8.
    // Cells are 5 × 7 pixels with an advance of 6, so the second letter starts at column 8.
    // Lower-case letters are drawn with the capital shapes.
    Obj text = filled(text_shape({2, 9}, "ab", 7.0f), kRed);
    RgbaImage image = blank_image(14, 10);
    rasterize_object(image, text, 255);
    const std::vector<std::string> ab{
        "..............",
        "..............",
        "...###..####..",
        "..#...#.#...#.",
        "..#...#.#...#.",
        "..#####.####..",
        "..#...#.#...#.",
        "..#...#.#...#.",
        "..#...#.####..",
        "..............",
    };
    EXPECT_EQ(coverage(image), ab);

    // Below 7 the scale stays 1.
    std::get<Text>(text.kind).size = 3.0f;
    image = blank_image(14, 10);
    rasterize_object(image, text, 255);
    EXPECT_EQ(coverage(image), ab);

    // At 14 every font pixel is 2 × 2 and the advance is 12.
    text = filled(text_shape({0, 14}, "ab", 14.0f), kRed);
    RgbaImage big = blank_image(24, 14);
    rasterize_object(big, text, 255);
    // Each image pixel is halved to find its font pixel, then shifted by 2,2 because the small
    // picture has the text at column 2, row 2.
    EXPECT_EQ(coverage(big), picture(24, 14, [&](int x, int y) { return ab[y / 2 + 2][x / 2 + 2] == '#'; }));
}

TEST(RasterizeText, BoxGlyphsFractionalScaleAndFillOnly) {
    // A line feed and a character outside the font are drawn as boxes on the same line.
    RgbaImage image = blank_image(18, 8);
    // The two bytes after the line feed are one UTF-8 character, so they give one box and not two.
    // The dash therefore starts at column 12, the third cell.
    rasterize_object(image, filled(text_shape({0, 7}, "\n\xC3\xA9-", 7.0f), kRed), 255);
    EXPECT_EQ(coverage(image), (std::vector<std::string>{
                                   "#####.#####.......",
                                   "#...#.#...#.......",
                                   "#...#.#...#.......",
                                   "#...#.#...#.#####.",
                                   "#...#.#...#.......",
                                   "#...#.#...#.......",
                                   "#####.#####.......",
                                   "..................",
                               }));

    // Scale 1.5: neighbouring cells share an edge pixel, which is blended twice.
    image = blank_image(12, 12);
    // At this scale the first two font pixels span columns 0 to 1.5 and 1.5 to 3, so column 1
    // belongs to both. One hit leaves alpha 128, two leave 192.
    rasterize_object(image, filled(text_shape({0, 11}, "-", 10.5f), kRed), 128);
    EXPECT_EQ(pixel(image, 0, 4).a, 128);
    EXPECT_EQ(pixel(image, 1, 4).a, 192);
    EXPECT_EQ(pixel(image, 2, 4).a, 128);
    EXPECT_EQ(pixel(image, 1, 5).a, 192);

    // A gradient without a fill draws no text.
    Obj gradient_only = new_object(text_shape({0, 7}, "A", 7.0f), std::nullopt, kRed);
    gradient_only.gradient = GradientFill{kRed, kRed, {0, 0}, {1, 0}};
    image = blank_image(8, 8);
    rasterize_object(image, gradient_only, 255);
    EXPECT_EQ(coverage(image), nothing(8, 8));
}

TEST(RasterizeGradient, VerticalRowsAndShortSpans) {
    // Both corners are included, so the block has 5 rows but the span is 4. Row y takes y / 4 of
    // the way, and row 1 is a quarter of 200, 100, 40, or 50, 25, 10.
    Obj shape = new_object(Gradient{{0, 0}, {2, 4}, opaque(0, 0, 0), opaque(200, 100, 40), true}, std::nullopt,
                           std::nullopt);
    RgbaImage image = blank_image(4, 6);
    rasterize_object(image, shape, 255);
    EXPECT_EQ(coverage(image), rect_block(4, 6, 0, 0, 2, 4));
    const Rgba rows[] = {{0, 0, 0, 255}, {50, 25, 10, 255}, {100, 50, 20, 255}, {150, 75, 30, 255},
                         {200, 100, 40, 255}};
    for (std::uint32_t y = 0; y < 5; ++y) EXPECT_EQ(pixel(image, 1, y), rows[y]) << y;

    // A span of 1 divides by 1: its second row is already the end colour.
    std::get<Gradient>(shape.kind) = Gradient{{0, 2}, {1, 3}, opaque(0, 0, 0), opaque(200, 100, 40), false};
    image = blank_image(4, 6);
    rasterize_object(image, shape, 255);
    EXPECT_EQ(pixel(image, 0, 2), opaque(0, 0, 0));
    EXPECT_EQ(pixel(image, 0, 3), opaque(200, 100, 40));

    // Translucent ends mix premultiplied, as the canvas mixes them, and draw
    // straight at the mixed alpha times the object's: opaque red into clear
    // gives red at half alpha in the middle, not a darkened red.
    std::get<Gradient>(shape.kind) = Gradient{{0, 0}, {0, 4}, opaque(255, 0, 0), Rgba{0, 0, 0, 0}, false};
    image = blank_image(1, 5);
    rasterize_object(image, shape, 255);
    // Halfway, the premultiplied mix is 127.5 of red at alpha 127.5. Dividing the alpha back out
    // restores the full red 255, with the alpha rounded to 128.
    EXPECT_EQ(pixel(image, 0, 2), (Rgba{255, 0, 0, 128}));
    EXPECT_EQ(pixel(image, 0, 4), (Rgba{0, 0, 0, 0}));
    image = blank_image(1, 5);
    rasterize_object(image, shape, 128);
    EXPECT_EQ(pixel(image, 0, 0), (Rgba{255, 0, 0, 128}));
    // The mixed alpha of about 128 is scaled by the object's 128, and 128 · 128 / 255 gives 64.
    // Red stays at 255 because only the alpha is scaled.
    EXPECT_EQ(pixel(image, 0, 2), (Rgba{255, 0, 0, 64}));
}

TEST(RasterizeFill, ObjectGradientAlongTheBox) {
    Obj rect = new_object(Rect{{0, 0}, {10, 2}}, kRed, std::nullopt);
    // The gradient wins over the red fill. Its end points are fractions of the object's box, so 0
    // to 1 runs from column 0 to column 10, and column x gets 250 · x / 10 red and 100 · x / 10
    // blue.
    rect.gradient = GradientFill{opaque(0, 0, 0), opaque(250, 0, 100), {0, 0}, {1, 0}};
    RgbaImage image = blank_image(11, 3);
    rasterize_object(image, rect, 255);
    for (std::uint32_t x = 0; x <= 10; ++x) {
        for (std::uint32_t y = 0; y <= 2; ++y) {
            EXPECT_EQ(pixel(image, x, y), (Rgba{static_cast<std::uint8_t>(25 * x), 0,
                                                static_cast<std::uint8_t>(10 * x), 255}));
        }
    }
    // Coinciding ends give the middle colour everywhere.
    rect.gradient->end_pos = rect.gradient->start_pos;
    image = blank_image(11, 3);
    rasterize_object(image, rect, 255);
    EXPECT_EQ(pixel(image, 0, 0), (Rgba{125, 0, 50, 255}));
    EXPECT_EQ(pixel(image, 10, 2), (Rgba{125, 0, 50, 255}));

    // A translucent stop draws straight at its alpha: #FF66CC at 50 % at the
    // start, opaque blue at the end.
    rect.gradient = GradientFill{premultiplied(255, 102, 204, 128), opaque(0, 0, 255), {0, 0}, {1, 0}};
    image = blank_image(11, 3);
    rasterize_object(image, rect, 255);
    EXPECT_EQ(pixel(image, 0, 1), (Rgba{255, 102, 203, 128}));
    EXPECT_EQ(pixel(image, 10, 1), opaque(0, 0, 255));
}

TEST(RasterizeBitmap, CopiesScalesAlphaAndResamples) {
    // Four RGBA pixels in row order: red and green above, blue and a grey with alpha 100 below.
    // The channels are straight, as the grey keeps its 9s when its alpha is scaled.
    const std::vector<std::uint8_t> pixels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 100};
    Obj bitmap = new_object(Bitmap{{3, 1}, pixels, {2, 2}, {2, 2}}, std::nullopt, std::nullopt);
    RgbaImage image = blank_image(6, 4);
    rasterize_object(image, bitmap, 128);
    EXPECT_EQ(coverage(image), rect_block(6, 4, 3, 1, 4, 2));
    EXPECT_EQ(pixel(image, 3, 1), (Rgba{255, 0, 0, 128}));
    EXPECT_EQ(pixel(image, 4, 2), (Rgba{9, 9, 9, 50}));  // 100 × 128 / 255, truncated

    // Shown at 4 × 4 it is resampled: corners keep their colour, the middle mixes.
    std::get<Bitmap>(bitmap.kind).size = {4, 4};
    image = blank_image(8, 6);
    rasterize_object(image, bitmap, 255);
    EXPECT_EQ(coverage(image), rect_block(8, 6, 3, 1, 6, 4));
    EXPECT_EQ(pixel(image, 3, 1), opaque(255, 0, 0));
    EXPECT_EQ(pixel(image, 6, 1), opaque(0, 255, 0));
    // Column 4 lies between the red and green corners of the top row, so it must hold some of
    // both. The exact mix is left open, so the test does not fix the filter's weights.
    const Rgba mixed = pixel(image, 4, 1);
    EXPECT_GT(mixed.r, 0);
    EXPECT_GT(mixed.g, 0);

    // Too few bytes for its grid: nothing.
    std::get<Bitmap>(bitmap.kind).pixels.write().resize(12);
    image = blank_image(8, 6);
    rasterize_object(image, bitmap, 255);
    EXPECT_EQ(coverage(image), nothing(8, 6));
}

TEST(RasterizeBitmap, HugeDisplaySizeResamplesOnlyTheVisiblePart) {
    const std::vector<std::uint8_t> pixels{10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255};
    // The whole picture would have 1e18 pixels at this size, far too many to build before
    // clipping. All four source pixels are equal, so the expected colour is the same whichever
    // part lands in the image.
    Obj bitmap = new_object(Bitmap{{-5e8f, -5e8f}, pixels, {1e9f, 1e9f}, {2, 2}}, std::nullopt, std::nullopt);
    RgbaImage image = blank_image(16, 16);
    rasterize_object(image, bitmap, 255);
    for (std::uint32_t y = 0; y < 16; ++y) {
        for (std::uint32_t x = 0; x < 16; ++x) ASSERT_EQ(pixel(image, x, y), opaque(10, 20, 30));
    }
    // Not a number anywhere draws nothing rather than failing.
    std::get<Bitmap>(bitmap.kind).at = {std::nanf(""), 1e30f};
    image = blank_image(16, 16);
    rasterize_object(image, bitmap, 255);
    EXPECT_EQ(pixel(image, 0, 0).a, 0);
}

TEST(RasterizeGroup, ChildrenWithTheirShadowsWhateverVisibilityOrOpacity) {
    // The child is hidden and nearly transparent, yet it is expected at full strength: its own
    // visible and opacity values are not applied when the group is drawn.
    Obj child = filled(Rect{{2, 2}, {4, 4}}, kRed);
    child.visible = false;
    child.opacity = 0.1f;
    child.effects.push_back(DropShadow{2, 0, 0, Rgba{0, 0, 0, 150}, true});
    child.effects.push_back(DropShadow{0, 90, 0, Rgba{0, 0, 0, 150}, false});
    Group group;
    group.children.push_back(child);
    RgbaImage image = blank_image(8, 8);
    rasterize_object(image, new_object(group, std::nullopt, std::nullopt), 255);
    // The child covers columns 2 to 4, and its first shadow is the same block moved 2 to the
    // right, columns 4 to 6. Columns 5 and 6 show the shadow alone, with its alpha of 150 not
    // reduced by the child's opacity.
    EXPECT_EQ(coverage(image), rect_block(8, 8, 2, 2, 6, 4));
    EXPECT_EQ(pixel(image, 3, 3), kRed);
    EXPECT_EQ(pixel(image, 6, 3), (Rgba{0, 0, 0, 150}));
}

TEST(RasterizeShapes, SliceAndSymbolDrawNothing) {
    for (Shape shape : {Shape{slice_shape({0, 0}, {5, 5})}, Shape{SymbolInstance{1, {0, 0}, {1, 1}}}}) {
        RgbaImage image = blank_image(6, 6);
        // Both a fill and a stroke are given, so the blank result comes from the kind of shape and
        // not from missing colours.
        rasterize_object(image, new_object(shape, kRed, kRed), 255);
        EXPECT_EQ(coverage(image), nothing(6, 6));
    }
}

TEST(RasterizeShapes, ExtremeCoordinatesNeitherCrashNorTouchOutside) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Values that cannot be converted to an integer directly, and counts that are too large to
    // walk blindly, such as 0xFFFFFFFF polygon sides or 100,000 letters. A new kind of shape with
    // coordinates or counts belongs in this list too.
    const Shape shapes[] = {
        Rect{{-inf, nan}, {inf, 1e30f}},
        Ellipse{{nan, 3}, {inf, 2}},
        Ellipse{{1e30f, -1e30f}, {1e30f, 1e30f}},
        Line{{nan, -inf}, {1e30f, 3}},
        Polygon{{5, 5}, 1e30f, 0xFFFFFFFFu, 0.5f, nan},
        Path{{{-1e30f, 0}, {1e30f, 1}, {0, 1e30f}}, true, {}},
        text_shape({-1e30f, 1e30f}, "HUGE", 1e30f),
        text_shape({0, 8}, std::string(100000, 'W'), nan),
        Gradient{{nan, -inf}, {inf, inf}, kRed, kRed, false},
    };
    for (const Shape& shape : shapes) {
        RgbaImage image = blank_image(9, 7);
        Obj object = new_object(shape, kRed, kRed);
        rasterize_object(image, object, 200);
        apply_live_effects(image, object, 200, 3, 45, 4, Rgba{0, 0, 0, 200});
        // No particular picture is expected for such input. The calls have to return, and the
        // buffer must keep its size of 9 · 7 · 4 bytes.
        EXPECT_EQ(image.pixels.size(), 9u * 7u * 4u);
    }
    // An image whose buffer does not match its size is left alone.
    RgbaImage broken{100, 100, std::vector<std::uint8_t>(16, 0)};
    rasterize_object(broken, filled(Rect{{0, 0}, {50, 50}}, kRed), 255);
    EXPECT_EQ(broken.pixels, std::vector<std::uint8_t>(16, 0));
}

// A ring of 400,000 points (a dense star, which the ear clipper may leave to
// the fallback within its work bound) is filled by the even-odd rule.
TEST(RasterizePath, LongRingsAreFilled) {
    Path star;
    star.closed = true;
    const std::size_t n = 400000;
    for (std::size_t i = 0; i < n; ++i) {
        double angle = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        // Radii alternate between 20 and 24, so everything closer than about 20 to the centre is
        // inside and everything beyond 24 is outside. The probe 25,6 has its centre about 18.5
        // away, and 49,25 has it 24.5 away.
        double radius = i % 2 ? 20.0 : 24.0;
        star.points.push_back({static_cast<float>(25.0 + radius * std::cos(angle)),
                               static_cast<float>(25.0 + radius * std::sin(angle))});
    }
    RgbaImage image = blank_image(50, 50);
    rasterize_object(image, filled(star, kRed), 255);
    EXPECT_EQ(pixel(image, 25, 25), kRed);
    EXPECT_EQ(pixel(image, 25, 6), kRed);
    EXPECT_EQ(pixel(image, 0, 0).a, 0);
    EXPECT_EQ(pixel(image, 49, 25).a, 0);
}

// The fill is the even-odd rule over each row's sorted edge crossings, a run
// from each odd crossing to the next; the rings here are simple (only those
// are filled), dense ones among them, and some reach past the image, cross
// columns where the row's bit words meet, span more than one band of rows, or
// cover only a few rows and words far from the image's first ones.
TEST(RasterizePath, FillMatchesRunsBetweenSortedCrossings) {
    // Slow reference for the fill: it collects every edge crossing of a row, sorts them and paints
    // between pairs. It must keep the same sampling and rounding as the real fill, or pixels on
    // the edges will differ.
    auto expected_fill = [](std::uint32_t width, std::uint32_t height, const std::vector<Vec2f>& ring) {
        RgbaImage image = blank_image(width, height);
        std::vector<float> crossings;
        for (std::uint32_t y = 0; y < height; ++y) {
            const float sy = static_cast<float>(y) + 0.5f;
            crossings.clear();
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const Vec2f a = ring[i], b = ring[(i + 1) % ring.size()];
                // One end is included and the other is not, so a vertex exactly on the sampled row
                // is not counted twice, and a horizontal edge is never counted. It also keeps b.y
                // - a.y from being zero in the division below.
                if ((a.y <= sy && b.y > sy) || (a.y > sy && b.y <= sy)) {
                    crossings.push_back(a.x + (b.x - a.x) * (sy - a.y) / (b.y - a.y));
                }
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
                // A pixel belongs to the run when its centre does, with the left end included and
                // the right end not. For the half-pixel square, 1.5 gives column 1 and 6.5 gives
                // an end of 6, so columns 1 to 5 are filled.
                const double first = std::max(std::ceil(crossings[k] - 0.5f), 0.0f);
                const double end = std::min<double>(std::ceil(crossings[k + 1] - 0.5f), width);
                for (double x = first; x < end; ++x) {
                    std::uint8_t* p = image.pixels.data() + (std::size_t{y} * width + static_cast<std::size_t>(x)) * 4;
                    p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
                }
            }
        }
        return image;
    };
    // The angle grows steadily and only the radius is random, so the ring goes round its centre
    // once without crossing itself, as the fill requires. Seeding on each call makes the points
    // independent of earlier uses of std::rand.
    auto star = [](std::size_t n, float cx, float cy, float inner, float outer, unsigned seed) {
        std::vector<Vec2f> points;
        std::srand(seed);
        for (std::size_t i = 0; i < n; ++i) {
            const double angle = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n);
            const double radius = inner + (outer - inner) * (std::rand() / static_cast<double>(RAND_MAX));
            points.push_back({static_cast<float>(cx + radius * std::cos(angle)),
                              static_cast<float>(cy + radius * std::sin(angle))});
        }
        return points;
    };
    // Points move steadily to the right, alternating between the top and 10 above the bottom, and
    // the last two points close the shape along the bottom. With 5000 teeth over 193.4 columns,
    // each tooth is under 0.04 pixels wide, so a row has many crossings within a single pixel.
    auto comb = [](std::size_t teeth, float left, float right, float top, float bottom) {
        std::vector<Vec2f> points;
        for (std::size_t i = 0; i < 2 * teeth; ++i) {
            const float x = left + (right - left) * static_cast<float>(i) / static_cast<float>(2 * teeth);
            points.push_back({x, i % 2 ? top : bottom - 10.0f});
        }
        points.push_back({right, bottom});
        points.push_back({left, bottom});
        return points;
    };
    struct Case {
        const char* name;
        std::uint32_t width, height;
        std::vector<Vec2f> ring;
    };
    // The first square has its corners exactly on pixel centres, which tests the choice of
    // included ends: it covers 5 × 5 pixels, 1 to 5 each way.
    const Case cases[] = {
        {"half-pixel square", 9, 9, {{1.5f, 1.5f}, {6.5f, 1.5f}, {6.5f, 6.5f}, {1.5f, 6.5f}}},
        {"jagged star", 130, 90, star(300, 65, 45, 10, 44, 7)},
        {"star past every side", 130, 90, star(200, 60, 40, 30, 120, 11)},
        {"dense comb", 200, 60, comb(5000, 3.3f, 196.7f, 2.2f, 57.9f)},
        {"comb over two bands", 8200, 520, comb(3000, -40.0f, 8230.0f, -5.0f, 515.25f)},
        {"small triangle far from the top left", 700, 400, {{300.3f, 200.2f}, {331.7f, 214.6f}, {309.1f, 236.9f}}},
        {"triangle from the middle words past the right side", 300, 80, {{150.2f, 10.5f}, {340.0f, 40.0f}, {120.6f, 70.3f}}},
        {"star on a word's edge near the bottom", 400, 300, star(40, 192, 280, 3, 30, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A ring that fails here would not be filled at all, and the comparison below would then
        // report a wrong fill where the real problem is the test's shape.
        ASSERT_TRUE(triangulate_polygon(c.ring)) << "the ring must be simple to be filled";
        Path path;
        path.closed = true;
        path.points = c.ring;
        RgbaImage image = blank_image(c.width, c.height);
        rasterize_object(image, filled(path, kRed), 255);
        const RgbaImage expected = expected_fill(c.width, c.height, c.ring);
        ASSERT_EQ(image.pixels.size(), expected.pixels.size());
        std::size_t differing = 0;
        // The image starts clear and the fill is opaque, so the alpha byte alone tells whether a
        // pixel was covered. Counting the differences keeps a failure message short, as the
        // largest case has 17,056,000 bytes.
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) differing += image.pixels[i + 3] != expected.pixels[i + 3];
        EXPECT_EQ(differing, 0u);
        // Guards against a case whose expected picture is blank, which would match a drawing that
        // does nothing.
        EXPECT_GT(std::count(expected.pixels.begin(), expected.pixels.end(), 255), 0);
    }
}

// Each step of a line lands where start + (i · delta) / n, divided toward
// zero, puts it, whatever the direction, slope or reach past the image, in
// an opaque colour and a translucent one (which shows pixels hit twice).
TEST(RasterizeLine, StepsLandWhereTheDivisionPutsThem) {
    auto expected_line = [](RgbaImage& image, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                            Rgba color) {
        const std::int64_t dx = x1 - x0, dy = y1 - y0;
        // The longer side gives the number of steps, so no column or row along it is skipped. The
        // minimum of 1 avoids dividing by zero for a single point, which is then drawn twice.
        const std::int64_t n = std::max<std::int64_t>(std::max(std::llabs(dx), std::llabs(dy)), 1);
        for (std::int64_t i = 0; i <= n; ++i) {
            // The offset is divided as a whole for each step and not added up, so no error builds
            // up. Integer division cuts toward zero: with a delta of -2 over 4 steps the offsets
            // are 0, 0, -1, -1, -2.
            const std::int64_t x = x0 + static_cast<std::int64_t>(static_cast<__int128>(i) * dx / n);
            const std::int64_t y = y0 + static_cast<std::int64_t>(static_cast<__int128>(i) * dy / n);
            // Steps outside are skipped one by one without changing the count, so clipping cannot
            // move the pixels that remain.
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
            const Rgba out = blend_pixel(Rgba{p[0], p[1], p[2], p[3]}, color);
            p[0] = out.r, p[1] = out.g, p[2] = out.b, p[3] = out.a;
        }
    };
    const Rgba translucent{200, 30, 10, 90};
    std::srand(5);
    // Gives whole values from -reach to reach, both included: 81 possible values for a reach of
    // 40.
    auto coordinate = [](int reach) { return std::rand() % (2 * reach + 1) - reach; };
    for (int round = 0; round < 400; ++round) {
        // The image is only 33 × 29, so lines often start, end or pass outside it. Every fourth
        // round reaches further and tests the clipping harder.
        const int reach = round % 4 == 0 ? 200 : 40;
        const std::int32_t x0 = coordinate(reach), y0 = coordinate(reach), x1 = coordinate(reach),
                           y1 = coordinate(reach);
        for (Rgba color : {translucent, kRed}) {
            RgbaImage drawn = blank_image(33, 29);
            RgbaImage expected = blank_image(33, 29);
            draw_pixel_line(drawn, x0, y0, x1, y1, color);
            // The way back can hit other pixels, because the division cuts toward zero from the
            // other end. From 1,1 to 5,3 column 2 is on row 1, but from 5,3 to 1,1 it is on row 2.
            // The reference must therefore draw both directions in the same order.
            draw_pixel_line(drawn, x1, y1, x0, y0, color);
            expected_line(expected, x0, y0, x1, y1, color);
            expected_line(expected, x1, y1, x0, y0, color);
            ASSERT_EQ(drawn.pixels, expected.pixels) << x0 << "," << y0 << " → " << x1 << "," << y1;
        }
    }
}
