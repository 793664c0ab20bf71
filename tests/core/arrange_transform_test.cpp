/*
 * Runs flips, quarter turns, scaling and restacking on small in-memory documents and checks the
 * resulting geometry. Helpers build shapes whose contents are easy to recognise afterwards, and
 * app_with puts them into a layer of a new app. The flip tests for single shapes call flip_object
 * directly. The others set primary_selection, and sometimes selection, run one editor operation
 * and read the layer back. Many of these also check the undo labels, the status text and the dirty
 * flag, because an edit has to leave all of them consistent, and an operation that cannot run has
 * to leave them alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include <fmt/format.h>
#include <numbers>

#include "app/arrange/arrange.h"
#include "app/edit/history.h"
#include "arrange_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Gives each shape the same colour and no third value, so objects built here differ only in their
// kind, which is what the tests compare.
Obj with_shape(Shape shape) { return new_object(std::move(shape), opaque(10, 20, 30), std::nullopt); }

Slice slice_between(Vec2f min, Vec2f max) {
    Slice slice;
    slice.min = min;
    slice.max = max;
    return slice;
}

Obj text_object(Vec2f at) {
    Text text;
    text.at = at;
    text.text = "Hi";
    text.size = 20.0f;
    return with_shape(text);
}

// A complete 3 × 2 image takes 3 * 2 * 4 = 24 bytes, and callers pass fewer to build an incomplete
// one. Byte i holds the value i, so after a flip each value still tells where it came from: pixel
// 4 is the bytes 16 to 19.
Obj bitmap_3x2(std::size_t byte_count) {
    Bitmap bitmap;
    bitmap.at = {10.0f, 20.0f};
    bitmap.size = {3.0f, 2.0f};
    bitmap.pixel_size = {3.0f, 2.0f};
    for (std::size_t i = 0; i < byte_count; ++i) bitmap.pixels.write().push_back(static_cast<std::uint8_t>(i));
    return with_shape(bitmap);
}

// Writes the expected bytes as a list of source pixel numbers. Pixel 2 expands to 8, 9, 10, 11, so
// the four channels of a pixel must stay in order while whole pixels change places.
std::vector<std::uint8_t> pixel_bytes(std::initializer_list<int> pixel_order) {
    std::vector<std::uint8_t> bytes;
    for (int pixel : pixel_order) {
        for (int channel = 0; channel < 4; ++channel) bytes.push_back(static_cast<std::uint8_t>(4 * pixel + channel));
    }
    return bytes;
}

// Replaces the layer's objects but selects nothing, so a test has to set primary_selection itself
// before it runs an operation.
EditorApp app_with(std::vector<Obj> objects) {
    EditorApp app = page_app();
    layer_objects(app) = std::move(objects);
    return app;
}

}  // namespace

TEST(ArrangeFlip, MirrorsTwoRectanglesAboutTheirCommonBox) {
    EditorApp app = app_with({rect_object(100, 50, 140, 90), rect_object(300, 200, 360, 230)});
    // Object 1 is only in the selection and object 0 is only the primary, yet both must move: the
    // flip works on the two together.
    app.selection = {1};
    app.primary_selection = 0;
    flip_selection(app, true);
    // The common box runs from x = 100 to 360, so x becomes 460 - x. The first rectangle's
    // 100..140 turns into 320..360, and the second's 300..360 into 100..160.
    EXPECT_EQ(bounds_of(app, 0), (Bounds{{320, 50}, {360, 90}}));
    EXPECT_EQ(bounds_of(app, 1), (Bounds{{100, 200}, {160, 230}}));
    EXPECT_EQ(undo_labels(app), std::vector<std::string>{"Flip"});
    EXPECT_EQ(app.status, "Flipped horizontally");
    EXPECT_TRUE(app.doc.dirty);
    // The page also keeps layers in its states, and the first state must hold the same layers as
    // the page itself after the edit.
    EXPECT_EQ(current_page_ref(app.doc).states[0].layers, current_page_ref(app.doc).layers);

    // This flip starts from the result of the first, so x stays at 320..360. The common box spans
    // y = 50 to 230, so y becomes 280 - y and 50..90 turns into 190..230.
    flip_selection(app, false);
    EXPECT_EQ(bounds_of(app, 0), (Bounds{{320, 190}, {360, 230}}));
    EXPECT_EQ(app.status, "Flipped vertically");
}

// Each shape kind mirrored about x = 50 (s = 100) or y = 50.
TEST(ArrangeFlip, EachShapeKind) {
    const float pi = 3.1415927f;
    // Handles are offsets from their anchors, so a horizontal flip only negates their x: (1, 2)
    // becomes (-1, 2). The anchors are positions and go through 100 - x, which takes 10 to 90.
    Path path{{{10, 10}, {30, 40}}, false, {{{1, 2}, {3, 4}}, {{-5, 6}, {7, -8}}}};
    Group group{{rect_object(0, 0, 10, 10), with_shape(Line{{20, 0}, {30, 5}})}};
    struct Case {
        const char* name;
        Obj before;
        bool horizontal;
        Shape expected;
    };
    // Boxes come back with their smaller corner first, even the rectangle stored reversed, while a
    // line keeps the order of its ends. A gradient's box is reordered in the same way, so its two
    // colours must be swapped to keep the picture mirrored. A polygon's angle a becomes -a
    // horizontally and pi - a vertically. The symbol lands at x = 68, which fits a box 32 wide:
    // 100 - 0 - 32.
    std::vector<Case> cases = {
        {"rect stored reversed", with_shape(Rect{{30, 40}, {10, 20}}), true, Rect{{70, 20}, {90, 40}}},
        {"rect vertical", with_shape(Rect{{10, 20}, {30, 40}}), false, Rect{{10, 60}, {30, 80}}},
        {"ellipse", with_shape(Ellipse{{20, 30}, {5, 6}}), true, Ellipse{{80, 30}, {5, 6}}},
        {"line", with_shape(Line{{0, 10}, {20, 30}}), false, Line{{0, 90}, {20, 70}}},
        {"polygon horizontal", with_shape(Polygon{{20, 30}, 10, 5, 1, 0.3f}), true, Polygon{{80, 30}, 10, 5, 1, -0.3f}},
        {"polygon vertical", with_shape(Polygon{{20, 30}, 10, 5, 1, 0.3f}), false,
         Polygon{{20, 70}, 10, 5, 1, pi - 0.3f}},
        {"path", with_shape(path), true, Path{{{90, 10}, {70, 40}}, false, {{{-1, 2}, {-3, 4}}, {{5, 6}, {-7, -8}}}}},
        {"gradient swaps colours", with_shape(Gradient{{0, 0}, {10, 10}, opaque(255, 0, 0), opaque(0, 0, 255)}), false,
         Gradient{{0, 90}, {10, 100}, opaque(0, 0, 255), opaque(255, 0, 0)}},
        {"slice", with_shape(slice_between({0, 0}, {20, 10})), true, slice_between({80, 0}, {100, 10})},
        {"symbol moves its box", with_shape(SymbolInstance{1, {0, 0}, {0.5f, 0.5f}}), true,
         SymbolInstance{1, {68, 0}, {0.5f, 0.5f}}},
        {"group flips its children", with_shape(group), true,
         Group{{rect_object(90, 0, 100, 10), with_shape(Line{{80, 0}, {70, 5}})}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the sum of a coordinate and its mirror image, twice the position
        // of the axis: 100 mirrors about 50. The object is changed in place, so the loop takes its
        // cases by non-const reference.
        flip_object(c.before, 100.0f, c.horizontal);
        EXPECT_EQ(c.before.kind, c.expected);
    }
}

TEST(ArrangeFlip, TextMovesItsBoxButKeepsItsCharacters) {
    Obj text = text_object({10, 50});
    // The expected box is derived from the measured one, so the test needs no fixed text width.
    // The edges trade roles: the old right edge gives the new left edge.
    Bounds before = object_bounds(text).value();
    flip_object(text, 100.0f, true);
    Bounds after = object_bounds(text).value();
    EXPECT_FLOAT_EQ(after.min.x, 100.0f - before.max.x);
    EXPECT_FLOAT_EQ(after.max.x, 100.0f - before.min.x);
    EXPECT_EQ(std::get<Text>(text.kind).text, "Hi");
    EXPECT_FLOAT_EQ(std::get<Text>(text.kind).at.y, 50.0f);
}

TEST(ArrangeFlip, BitmapPixelsMirrorOnlyWhenThePixelListIsComplete) {
    Obj full = bitmap_3x2(24);
    flip_object(full, 100.0f, true);
    const Bitmap& mirrored = std::get<Bitmap>(full.kind);
    // The image covers x = 10 to 13, so its new left edge is 100 - 13 = 87.
    EXPECT_FLOAT_EQ(mirrored.at.x, 87.0f);
    // Each row is reversed on its own: 0 1 2 becomes 2 1 0, and 3 4 5 becomes 5 4 3.
    EXPECT_EQ(mirrored.pixels, pixel_bytes({2, 1, 0, 5, 4, 3}));

    Obj rows = bitmap_3x2(24);
    flip_object(rows, 100.0f, false);
    // The image covers y = 20 to 22, so its new y is 100 - 22 = 78. The two rows change places and
    // the pixels within a row keep their order.
    EXPECT_FLOAT_EQ(std::get<Bitmap>(rows.kind).at.y, 78.0f);
    EXPECT_EQ(std::get<Bitmap>(rows.kind).pixels, pixel_bytes({3, 4, 5, 0, 1, 2}));

    // Twenty bytes are four short of the 24 that the size asks for. The box must still move, while
    // the bytes stay as they were, since they do not fill the rows to be mirrored.
    Obj short_list = bitmap_3x2(20);
    std::vector<std::uint8_t> untouched = *std::get<Bitmap>(short_list.kind).pixels;
    flip_object(short_list, 100.0f, true);
    EXPECT_FLOAT_EQ(std::get<Bitmap>(short_list.kind).at.x, 87.0f);
    EXPECT_EQ(std::get<Bitmap>(short_list.kind).pixels, untouched);
}

TEST(ArrangeRotate, QuarterTurnOfEachShapeKind) {
    const float quarter = 1.5707964f;
    // The anchors' box has its centre at (5, 0). A clockwise turn takes an offset (dx, dy) from
    // the centre to (dy, -dx), so the anchor (0, 0), at offset (-5, 0), goes to (5, 5). Handles
    // are turned as plain vectors: (2, 0) becomes (0, -2).
    Path path{{{0, 0}, {10, 0}}, false, {{{2, 0}, {0, 0}}, {{-3, 0}, {0, 0}}}};
    Bitmap bitmap;
    bitmap.at = {0, 0};
    bitmap.size = {10, 4};
    struct Case {
        const char* name;
        Obj object;
        Shape expected;
    };
    // The rectangle's corners are mapped one by one and not sorted again. Its centre is (5, 2), so
    // (0, 0) goes to (3, 7) and (10, 4) to (7, -3), which leaves the first corner with the larger
    // y.
    std::vector<Case> cases = {
        {"line turns about its centre", with_shape(Line{{0, 0}, {10, 0}}), Line{{5, 5}, {5, -5}}},
        {"rect corners mapped", with_shape(Rect{{0, 0}, {10, 4}}), Rect{{3, 7}, {7, -3}}},
        {"ellipse exchanges radii", with_shape(Ellipse{{5, 5}, {8, 2}}), Ellipse{{5, 5}, {2, 8}}},
        {"star turns by its angle only", with_shape(Polygon{{50, 60}, 20, 5, 0.5f, 0.0f}),
         Polygon{{50, 60}, 20, 5, 0.5f, quarter}},
        {"path anchors and handles", with_shape(path), Path{{{5, 5}, {5, -5}}, false, {{{0, -2}, {0, 0}}, {{0, 3}, {0, 0}}}}},
        {"bitmap moves its anchor only", with_shape(bitmap), [&] {
             // Copying the original and changing only its position makes the comparison also prove
             // that the size stays 10 × 4 and is not exchanged.
             Bitmap moved = bitmap;
             moved.at = {3, 7};
             return Shape{moved};
         }()},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new app for each case keeps the undo list at exactly one label.
        EditorApp app = app_with({c.object});
        app.primary_selection = 0;
        rotate_selection_cw(app);
        EXPECT_EQ(layer_objects(app)[0].kind, c.expected);
        EXPECT_EQ(app.status, "Rotated 90°");
        EXPECT_EQ(undo_labels(app), std::vector<std::string>{"Rotate 90°"});
    }
}

// Polygons keep their proportions, so a quarter turn either way must turn
// them about their centre rather than refit them into the exchanged box.
TEST(ArrangeRotate, PolygonsTurnEitherWayAboutTheirCentreAtTheirRadius) {
    // Compares corner points and not angles, because turns that add up to a full circle change the
    // angle but give the same outline.
    auto outline = [](const EditorApp& app) {
        const Polygon& p = std::get<Polygon>(current_page_ref(app.doc).layers[0].objects[0].kind);
        return polygon_points(p.center.x, p.center.y, p.radius, p.sides, p.star_inner, p.angle_rad);
    };
    auto expect_near = [](const std::vector<Vec2f>& a, const std::vector<Vec2f>& b) {
        // A failed ASSERT_EQ leaves this lambda only, before the loop could index past the shorter
        // list. The calling test goes on.
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, 1e-3f) << i;
            EXPECT_NEAR(a[i].y, b[i].y, 1e-3f) << i;
        }
    };
    struct Case {
        const char* name;
        Polygon polygon;
    };
    const std::vector<Case> cases = {
        {"star", Polygon{{300.4f, 240.7f}, 64, 5, 0.5f, 0.0f}},
        {"turned hexagon", Polygon{{120, 80}, 40, 6, 1, 0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fresh = [&] {
            EditorApp app = app_with({with_shape(c.polygon)});
            app.primary_selection = 0;
            return app;
        };
        const std::vector<Vec2f> start = outline(fresh());
        for (auto rotate : {rotate_selection_cw, rotate_selection_ccw}) {
            EditorApp app = fresh();
            for (int press = 0; press < 4; ++press) rotate(app);
            const Polygon& turned = std::get<Polygon>(layer_objects(app)[0].kind);
            // Centre and radius are compared for equality, as a lone polygon turns by its angle
            // only. The outline gets a tolerance because four quarter angles are added in floating
            // point.
            EXPECT_EQ(turned.center, c.polygon.center);
            EXPECT_EQ(turned.radius, c.polygon.radius);
            expect_near(outline(app), start);
            // Every press records an undo step of its own; presses in a row are not merged.
            EXPECT_EQ(app.undo_stack.size(), 4u);
        }

        // One turn counter-clockwise is three clockwise, and not where it started.
        EditorApp ccw = fresh();
        rotate_selection_ccw(ccw);
        EXPECT_FLOAT_EQ(std::get<Polygon>(layer_objects(ccw)[0].kind).angle_rad, c.polygon.angle_rad - 1.5707964f);
        EditorApp cw = fresh();
        for (int press = 0; press < 3; ++press) rotate_selection_cw(cw);
        expect_near(outline(ccw), outline(cw));
        // Without this check the comparison above would also pass if neither direction turned
        // anything.
        EXPECT_GT(std::fabs(outline(ccw)[0].x - start[0].x), 1.0f);
        EXPECT_EQ(ccw.status, "Rotated selection 90° counter-clockwise");
        EXPECT_EQ(undo_labels(ccw), std::vector<std::string>{"Rotate 90° CCW"});
        EXPECT_TRUE(ccw.doc.dirty);
    }
}

// A star in a group (or a group in it) turns with the group at its radius,
// while the group's other children take their turned boxes.
TEST(ArrangeRotate, PolygonsInGroupsTurnWithThemAtTheirRadius) {
    const Polygon star{{60.0f, 40.0f}, 20.0f, 5, 0.5f, 0.0f};
    Group inner{{with_shape(star)}};
    // The star sits in the second child of the outer group, which is itself a group, so the turn
    // has to reach through two levels.
    EditorApp app = app_with({with_shape(Group{{rect_object(0, 0, 40, 10), with_shape(inner)}})});
    app.primary_selection = 0;
    // Returns a copy, so the star read after the first turn is not changed by the later ones.
    auto star_of = [](EditorApp& app) {
        const Group& outer = std::get<Group>(layer_objects(app)[0].kind);
        return std::get<Polygon>(std::get<Group>(outer.children[1].kind).children[0].kind);
    };
    // The box has to be read before turning, since the expected position is worked out from the
    // group's original centre.
    const Bounds box = bounds_of(app, 0);
    const Vec2f centre = (box.min + box.max) / 2.0f;
    rotate_selection_cw(app);
    const Polygon once = star_of(app);
    EXPECT_EQ(once.radius, star.radius);
    const Vec2f d = star.center - centre;
    EXPECT_NEAR(once.center.x, centre.x + d.y, 1e-3f);
    EXPECT_NEAR(once.center.y, centre.y - d.x, 1e-3f);
    const Bounds rect = *object_bounds(std::get<Group>(layer_objects(app)[0].kind).children[0]);
    EXPECT_NEAR(rect.max.x - rect.min.x, 10.0f, 1e-3f) << "the rectangle's box is exchanged";
    EXPECT_NEAR(rect.max.y - rect.min.y, 40.0f, 1e-3f);
    // Starts at 1 because one turn has already been made, so the total is four.
    for (int press = 1; press < 4; ++press) rotate_selection_cw(app);
    EXPECT_EQ(star_of(app).radius, star.radius);
    EXPECT_NEAR(star_of(app).center.x, star.center.x, 1e-3f);
    EXPECT_NEAR(star_of(app).center.y, star.center.y, 1e-3f);
}

// Either way, a quarter turn of a group takes a star in it (nested too)
// about the group's centre at its radius; four turns give it back. The
// other way is the first way undone.
TEST(ArrangeRotate, StarsInGroupsKeepTheirRadiusEitherWay) {
    // Whatever its angle, a five-pointed star of radius 80 reaches at least 64 from its centre
    // along each axis. Centred at (60.4, 40.2) it extends past the 40 × 10 rectangle on all sides,
    // so the star alone sets the group's box.
    const Polygon star{{60.4f, 40.2f}, 80.0f, 5, 0.5f, 0.0f};
    struct Case {
        const char* name;
        Obj group;
        std::vector<std::size_t> star_at;  // child indices down to the star
    };
    const Case cases[] = {
        {"alone", with_shape(Group{{with_shape(star)}}), {0}},
        {"beside a rectangle", with_shape(Group{{rect_object(0, 0, 40, 10), with_shape(star)}}), {1}},
        {"nested", with_shape(Group{{rect_object(0, 0, 40, 10), with_shape(Group{{with_shape(star)}})}}), {1, 0}},
    };
    using Turn = void (*)(EditorApp&);
    for (const Case& c : cases) {
        // Turn{...} fixes the type to a plain function pointer, so both tuples have the same type
        // and the direction can be found below by comparing pointers.
        for (const auto& [way, turn, back] : {std::tuple{"clockwise", Turn{rotate_selection_cw}, Turn{rotate_selection_ccw}},
                                              std::tuple{"counter-clockwise", Turn{rotate_selection_ccw},
                                                         Turn{rotate_selection_cw}}}) {
            SCOPED_TRACE(fmt::format("{}, {}", c.name, way));
            EditorApp app = app_with({c.group});
            app.primary_selection = 0;
            // Follows the child indices down from the top object on each call, so it reads the
            // present state: {1, 0} means the second child, then that group's first child.
            auto star_of = [&] {
                const Obj* object = &layer_objects(app)[0];
                for (std::size_t index : c.star_at) object = &std::get<Group>(object->kind).children[index];
                return std::get<Polygon>(object->kind);
            };
            const Bounds box = bounds_of(app, 0);
            const Vec2f centre = (box.min + box.max) / 2.0f;
            const Vec2f d = star.center - centre;

            turn(app);
            const Polygon once = star_of();
            EXPECT_EQ(once.radius, star.radius);
            const bool clockwise = turn == Turn{rotate_selection_cw};
            // Clockwise takes the offset (d.x, d.y) to (d.y, -d.x), and counter-clockwise to
            // (-d.y, d.x).
            EXPECT_NEAR(once.center.x, centre.x + (clockwise ? d.y : -d.y), 1e-3f);
            EXPECT_NEAR(once.center.y, centre.y + (clockwise ? -d.x : d.x), 1e-3f);
            back(app);
            EXPECT_NEAR(star_of().center.x, star.center.x, 1e-3f) << "the other way undoes it";
            EXPECT_NEAR(star_of().center.y, star.center.y, 1e-3f);
            // The angle can be compared directly here, as one quarter is added and the same
            // quarter taken away. After the four turns below only the radius and centre are
            // checked.
            EXPECT_NEAR(star_of().angle_rad, star.angle_rad, 1e-6f);

            // Four turns bring it back where it was.
            for (int press = 0; press < 4; ++press) turn(app);
            EXPECT_EQ(star_of().radius, star.radius);
            EXPECT_NEAR(star_of().center.x, star.center.x, 1e-3f);
            EXPECT_NEAR(star_of().center.y, star.center.y, 1e-3f);
        }
    }
}

// A star beside other children, which alone makes edges of the group's box:
// four counter-clockwise presses give every child back, and so does one
// press each way where the group's other children are one rectangle (more
// of them are fitted into the exchanged box, not turned, counter-clockwise).
TEST(ArrangeRotate, StarsBesideOtherChildrenComeBackAfterFourTurns) {
    const Polygon star{{470.4f, 260.2f}, 40.0f, 5, 0.5f, 0.0f};
    const Polygon small_star{{20.3f, 45.1f}, 18.0f, 5, 0.4f, 0.3f};
    struct Case {
        const char* name;
        Obj group;
        bool one_rectangle;  // the group's only children besides stars
    };
    const Case cases[] = {
        {"right of a rectangle", with_shape(Group{{rect_object(300, 200, 420, 250), with_shape(star)}}), true},
        {"left of two rectangles",
         with_shape(Group{{rect_object(50, 0, 150, 40), with_shape(small_star), rect_object(60, 50, 120, 90)}}), false},
        {"nested beside a rectangle",
         with_shape(Group{{rect_object(300, 200, 420, 250), with_shape(Group{{with_shape(star)}})}}), true},
        {"nested with a rectangle of its own",
         with_shape(Group{{rect_object(300, 200, 420, 250),
                           with_shape(Group{{with_shape(star), rect_object(440, 300, 470, 330)}})}}),
         false},
    };
    // Every leaf child's box, in order, and each star's centre.
    std::function<void(const Obj&, std::vector<Bounds>&)> leaves = [&](const Obj& object, std::vector<Bounds>& out) {
        // A group adds no box of its own, only those of its children, so the list has the same
        // order for the same tree.
        if (const auto* group = std::get_if<Group>(&object.kind)) {
            for (const Obj& child : group->children) leaves(child, out);
            return;
        }
        out.push_back(object_bounds(object).value());
        // A polygon adds a second box of zero size at its centre, right after its bounds. The
        // check at the end of this test recognises stars by min == max.
        if (const auto* polygon = std::get_if<Polygon>(&object.kind)) out.push_back({polygon->center, polygon->center});
    };
    auto expect_back = [&](const Obj& now, const std::vector<Bounds>& before, const char* what) {
        std::vector<Bounds> after;
        leaves(now, after);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(fmt::format("{}, box {}", what, i));
            EXPECT_NEAR(after[i].min.x, before[i].min.x, 0.05f);
            EXPECT_NEAR(after[i].min.y, before[i].min.y, 0.05f);
            EXPECT_NEAR(after[i].max.x, before[i].max.x, 0.05f);
            EXPECT_NEAR(after[i].max.y, before[i].max.y, 0.05f);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorApp app = app_with({c.group});
        app.primary_selection = 0;
        std::vector<Bounds> before;
        leaves(layer_objects(app)[0], before);
        const Bounds box = bounds_of(app, 0);

        rotate_selection_ccw(app);
        const Bounds turned = bounds_of(app, 0);
        EXPECT_NEAR(turned.max.x - turned.min.x, box.max.y - box.min.y, 0.05f) << "the box's sides exchanged";
        EXPECT_NEAR(turned.max.y - turned.min.y, box.max.x - box.min.x, 0.05f);
        // Sums of opposite edges are twice the centre, so the centre may drift by at most 0.025
        // here.
        EXPECT_NEAR(turned.min.x + turned.max.x, box.min.x + box.max.x, 0.05f) << "about the same centre";
        EXPECT_NEAR(turned.min.y + turned.max.y, box.min.y + box.max.y, 0.05f);
        for (int press = 1; press < 4; ++press) rotate_selection_ccw(app);
        expect_back(layer_objects(app)[0], before, "four presses");

        // Starts from the untouched group again, so that any drift from the four presses above
        // does not count.
        EditorApp both_ways = app_with({c.group});
        both_ways.primary_selection = 0;
        rotate_selection_ccw(both_ways);
        rotate_selection_cw(both_ways);
        std::vector<Bounds> after;
        leaves(layer_objects(both_ways)[0], after);
        // One press each way gives back every box only in the cases with a single rectangle. For
        // the others the loop below checks just the stars' centres.
        if (c.one_rectangle) {
            expect_back(layer_objects(both_ways)[0], before, "one press each way");
            continue;
        }
        // Each star's centre at least.
        for (std::size_t i = 0; i + 1 < before.size(); ++i) {
            if (before[i + 1].min != before[i + 1].max) continue;
            EXPECT_NEAR(after[i + 1].min.x, before[i + 1].min.x, 0.05f) << "a star's centre, one press each way";
            EXPECT_NEAR(after[i + 1].min.y, before[i + 1].min.y, 0.05f);
        }
    }
}

TEST(ArrangeRotate, TextAndGroupsKeepTheirOrientation) {
    EditorApp app = app_with({text_object({10, 50})});
    app.primary_selection = 0;
    Bounds before = bounds_of(app, 0);
    // The text's anchor is turned about the centre of its measured box, which must be read before
    // the turn. The characters stay upright at size 20.
    Vec2f center = (before.min + before.max) / 2.0f;
    rotate_selection_cw(app);
    const Text& text = std::get<Text>(layer_objects(app)[0].kind);
    EXPECT_FLOAT_EQ(text.at.x, center.x + (50.0f - center.y));
    EXPECT_FLOAT_EQ(text.at.y, center.y - (10.0f - center.x));
    EXPECT_FLOAT_EQ(text.size, 20.0f);

    // A group of two 10 × 10 squares side by side becomes a column: the right one goes on top.
    EditorApp grouped = app_with({with_shape(Group{{rect_object(0, 0, 10, 10), rect_object(10, 0, 20, 10)}})});
    grouped.primary_selection = 0;
    rotate_selection_cw(grouped);
    const Group& group = std::get<Group>(layer_objects(grouped)[0].kind);
    // The group's box is 20 × 10 with its centre at (10, 5). The left square's centre (5, 5) has
    // the offset (-5, 0), which turns into (0, 5), so that square ends up centred at (10, 10).
    EXPECT_EQ(group.children[0].kind, (Shape{Rect{{5, 5}, {15, 15}}}));
    EXPECT_EQ(group.children[1].kind, (Shape{Rect{{5, -5}, {15, 5}}}));
}

TEST(ArrangeRotate, CounterClockwiseAndScaleRefitTheBox) {
    EditorApp app = app_with({rect_object(30, 45, 70, 55), rect_object(80, 80, 120, 120)});
    app.primary_selection = 0;
    rotate_selection_ccw(app);
    // The 40 × 10 box keeps its centre (50, 50) and exchanges its sides, giving 45..55 by 30..70.
    EXPECT_EQ(bounds_of(app, 0), (Bounds{{45, 30}, {55, 70}}));
    EXPECT_EQ(app.status, "Rotated selection 90° counter-clockwise");

    app.primary_selection = 1;
    scale_selection(app, 1.25f);
    // Scaling also keeps the centre: 40 * 1.25 = 50, so the square around (100, 100) reaches from
    // 75 to 125.
    EXPECT_EQ(bounds_of(app, 1), (Bounds{{75, 75}, {125, 125}}));
    EXPECT_EQ(app.status, "Scaled selection by 125%");
    scale_selection(app, 0.8f);
    EXPECT_EQ(app.status, "Scaled selection by 80%");
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Rotate 90° CCW", "Scale", "Scale"}));
    EXPECT_TRUE(app.doc.dirty);
}

TEST(ArrangeRotate, MissingPrimaryOrBoundsStopsSilently) {
    // std::function gives the plain functions and the lambdas, which fix the extra arguments, one
    // common signature for the loop.
    std::vector<std::pair<const char*, std::function<void(EditorApp&)>>> operations = {
        {"rotate", rotate_selection_cw},
        {"rotate ccw", rotate_selection_ccw},
        {"scale", [](EditorApp& app) { scale_selection(app, 1.25f); }},
        {"flip", [](EditorApp& app) { flip_selection(app, true); }},
    };
    for (auto& [name, operation] : operations) {
        // Covers the three ways to have nothing to work on: no primary at all, an object without
        // bounds, and an index past the two objects.
        for (std::optional<std::size_t> primary : {std::optional<std::size_t>{}, std::optional<std::size_t>{1},
                                                   std::optional<std::size_t>{7}}) {
            SCOPED_TRACE(name);
            // Object 1 is an empty path: it has no bounds.
            EditorApp app = app_with({rect_object(0, 0, 10, 10), with_shape(Path{})});
            app.primary_selection = primary;
            operation(app);
            // An undo step here would give the user an undo that changes nothing, so the operation
            // must find its object before it records one.
            EXPECT_TRUE(app.undo_stack.empty());
            EXPECT_EQ(app.status, "unchanged");
            EXPECT_FALSE(app.doc.dirty);
        }
    }
}

TEST(ArrangeRestack, FrontBackAndOneLevel) {
    // All four rectangles start at the origin and differ in width, 1 to 4, so the right edge tells
    // which one is at a given index. The one of width 2 is selected.
    auto four = [] {
        EditorApp app = app_with({rect_object(0, 0, 1, 1), rect_object(0, 0, 2, 2), rect_object(0, 0, 3, 3),
                                  rect_object(0, 0, 4, 4)});
        app.primary_selection = 1;
        app.selection = {1};
        return app;
    };
    auto width_at = [](EditorApp& app, std::size_t i) { return bounds_of(app, i).max.x; };

    EditorApp front = four();
    reorder_to_front_or_back(front, true);
    EXPECT_EQ(width_at(front, 3), 2.0f);
    // The indices in the selection and the primary must follow the moved object. If they stayed at
    // 1 they would point at its former neighbour.
    EXPECT_EQ(front.selection, std::vector<std::size_t>{3});
    EXPECT_EQ(front.primary_selection, 3u);
    EXPECT_EQ(front.status, "Brought to front");
    EXPECT_EQ(undo_labels(front), std::vector<std::string>{"Reorder"});
    // Restacking changes what is saved, so the document must count as changed.
    EXPECT_TRUE(front.doc.dirty);

    EditorApp back = four();
    reorder_to_front_or_back(back, false);
    EXPECT_EQ(width_at(back, 0), 2.0f);
    EXPECT_EQ(back.status, "Sent to back");

    EditorApp forward = four();
    reorder_one_level(forward, true);
    // Moving one level exchanges neighbours, so the widths now run 1, 3, 2, 4.
    EXPECT_EQ(width_at(forward, 2), 2.0f);
    EXPECT_EQ(width_at(forward, 1), 3.0f);
    EXPECT_EQ(forward.primary_selection, 2u);
    EXPECT_EQ(forward.status, "Brought selection forward one level");
    EXPECT_TRUE(forward.doc.dirty);

    EditorApp top = four();
    // The last object cannot go further forward, nor the first further back, and neither attempt
    // may leave an undo step. The selection still holds index 1, which could move either way, so
    // this also shows that the primary decides.
    top.primary_selection = 3;
    reorder_one_level(top, true);
    top.primary_selection = 0;
    reorder_one_level(top, false);
    EXPECT_TRUE(top.undo_stack.empty());
    EXPECT_EQ(top.status, "unchanged");

    // Bring to Front records its step before it looks at the layer.
    EditorApp beyond = four();
    beyond.primary_selection = 9;
    reorder_to_front_or_back(beyond, true);
    EXPECT_EQ(undo_labels(beyond), std::vector<std::string>{"Reorder"});
    EXPECT_EQ(beyond.status, "unchanged");
}
