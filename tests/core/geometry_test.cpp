/*
 * Checks bounds, fitting, hit testing, path flattening and triangulation against numbers small
 * enough to work out by hand. The object tests wrap a Shape in an Obj, call one geometry function
 * and read the result back out of the variant. Polygons and groups are also fitted to their own
 * object_bounds, which must leave them as they were, so those tests tie bounds and fitting
 * together. The triangulation tests take plain point lists: fixed rings with known counts and
 * areas first, then long rings, then random rings on which two algorithms must agree. No state
 * passes from one test to another.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "doc/document.h"
#include "geometry/geometry.h"
#include "geometry/triangulate.h"

using namespace tavorline;

namespace {

// The default fill is opaque, so a closed path made here can be hit in its interior; a colour with
// alpha 0 gives a path that is hit only near its outline.
Obj make(Shape shape, std::optional<Rgba> fill = opaque(200, 10, 10)) {
    return new_object(std::move(shape), fill, std::nullopt);
}

// When open, the square lacks the left side from {0, 100} back to {0, 0}, which is the side the
// hit tests probe at x = 3.
Path square_path(bool closed) {
    Path path;
    path.points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    path.closed = closed;
    return path;
}

}  // namespace

TEST(Bounds, PerShape) {
    struct Case {
        Shape shape;
        Bounds expected;
    };
    // Two points but only one handle entry: points past the end of the handle list count as having
    // none. Handles are offsets from their point, so {0, -5} on {10, 10} puts a control point at
    // {10, 5}. The expected minimum y of 5 shows that bounds enclose control points, as the curve
    // itself never gets that far.
    Path curved;
    curved.points = {{10, 10}, {20, 10}};
    curved.handles = {{{0, 0}, {0, -5}}};
    // Reversed rectangles and lines are sorted and negative radii lose their sign, but a bitmap's
    // box stays at plus size, so -2 gives a maximum x of -1, below its minimum. Text stands on its
    // position and grows upwards: "a\nb\n" counts as three lines of 1.2 times the size, 3 * 12 =
    // 36, hence 100 - 36 = 64, and one character is 0.55 * 10 = 5.5 wide. A symbol is 64 units
    // times the absolute scale: 10 + 32 = 42 and 10 + 128 = 138.
    const Case cases[] = {
        {Rect{{10, 20}, {0, 5}, 0, true}, {{0, 5}, {10, 20}}},
        {Ellipse{{5, 5}, {-2, 3}, true}, {{3, 2}, {7, 8}}},
        {Line{{4, 1}, {1, 4}}, {{1, 1}, {4, 4}}},
        {curved, {{10, 5}, {20, 10}}},
        {Text{{0, 100}, "a\nb\n", 10, false, false, ""}, {{0, 64}, {5.5f, 100}}},
        {Bitmap{{1, 1}, {}, {-2, 3}, {}}, {{1, 1}, {-1, 4}}},
        {SymbolInstance{0, {10, 10}, {-0.5f, 2}}, {{10, 10}, {42, 138}}},
        {Polygon{{0, 0}, 10, 4, 1.0f, 0}, {{-10, -10}, {10, 10}}},
    };
    for (const Case& c : cases) {
        auto bounds = object_bounds(make(c.shape));
        ASSERT_TRUE(bounds);
        EXPECT_NEAR(bounds->min.x, c.expected.min.x, 1e-4);
        EXPECT_NEAR(bounds->min.y, c.expected.min.y, 1e-4);
        EXPECT_NEAR(bounds->max.x, c.expected.max.x, 1e-4);
        EXPECT_NEAR(bounds->max.y, c.expected.max.y, 1e-4);
    }
}

// A group's bounds come from its children, so a group holding only an empty path has none either.
// Without a source box there is nothing to scale from, and fitting must leave the object equal to
// its copy.
TEST(Bounds, EmptyPathsAndGroupsHaveNone) {
    Group group;
    group.children.push_back(make(Path{}));
    Obj object = make(group);
    EXPECT_FALSE(object_bounds(make(Path{})));
    EXPECT_FALSE(object_bounds(object));
    Obj before = object;
    fit_object_to_rect(object, {0, 0}, {10, 10});
    EXPECT_EQ(object, before);
}

// The NaN end drops out of the x range alone, so both x limits come from the other end, 5. A plain
// comparison chain could let NaN through, depending on the order of the points.
TEST(Bounds, NanCoordinatesAreIgnored) {
    auto bounds = object_bounds(make(Line{{NAN, 2}, {5, 7}}));
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->min.x, 5.0f);
    EXPECT_EQ(bounds->max.x, 5.0f);
}

// Each character is 0.55 of the size wide, and an empty string still measures as one character.
// Fitting shrinks the size to the width but not below 8: five characters in 10 units would need
// about 3.6 and get 8. A size already under that floor, such as 6, is kept and not raised.
TEST(TextMetrics, WidthAndFitting) {
    EXPECT_FLOAT_EQ(text_width("", 20), 11.0f);
    EXPECT_FLOAT_EQ(text_width("ab", 20), 22.0f);
    EXPECT_FLOAT_EQ(text_width("\xC3\xA9t\xC3\xA9", 10), 16.5f);  // characters, not bytes
    EXPECT_FLOAT_EQ(fit_text_size("abcde", 20, 100), 20.0f);
    EXPECT_FLOAT_EQ(fit_text_size("abcde", 20, 10), 8.0f);
    EXPECT_FLOAT_EQ(fit_text_size("abcde", 6, 1), 6.0f);
}

// Fewer than three sides become three. An inner ratio close to 1 gives a plain polygon with one
// vertex per side, while a star has two. The ratio has a floor of 0.1: with 0.05 asked for and
// radius 10, the inner vertices lie at 1.0, not 0.5.
TEST(PolygonPoints, StarsAndDegenerateSides) {
    EXPECT_EQ(polygon_points(0, 0, 10, 0, 1.0f, 0).size(), 3u);
    EXPECT_EQ(polygon_points(0, 0, 10, 5, 0.995f, 0).size(), 5u);
    auto star = polygon_points(0, 0, 10, 5, 0.05f, 0);
    ASSERT_EQ(star.size(), 10u);
    EXPECT_NEAR(star[0].x, 0, 1e-5);
    EXPECT_NEAR(star[0].y, -10, 1e-5);  // first vertex straight above the centre
    EXPECT_NEAR(std::hypot(star[1].x, star[1].y), 1.0, 1e-5);
    // Sides read from a file are capped, so a huge count cannot exhaust memory.
    EXPECT_EQ(polygon_points(0, 0, 10, 4'000'000'000u, 1.0f, 0).size(), kMaxPolygonSides);
}

TEST(FitObjectToRect, PerShapeRules) {
    Obj line = make(Line{{0, 0}, {1, 1}});
    // A line may collapse to a point, whereas the rectangle below keeps at least one unit each
    // way, so an empty box at {10, 10} ends at {11, 11}.
    fit_object_to_rect(line, {5, 5}, {5, 5});
    EXPECT_EQ(std::get<Line>(line.kind).a, (Vec2f{5, 5}));
    EXPECT_EQ(std::get<Line>(line.kind).b, (Vec2f{5, 5}));

    Obj rect = make(Rect{{0, 0}, {1, 1}, 0, true});
    fit_object_to_rect(rect, {10, 10}, {10, 10});
    EXPECT_EQ(std::get<Rect>(rect.kind).max, (Vec2f{11, 11}));

    // Text takes its size from the box height divided by 1.2, held between 6 and 240: 120 gives
    // 100, 1000 would give about 833 and is capped, 2 would give under 2 and is raised. The
    // position moves to the bottom of the box, since text stands on it.
    struct TextCase { float height; float size; };
    for (TextCase c : {TextCase{120, 100}, TextCase{1000, 240}, TextCase{2, 6}}) {
        Obj text = make(Text{{0, 0}, "abc", 12, false, false, ""});
        fit_object_to_rect(text, {0, 0}, {50, c.height});
        EXPECT_FLOAT_EQ(std::get<Text>(text.kind).size, c.size);
        EXPECT_EQ(std::get<Text>(text.kind).at, (Vec2f{0, c.height}));
    }
    // The line count does not enter the size. Two lines of size 20 are 48 high, and fitting them
    // to that same box gives 48 / 1.2 = 40, so for text of several lines a fit to its own bounds
    // is not neutral.
    Obj two_lines = make(Text{{0, 48}, "ab\ncd", 20, false, false, ""});
    auto own = *object_bounds(two_lines);
    fit_object_to_rect(two_lines, own.min, own.max);
    EXPECT_FLOAT_EQ(std::get<Text>(two_lines.kind).size, 40.0f);

    // Corner 2 is the largest in both directions, so it lands on the box's far corner whether or
    // not the handles of point 0 widen the source box.
    Obj path = make(square_path(true));
    std::get<Path>(path.kind).handles = {{{2, 2}, {-2, -2}}};
    fit_object_to_rect(path, {0, 0}, {200, 50});
    const Path& fitted = std::get<Path>(path.kind);
    EXPECT_EQ(fitted.points[2], (Vec2f{200, 50}));

    Obj symbol = make(SymbolInstance{0, {0, 0}, {1, 1}});
    fit_object_to_rect(symbol, {0, 0}, {128, 32});
    EXPECT_EQ(std::get<SymbolInstance>(symbol.kind).scale, (Vec2f{2, 0.5f}));

    // Children are mapped from the group's box, not each from its own: the group spans 0 to 20,
    // the factor is 2, and the second child's corner goes from 20 to 40.
    Group group;
    group.children = {make(Rect{{0, 0}, {10, 10}, 0, true}), make(Rect{{10, 10}, {20, 20}, 0, true})};
    Obj grouped = make(group);
    fit_object_to_rect(grouped, {0, 0}, {40, 40});
    EXPECT_EQ(std::get<Rect>(std::get<Group>(grouped.kind).children[1].kind).max, (Vec2f{40, 40}));
}

// A polygon cannot be stretched: its vertex box is scaled by the smaller
// factor and centred in the box, so fitting it to its own bounds keeps it.
TEST(FitObjectToRect, PolygonsScaleTheirVertexBoxEvenlyIntoTheBox) {
    const Polygon cases[] = {
        {{200, 150}, 64, 5, 1.0f, 0},         // pentagon: its box is off its centre
        {{200, 150}, 64, 5, 0.5f, 0},         // star
        {{-30, 40}, 25.58f, 6, 1.0f, 0.3f},   // turned hexagon
        {{10, 10}, 7, 3, 0.2f, 2.0f},         // thin three-point star
        {{50, 50}, -20, 3, 1.0f, 0},          // a negative radius (from a file) draws it upside down
    };
    for (const Polygon& polygon : cases) {
        SCOPED_TRACE(::testing::Message() << polygon.sides << " sides, radius " << polygon.radius << ", inner "
                                          << polygon.star_inner);
        Obj object = make(polygon);
        // Taken by value before the first fit; the later ratios rely on it, which works because
        // that fit leaves the radius unchanged.
        const Bounds own = *object_bounds(object);
        fit_object_to_rect(object, own.min, own.max);
        const Polygon& kept = std::get<Polygon>(object.kind);
        // Exact equality, unlike the centre: the factor must come out as precisely 1, or repeated
        // fits would let the radius drift.
        EXPECT_EQ(kept.radius, polygon.radius);
        EXPECT_NEAR(kept.center.x, polygon.center.x, 1e-4);
        EXPECT_NEAR(kept.center.y, polygon.center.y, 1e-4);

        // Into a wide box: as high as the box, centred across it.
        fit_object_to_rect(object, {10, 20}, {310, 120});
        const Polygon& fitted = std::get<Polygon>(object.kind);
        const Bounds box = *object_bounds(object);
        const Vec2f own_size = own.max - own.min;
        EXPECT_NEAR(box.min.y, 20, 1e-3);
        EXPECT_NEAR(box.max.y, 120, 1e-3);
        EXPECT_NEAR(box.max.x - box.min.x, own_size.x / own_size.y * 100, 1e-3);
        EXPECT_NEAR((box.min.x + box.max.x) / 2, 160, 1e-3);
        // The height limits the 300 by 100 box, so the factor is 100 / own_size.y. A negative
        // radius keeps its sign through it.
        EXPECT_NEAR(fitted.radius, polygon.radius * 100 / own_size.y, 1e-3);
        EXPECT_EQ(fitted.sides, polygon.sides);
        EXPECT_EQ(fitted.star_inner, polygon.star_inner);
        EXPECT_EQ(fitted.angle_rad, polygon.angle_rad);
    }

    // A group holding a star, fitted to its own bounds, keeps the star too.
    Group group;
    // The star reaches past the rectangle, so the group's box depends on both children and an
    // error in the star's own box would show in the group's.
    group.children = {make(Rect{{0, 0}, {100, 100}, 0, true}), make(Polygon{{150, 120}, 64, 5, 0.5f, 0})};
    Obj grouped = make(group);
    const Bounds own = *object_bounds(grouped);
    fit_object_to_rect(grouped, own.min, own.max);
    const Polygon& star = std::get<Polygon>(std::get<Group>(grouped.kind).children[1].kind);
    EXPECT_EQ(star.radius, 64.0f);
    EXPECT_NEAR(star.center.x, 150, 1e-4);
    EXPECT_NEAR(star.center.y, 120, 1e-4);
    EXPECT_EQ(*object_bounds(grouped), own);
}

// A 10 by 5 bitmap at four bytes a pixel needs 200 bytes. When the buffer has that length, the
// first fit stores the old size as pixel_size before size becomes the drawn size; otherwise the
// grid would be lost. With 199 bytes the size does not describe the pixels, and pixel_size stays
// zero.
TEST(FitObjectToRect, RecordsTheBitmapGridOnlyWhenThePixelsMatch) {
    Bitmap bitmap{{0, 0}, std::vector<std::uint8_t>(200), {10, 5}, {0, 0}};
    Obj matching = make(bitmap);
    fit_object_to_rect(matching, {0, 0}, {20, 20});
    EXPECT_EQ(std::get<Bitmap>(matching.kind).pixel_size, (Vec2f{10, 5}));
    EXPECT_EQ(std::get<Bitmap>(matching.kind).size, (Vec2f{20, 20}));

    bitmap.pixels.write().resize(199);
    Obj short_pixels = make(bitmap);
    fit_object_to_rect(short_pixels, {0, 0}, {20, 20});
    EXPECT_EQ(std::get<Bitmap>(short_pixels.kind).pixel_size, (Vec2f{0, 0}));
}

TEST(HitTest, TolerancesAtTheirEdges) {
    struct Case {
        Shape shape;
        Vec2f point;
        bool hit;
    };
    // Lines are hit at less than 6 units, with 6 itself a miss, and a line of no length acts as a
    // point with the same reach. Tiny polygons get a hit radius of at least 4. An ellipse without
    // radii and a bitmap without size are hit only at their own point. Text is hit in a smaller
    // area than its bounds: y = 70 misses although the box reaches up to 64. A mirrored symbol is
    // hit on the same side as an unmirrored one.
    const Case cases[] = {
        {Rect{{10, 10}, {0, 0}, 0, false}, {5, 5}, true},   // hollow and reversed: hit inside
        {Rect{{0, 0}, {10, 10}, 0, true}, {10, 10}, true},  // edges included
        {Rect{{0, 0}, {10, 10}, 0, true}, {10.01f, 5}, false},
        {Line{{0, 0}, {100, 0}}, {50, 5.99f}, true},
        {Line{{0, 0}, {100, 0}}, {50, 6}, false},
        {Line{{3, 3}, {3, 3}}, {3, 8.9f}, true},
        {Polygon{{0, 0}, 1, 5, 1, 0}, {3.9f, 0}, true},
        {Polygon{{0, 0}, 1, 5, 1, 0}, {4.1f, 0}, false},
        {Ellipse{{0, 0}, {10, 5}, true}, {0, 5}, true},
        {Ellipse{{0, 0}, {10, 5}, true}, {0, 5.1f}, false},
        {Ellipse{{0, 0}, {0, 0}, true}, {0, 0}, true},
        {Text{{0, 100}, "a\nb\n", 10, false, false, ""}, {1, 70}, false},
        {Text{{0, 100}, "a\nb\n", 10, false, false, ""}, {1, 95}, true},
        {Bitmap{{5, 5}, {}, {0, 0}, {}}, {5, 5}, true},
        {Bitmap{{5, 5}, {}, {0, 0}, {}}, {5.01f, 5}, false},
        {SymbolInstance{0, {0, 0}, {-1, 1}}, {64, 64}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hit_test(make(c.shape), c.point.x, c.point.y), c.hit)
            << "shape " << c.shape.index() << " at " << c.point.x << "," << c.point.y;
    }
}

TEST(HitTest, PathsFillOnlyWhenClosedFilledAndSimple) {
    Obj filled = make(square_path(true));
    EXPECT_TRUE(hit_test(filled, 50, 50));
    EXPECT_TRUE(hit_test(filled, 0, 50));  // on an edge

    // With a transparent fill the centre is a miss, but {50, 95} lies 5 units from the bottom
    // edge, within reach of the outline.
    Obj clear = make(square_path(true), Rgba{0, 0, 0, 0});
    EXPECT_FALSE(hit_test(clear, 50, 50));
    EXPECT_TRUE(hit_test(clear, 50, 95));

    Obj open = make(square_path(false));
    EXPECT_FALSE(hit_test(open, 50, 50));
    EXPECT_FALSE(hit_test(open, 3, 50));  // no closing segment
    EXPECT_TRUE(hit_test(make(square_path(true)), 3, 50));

    // The edges cross at {50, 50}. {80, 50} is inside the right lobe yet misses, because a path
    // that crosses itself has no fill area; {97, 50} hits through the edge at x = 100, 3 units
    // away.
    Path bow;
    bow.points = {{0, 0}, {100, 100}, {100, 0}, {0, 100}};
    bow.closed = true;
    Obj bow_tie = make(bow);
    EXPECT_FALSE(hit_test(bow_tie, 80, 50));
    EXPECT_TRUE(hit_test(bow_tie, 97, 50));

    Path single;
    single.points = {{0, 0}};
    EXPECT_FALSE(hit_test(make(single), 0, 0));
}

TEST(HitTest, GroupsHitThroughAnyChild) {
    Group group;
    group.children = {make(Rect{{0, 0}, {1, 1}, 0, true}), make(Line{{50, 50}, {60, 50}})};
    Obj object = make(group);
    EXPECT_TRUE(hit_test(object, 55, 52));
    // This point is inside the group's bounds but near neither child, so the box alone must not
    // count as a hit.
    EXPECT_FALSE(hit_test(object, 30, 30));
}

TEST(FlattenPath, SegmentsAndClosing) {
    Path two;
    two.points = {{0, 0}, {10, 0}};
    EXPECT_EQ(flatten_path(two.points, {}, false, 0.5f), (std::vector<Vec2f>{{0, 0}, {10, 0}}));
    // Closing a path of two points would only run back over the same segment, so nothing is added.
    // The repeated ring below already ends on its start and gets no second copy of it.
    EXPECT_EQ(flatten_path(two.points, {}, true, 0.5f), (std::vector<Vec2f>{{0, 0}, {10, 0}}));

    std::vector<Vec2f> repeated = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    EXPECT_EQ(flatten_path(repeated, {}, true, 0.5f), repeated);

    std::vector<PathHandles> handles = {{{0, 0}, {0, 20}}, {{0, 20}, {0, 0}}};
    auto curve = flatten_path(two.points, handles, false, 0.5f);
    EXPECT_GT(curve.size(), 4u);
    EXPECT_EQ(curve.back(), (Vec2f{10, 0}));
    // A tolerance that is not finite gives the same curve as 0.5, and zero behaves as 0.01.
    // Without such a floor, subdivision towards zero error would hardly end.
    for (float bad : {NAN, INFINITY}) {
        EXPECT_EQ(flatten_path(two.points, handles, false, bad), curve);
    }
    EXPECT_EQ(flatten_path(two.points, handles, false, 0.0f), flatten_path(two.points, handles, false, 0.01f));
}

TEST(FlattenCubic, CollinearControlPointsGiveTheEndPoint) {
    std::vector<Vec2f> out;
    // The output holds the end point but not the start, so a caller chaining segments adds the
    // first point itself and gets no duplicates at the joints.
    flatten_cubic({0, 0}, {3, 0}, {7, 0}, {10, 0}, 0.01f, 0, out);
    EXPECT_EQ(out, (std::vector<Vec2f>{{10, 0}}));
    out.clear();
    // Control points a million units out with a fine tolerance would need a huge number of pieces;
    // the output stays bounded all the same.
    flatten_cubic({0, 0}, {0, 1e6f}, {10, -1e6f}, {10, 0}, 0.01f, 0, out);
    EXPECT_LE(out.size(), 4096u);
}

TEST(Triangulate, SimplePolygons) {
    struct Case {
        const char* name;
        std::vector<Vec2f> points;
        std::optional<std::size_t> triangles;
    };
    const float inf = INFINITY;
    // A simple ring gives two triangles fewer than the corners left once repeats and collinear
    // points are dropped: the first has six points, four corners and two triangles. Either
    // direction is accepted. Rings without area, with crossings, with a vertex on another edge or
    // with infinite coordinates give no result.
    const Case cases[] = {
        {"square with repeats", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 2},
        {"collinear midpoint", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, 2},
        {"concave L", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, 4},
        {"counter-clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 2},
        {"three collinear", {{0, 0}, {5, 0}, {10, 0}}, std::nullopt},
        {"zero area", {{0, 0}, {10, 0}, {0, 0}, {10, 0}}, std::nullopt},
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, std::nullopt},
        {"infinite", {{0, 0}, {inf, 0}, {10, 10}}, std::nullopt},
        {"touching", {{0, 0}, {20, 0}, {20, 20}, {10, 0}, {0, 20}}, std::nullopt},
        {"two points", {{0, 0}, {1, 1}}, std::nullopt},
    };
    for (const Case& c : cases) {
        auto result = triangulate_polygon(c.points);
        ASSERT_EQ(result.has_value(), c.triangles.has_value()) << c.name;
        if (!result) continue;
        EXPECT_EQ(result->size(), *c.triangles) << c.name;
    }
}

TEST(Triangulate, ConcaveEarsStayInside) {
    // The L covers 20 * 10 + 10 * 10 = 300. The area sum catches gaps and overlaps, and the centre
    // check catches an ear cut across the notch, where both coordinates exceed 10.
    std::vector<Vec2f> l_shape = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
    auto triangles = triangulate_polygon(l_shape);
    ASSERT_TRUE(triangles);
    float area = 0;
    for (const Triangle& t : *triangles) {
        Vec2f a = l_shape[t.a], b = l_shape[t.b], c = l_shape[t.c];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
        Vec2f centre = (a + b + c) / 3.0f;
        EXPECT_FALSE(centre.x > 10 && centre.y > 10) << "a triangle covers the notch";
    }
    EXPECT_FLOAT_EQ(area, 300.0f);

    // The collinear point is in no triangle.
    std::vector<Vec2f> with_mid = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
    auto mid_triangles = triangulate_polygon(with_mid);
    ASSERT_TRUE(mid_triangles);
    // Triangle indices refer to the caller's list, not to the cleaned ring, so the skipped point
    // keeps its index 1 and the others do not shift.
    for (const Triangle& t : *mid_triangles) {
        EXPECT_NE(t.a, 1u);
        EXPECT_NE(t.b, 1u);
        EXPECT_NE(t.c, 1u);
    }
}

namespace {

// n points around a circle, every other one pulled in by `spike` of the radius.
std::vector<Vec2f> star_ring(std::size_t n, float spike) {
    std::vector<Vec2f> points;
    for (std::size_t i = 0; i < n; ++i) {
        double angle = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        // Needs an even n for a star, so that tips and dents still alternate where the ring wraps
        // around.
        double radius = 1000.0 * (i % 2 ? 1.0 - spike : 1.0);
        points.push_back({static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle))});
    }
    return points;
}

// Signed area by the shoelace sum, positive for star_ring because its angles rise. The products
// reach a million and there are thousands of them, so they are summed in double.
double ring_area(const std::vector<Vec2f>& points) {
    double twice = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vec2f a = points[i], b = points[(i + 1) % points.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    }
    return twice / 2;
}

}  // namespace

// Rings past the exact clipper's size take the near-linear path: the same
// rules (simple, with area), triangles that tile the ring.
TEST(Triangulate, LongRings) {
    std::vector<Vec2f> star = star_ring(20000, 0.02f);
    auto triangles = triangulate_polygon(star);
    ASSERT_TRUE(triangles);
    ASSERT_GT(triangles->size(), 1000u);
    double covered = 0;
    for (const Triangle& t : *triangles) {
        Vec2f a = star[t.a], b = star[t.b], c = star[t.c];
        double signed_area = ((static_cast<double>(b.x) - a.x) * (c.y - a.y) - (static_cast<double>(b.y) - a.y) * (c.x - a.x)) / 2;
        EXPECT_GE(signed_area, 0) << "every triangle keeps the ring's orientation";
        covered += signed_area;
    }
    // Straight runs merged within the tolerance shave a sliver off the area.
    EXPECT_NEAR(covered, ring_area(star), 1e-3 * ring_area(star));

    // One tip moved across its neighbours' edges makes the ring cross itself.
    std::vector<Vec2f> crossed = star;
    crossed[5000] = star[5006];
    EXPECT_FALSE(triangulate_polygon(crossed));
    // A far vertex that touches another edge.
    std::vector<Vec2f> touching = star;
    touching[7001] = (star[3001] + star[3002]) / 2.0f;
    EXPECT_FALSE(triangulate_polygon(touching));

    // A million points on a smooth circle: their straight runs merge first.
    std::vector<Vec2f> circle = star_ring(1000000, 0.0f);
    auto circle_triangles = triangulate_polygon(circle);
    ASSERT_TRUE(circle_triangles);
    EXPECT_FALSE(circle_triangles->empty());
}

// On small rings the near-linear path decides as the exact one does:
// random rings on a coarse grid, full of crossings, touches and straight runs.
TEST(Triangulate, BothPathsAgreeOnSmallRings) {
    // A fixed seed makes every run test the same rings. The unsigned product wraps by definition,
    // and the upper 16 bits are used because the low bits of such a generator repeat after short
    // periods.
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    std::size_t simple = 0;
    for (int round = 0; round < 3000; ++round) {
        // Three to eleven points on a 6 by 6 grid make repeats, touches and collinear runs
        // frequent.
        std::vector<Vec2f> ring(3 + next(9));
        for (Vec2f& p : ring) p = {static_cast<float>(next(6)), static_cast<float>(next(6))};
        auto exact = triangulate_polygon_with_exact_limit(ring, kExactRingLimit);
        // A limit of 0 sends even the smallest ring down the near-linear path. Only acceptance and
        // triangle count are compared, as the two may cut the same ring differently.
        auto swept = triangulate_polygon_with_exact_limit(ring, 0);
        std::string shown;
        for (Vec2f p : ring) shown += "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
        ASSERT_EQ(exact.has_value(), swept.has_value()) << "round " << round << " " << shown;
        if (!exact) continue;
        ++simple;
        EXPECT_EQ(exact->size(), swept->size()) << "round " << round;
    }
    // Guards against a hollow pass in which both paths reject nearly every ring.
    EXPECT_GT(simple, 100u);
}

TEST(CachedTriangulation, ReusesTheSharedListUntilThePointsChange) {
    TriangulationCache cache;
    std::vector<Vec2f> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    auto first = cached_triangulation(cache, square);
    auto second = cached_triangulation(cache, square);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), second.get());
    // The smallest possible change to one coordinate must miss: the key is compared exactly,
    // without a tolerance.
    square[2].x = std::nextafter(10.0f, 11.0f);
    EXPECT_NE(cached_triangulation(cache, square).get(), first.get());

    std::vector<Vec2f> bow = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    EXPECT_FALSE(cached_triangulation(cache, bow));
    EXPECT_TRUE(cache.has_entry);  // failures are cached too
    EXPECT_EQ(cache.key, bow);
}
