/*
 * Exercises the path and shape edits on a document with one primary-selected object. Each test
 * builds a fresh state, runs an edit and reads back the geometry, the status message, the undo
 * stack and the dirty flag. Edits that change geometry record one labelled step, except corner
 * roundness, which records none; refused or empty edits must leave the stack as it was. Many
 * expected values are exact, so they fix the rounding, tolerance and clamping rules of the edits
 * as well as their general effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <fmt/format.h>

#include "app/edit/history.h"
#include "app/object/path_edit.h"
#include "edit_fixture.h"
#include "geometry/geometry.h"

using namespace tavorline;
using tavorline::testing::app_with_rects;
using tavorline::testing::layer_objects;
using tavorline::testing::state_in_sync;

namespace {

// Gives a braced list a vector type so that it can stand inside EXPECT_EQ; a bare braced list
// cannot be compared there, and the preprocessor would split it at its commas.
std::vector<Vec2f> points_from(std::initializer_list<Vec2f> list) { return list; }

// A state whose only object is primary-selected.
EditorApp with_object(Obj object) {
    // Starting from zero rectangles makes the pushed object index 0, the index that both selection
    // fields and the helpers below rely on.
    EditorApp app = app_with_rects(0);
    layer_objects(app).push_back(std::move(object));
    sync_current_state(current_page_mut(app.doc));
    app.primary_selection = 0;
    app.selection = {0};
    // Cleared last, so that a dirty flag seen later comes from the edit under test and not from
    // this setup.
    app.doc.dirty = false;
    return app;
}

EditorApp with_path(std::vector<Vec2f> points, bool closed = false, std::vector<PathHandles> handles = {}) {
    return with_object(new_object(Path{std::move(points), closed, std::move(handles)}, opaque(9, 9, 9), std::nullopt));
}

Obj box(float x0, float y0, float x1, float y1, float radius = 0.0f) {
    return new_object(Rect{{x0, y0}, {x1, y1}, radius, true}, opaque(9, 9, 9), std::nullopt);
}

// Throws std::bad_variant_access if the object is not a Path. The reference points into the app's
// state, so fetch it again after an edit instead of keeping it.
const Path& path_of(EditorApp& app, std::size_t index = 0) { return std::get<Path>(layer_objects(app)[index].kind); }

// No step, no dirty flag, the object untouched.
void expect_untouched(const EditorApp& app, const Obj& before, const char* what) {
    EXPECT_TRUE(app.undo_stack.empty()) << what;
    EXPECT_FALSE(app.doc.dirty) << what;
    EXPECT_EQ(current_page_ref(app.doc).layers[0].objects[0], before) << what;
}

}  // namespace

// The cut falls on anchor n / 2, which both halves keep. With 4 points the cut is at 2, giving
// anchors 0 to 2 and 2 to 3, so 3 and 2; with 5 it is also at 2, giving 3 and 3. A closed path
// yields two open ones, so the segment from the last anchor back to the first is dropped.
TEST(KnifeSplit, CutsAtTheMiddleAnchor) {
    struct Row {
        std::size_t points;
        std::size_t first, second;
    };
    for (Row row : {Row{4, 3, 2}, Row{5, 3, 3}}) {
        std::vector<Vec2f> points;
        std::vector<PathHandles> handles;
        for (std::size_t i = 0; i < row.points; ++i) {
            points.push_back({float(i), 0});
            handles.push_back({{float(i), 1}, {float(i), 2}});
        }
        EditorApp app = with_path(points, true, handles);
        layer_objects(app).write(0).name = "Wave";
        knife_split_path(app);
        EXPECT_EQ(app.status, "Split path into two contiguous contours");
        ASSERT_EQ(layer_objects(app).size(), 2u);
        const Path& first = path_of(app, 0);
        const Path& second = path_of(app, 1);
        EXPECT_EQ(first.points.size(), row.first);
        EXPECT_EQ(second.points.size(), row.second);
        EXPECT_EQ(first.points.back(), second.points.front()) << "the middle anchor belongs to both";
        EXPECT_EQ(second.points.back(), points.back());
        EXPECT_EQ(first.handles.size(), row.first);
        // Handles are cut at the same index as the anchors, so each half keeps its handles paired
        // with its points.
        EXPECT_EQ(second.handles.front(), handles[row.points / 2]);
        EXPECT_FALSE(first.closed || second.closed);
        EXPECT_EQ(layer_objects(app)[0].name, "Wave");
        EXPECT_EQ(layer_objects(app)[1].name, "Split Path");
        EXPECT_EQ(layer_objects(app)[1].fill, opaque(9, 9, 9));
        ASSERT_EQ(app.undo_stack.size(), 1u);
        EXPECT_EQ(app.undo_stack.back().label, "Knife Split Path");
        EXPECT_TRUE(state_in_sync(app));
    }
    // Three points are too few to split: the edit returns without even a message.
    EditorApp app = with_path({{0, 0}, {1, 0}, {2, 0}});
    app.status = "unchanged";
    Obj before = layer_objects(app)[0];
    knife_split_path(app);
    EXPECT_EQ(app.status, "unchanged");
    expect_untouched(app, before, "three points");
}

TEST(AlterPathBounds, GrowsAndShrinksAroundTheCentre) {
    struct Row {
        float side, amount;
        Bounds expected;
        const char* status;
    };
    // The amount moves each side, so 10 by 4 gives -4 to 14. At 8 by -4 the sides meet at 4 and
    // the empty box is widened to 1 px. At 6 by -4 they cross, minimum 4 and maximum 2, and are
    // put back in order as 2 to 4.
    const Row rows[] = {
        {10, 4, {{-4, -4}, {14, 14}}, "Expanded path bounds by +4px"},
        {8, -4, {{4, 4}, {5, 5}}, "Inset path bounds by -4px"},
        {6, -4, {{2, 2}, {4, 4}}, "Inset path bounds by -4px"},
    };
    for (const Row& row : rows) {
        EditorApp app = with_object(box(0, 0, row.side, row.side));
        alter_path_bounds(app, row.amount);
        EXPECT_EQ(app.status, row.status);
        EXPECT_EQ(object_bounds(layer_objects(app)[0]), row.expected) << row.side;
        EXPECT_EQ(app.undo_stack.back().label, "Alter Path Bounds");
        EXPECT_TRUE(app.doc.dirty);
    }
}

TEST(SimplifyPath, DropsCollinearPointsOnceAndClearsHandles) {
    std::vector<Vec2f> line;
    for (int i = 0; i < 10; ++i) line.push_back({float(i), float(i) * 2});
    EditorApp app = with_path(line);
    // The indices refer to anchors that simplifying may remove, so the edit has to empty this
    // list.
    app.selected_points = {3};
    simplify_path(app);
    EXPECT_EQ(app.status, "Simplified path within 0.75px tolerance");
    EXPECT_EQ(path_of(app).points, points_from({{0, 0}, {9, 18}}));
    EXPECT_TRUE(app.selected_points.empty());
    EXPECT_EQ(app.undo_stack.size(), 1u);

    // The result is stable: a second run finds nothing to drop and adds no step.
    simplify_path(app);
    EXPECT_EQ(app.status, "Path is already within the simplify tolerance");
    EXPECT_EQ(app.undo_stack.size(), 1u);

    // A curve keeps its flattened corners but loses its handles.
    app = with_path({{0, 0}, {100, 0}}, false, {{{0, 0}, {0, 60}}, {{0, 60}, {0, 0}}});
    // With handles 60 down, the curve's middle lies at y = (3 * 60 + 3 * 60) / 8 = 45, far outside
    // the tolerance, so more than the two end anchors must remain.
    simplify_path(app);
    EXPECT_TRUE(path_of(app).handles.empty());
    EXPECT_GT(path_of(app).points.size(), 2u);
}

TEST(SimplifyPath, ClosedRingsAndRefusals) {
    // The ring splits at the corner farthest from the start; the collinear
    // midpoints go, the corners stay.
    EditorApp app = with_path({{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}}, true);
    // The first half runs from (0, 0) to (10, 10). Its corner (10, 0) is about 7.07 from that
    // chord and stays; (5, 0) then lies on the line from (0, 0) to (10, 0) and goes. The start is
    // not repeated at the end of the closed result.
    simplify_path(app);
    EXPECT_EQ(path_of(app).points, points_from({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_TRUE(path_of(app).closed);

    // Farthest point is the last one: nothing to do.
    app = with_path({{0, 0}, {1, 0}, {1, 1}, {5, 5}}, true);
    simplify_path(app);
    EXPECT_EQ(app.status, "Path is already within the simplify tolerance");
    EXPECT_TRUE(app.undo_stack.empty());

    // A shape that is not a path and a missing selection get different messages, and neither adds
    // a step.
    app = with_object(box(0, 0, 5, 5));
    simplify_path(app);
    EXPECT_EQ(app.status, "Convert the selection to a path before simplifying");
    app.primary_selection.reset();
    simplify_path(app);
    EXPECT_EQ(app.status, "Select a path to simplify");
    EXPECT_TRUE(app.undo_stack.empty());
}

// A point stays only if its distance is greater than 0.75. The value 0.75 is exact in float, so
// the boundary case does not depend on rounding. In the third case start and end coincide, so
// there is no line to measure from; (3, 3) is about 4.24 from the start and stays.
TEST(DouglasPeucker, ToleranceIsStrict) {
    EXPECT_EQ(douglas_peucker({{0, 0}, {5, 0.76f}, {10, 0}}).size(), 3u);
    EXPECT_EQ(douglas_peucker({{0, 0}, {5, 0.75f}, {10, 0}}).size(), 2u);
    EXPECT_EQ(douglas_peucker({{0, 0}, {3, 3}, {0, 0}}).size(), 3u) << "degenerate chord measures to its start";
}

TEST(SnapToPixel, RoundsAnchorsAndBounds) {
    EditorApp app = with_path({{2.5f, -2.5f}, {1.2f, 7.7f}});
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    snap_to_pixel(app);
    EXPECT_EQ(app.status, "Snapped selection coordinates to pixel grid");
    EXPECT_EQ(path_of(app).points, points_from({{3, -3}, {1, 8}}));
    EXPECT_EQ(app.undo_stack.back().label, "Snap to Pixel");
    EXPECT_TRUE(app.doc.dirty);

    // A box has its edges rounded one by one, so its size may change: 10.5 goes to 11 while 10.49
    // goes to 10.
    app = with_object(box(0.4f, 0.6f, 10.5f, 10.49f));
    snap_to_pixel(app);
    EXPECT_EQ(object_bounds(layer_objects(app)[0]), (Bounds{{0, 1}, {11, 10}}));
}

// A polygon cannot take the rounded box's aspect: it moves onto the pixels
// at its size, and a second snap finds nothing to change.
TEST(SnapToPixel, PolygonsMoveOntoWholePixelsAtTheirSize) {
    struct Case {
        const char* name;
        Polygon polygon;
    };
    const Case cases[] = {
        {"star", Polygon{{300.4f, 300.2f}, 64, 5, 0.5f, 0.0f}},
        {"turned pentagon", Polygon{{100.6f, 50.45f}, 30, 5, 1, 0.3f}},
        {"star left of and above the page", Polygon{{-40.7f, -12.3f}, 17.25f, 7, 0.4f, 1.1f}},
        // Its moved box reads back an ulp left of x 128.
        {"star landing beside the pixel", Polygon{{221.7f, 345.1f}, 98, 5, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorApp app = with_object(new_object(c.polygon, opaque(9, 9, 9), std::nullopt));
        const Bounds before = object_bounds(layer_objects(app)[0]).value();
        snap_to_pixel(app);
        const Polygon& snapped = std::get<Polygon>(layer_objects(app)[0].kind);
        // Exact comparisons, because a move must not touch these values; a scale to the rounded
        // box would alter the radius.
        EXPECT_EQ(snapped.radius, c.polygon.radius);
        EXPECT_EQ(snapped.sides, c.polygon.sides);
        EXPECT_EQ(snapped.star_inner, c.polygon.star_inner);
        EXPECT_EQ(snapped.angle_rad, c.polygon.angle_rad);
        const Bounds after = object_bounds(layer_objects(app)[0]).value();
        // Only the minimum corner is compared with a whole pixel. The maximum follows from the
        // unchanged size, and float arithmetic in the move needs the small tolerance.
        EXPECT_NEAR(after.min.x, std::round(before.min.x), 1e-4f);
        EXPECT_NEAR(after.min.y, std::round(before.min.y), 1e-4f);
        EXPECT_NEAR(after.max.x - after.min.x, before.max.x - before.min.x, 1e-4f);
        EXPECT_NEAR(after.max.y - after.min.y, before.max.y - before.min.y, 1e-4f);
        EXPECT_EQ(app.undo_stack.size(), 1u);
        EXPECT_EQ(app.undo_stack.back().label, "Snap to Pixel");
        EXPECT_TRUE(app.doc.dirty);
        EXPECT_TRUE(state_in_sync(app));

        const Obj snapped_object = layer_objects(app)[0];
        // The check for being on the grid has to allow for rounding error: a box an ulp away from
        // the pixel would otherwise be moved again and gain a second step.
        snap_to_pixel(app);
        EXPECT_EQ(layer_objects(app)[0], snapped_object);
        EXPECT_EQ(app.undo_stack.size(), 1u);
    }
}

// A group moves whole onto whole pixels: the stars in it (nested too) keep
// their radius, and a second snap is no step.
TEST(SnapToPixel, GroupsMoveOntoWholePixelsWithTheirStarsAtTheirRadius) {
    const Polygon star{{300.4f, 250.3f}, 80.4f, 5, 0.5f, 0.0f};
    auto shape = [](Shape kind) { return new_object(std::move(kind), opaque(9, 9, 9), std::nullopt); };
    // This local hides the helper function box for the rest of the test.
    const Rect box{{120.25f, 170.206f}, {180.5f, 200.75f}};
    struct Case {
        const char* name;
        Obj group;
    };
    const Case cases[] = {
        {"star alone", shape(Group{{shape(star)}})},
        {"star beside a rectangle", shape(Group{{shape(box), shape(star)}})},
        {"nested", shape(Group{{shape(box), shape(Group{{shape(star)}})}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorApp app = with_object(c.group);
        const Bounds before = object_bounds(layer_objects(app)[0]).value();
        snap_to_pixel(app);
        const Bounds after = object_bounds(layer_objects(app)[0]).value();
        EXPECT_NEAR(after.min.x, std::round(before.min.x), 1e-4f);
        EXPECT_NEAR(after.min.y, std::round(before.min.y), 1e-4f);
        EXPECT_NEAR(after.max.x - after.min.x, before.max.x - before.min.x, 1e-4f);
        EXPECT_NEAR(after.max.y - after.min.y, before.max.y - before.min.y, 1e-4f);
        std::vector<Polygon> stars;
        // A std::function is used because a lambda declared with auto cannot call itself by name.
        // It walks nested groups, so the star is found at whatever depth the case puts it.
        std::function<void(const Obj&)> find = [&](const Obj& object) {
            if (const Polygon* polygon = std::get_if<Polygon>(&object.kind)) stars.push_back(*polygon);
            if (const Group* group = std::get_if<Group>(&object.kind)) {
                for (const Obj& child : group->children) find(child);
            }
        };
        find(layer_objects(app)[0]);
        ASSERT_EQ(stars.size(), 1u);
        EXPECT_EQ(stars[0].radius, star.radius);
        EXPECT_EQ(app.undo_stack.size(), 1u);
        EXPECT_TRUE(app.doc.dirty);

        const Obj snapped = layer_objects(app)[0];
        snap_to_pixel(app);
        EXPECT_EQ(layer_objects(app)[0], snapped) << "a second snap changes nothing";
        EXPECT_EQ(app.undo_stack.size(), 1u);
    }
}

TEST(AlignPathPoints, AveragesTheChosenCoordinate) {
    EditorApp app = with_path({{0, 0}, {1, 2}, {5, 5}, {3, 8}});
    // Repeats count once and indices past the end are skipped, leaving anchors 1 and 3 with a mean
    // y of (2 + 8) / 2 = 5. Counting anchor 3 twice would give 6.
    app.selected_points = {3, 1, 3, 99};
    align_path_points(app, true);
    EXPECT_EQ(app.status, "Aligned path points horizontally");
    EXPECT_EQ(path_of(app).points, points_from({{0, 0}, {1, 5}, {5, 5}, {3, 5}}));
    // The flag picks the coordinate: true levels y, false levels x, here to (1 + 3) / 2 = 2.
    align_path_points(app, false);
    EXPECT_EQ(app.status, "Aligned path points vertically");
    EXPECT_EQ(path_of(app).points[1].x, 2.0f);
    EXPECT_EQ(app.undo_stack.size(), 2u);

    // Already aligned: the message stays, no step.
    align_path_points(app, false);
    EXPECT_EQ(app.undo_stack.size(), 2u);

    // Index 40 names no anchor, so one valid anchor is left, and two are needed.
    app.selected_points = {2, 40};
    align_path_points(app, true);
    EXPECT_EQ(app.status, "Shift-click at least two path anchors to align them");
}

// The change is added to the current radius and the sum is clamped to 0 to 120: 115 + 10 gives 120
// and 2 - 4 gives 0. The message reports the clamped radius, not the change.
TEST(CornerRoundness, ClampsAndRecordsNoStep) {
    struct Row {
        float radius, change, expected;
        const char* status;
    };
    for (Row row : {Row{115, 10, 120, "Adjusted corner roundness to 120px"}, Row{2, -4, 0, "Adjusted corner roundness to 0px"},
                    Row{0, 6, 6, "Adjusted corner roundness to 6px"}}) {
        EditorApp app = with_object(box(0, 0, 50, 50, row.radius));
        set_corner_roundness(app, row.change);
        EXPECT_EQ(app.status, row.status);
        EXPECT_EQ(std::get<Rect>(layer_objects(app)[0].kind).corner_radius, row.expected);
        EXPECT_TRUE(app.undo_stack.empty());
        EXPECT_TRUE(state_in_sync(app));
    }
    EditorApp app = with_object(new_object(Ellipse{{5, 5}, {5, 5}, true}, std::nullopt, std::nullopt));
    set_corner_roundness(app, 4);
    EXPECT_EQ(app.status, "Freeform corner rounding is unavailable; the path was left unchanged");
}

TEST(AddPathPoints, SubdividesWithoutChangingTheCurve) {
    // Being closed, the triangle also gets a midpoint on its last segment, (0, 5), so three
    // anchors become six. Straight segments end up with zero handles.
    EditorApp app = with_path({{0, 0}, {10, 0}, {0, 10}}, true);
    add_path_points(app);
    EXPECT_EQ(app.status, "Subdivided path segments with new anchor points");
    EXPECT_EQ(path_of(app).points, points_from({{0, 0}, {5, 0}, {10, 0}, {5, 5}, {0, 10}, {0, 5}}));
    for (const PathHandles& handle : path_of(app).handles) EXPECT_EQ(handle, PathHandles{});
    EXPECT_EQ(app.undo_stack.back().label, "Add Path Points");

    // Handles are offsets from their anchor, and the missing second entry counts as zero, so the
    // control points are (0, 0), (0, 8), (8, 0), (8, 0). Halving repeatedly gives (0, 4), (4, 4),
    // (8, 0), then (2, 4), (6, 2), and the middle (4, 3). The new anchor's handles are (2, 4) and
    // (6, 2) minus that middle: (-2, 1) and (2, -1).
    app = with_path({{0, 0}, {8, 0}}, false, {{{0, 0}, {0, 8}}});
    add_path_points(app);
    const Path& curve = path_of(app);
    ASSERT_EQ(curve.points.size(), 3u);
    EXPECT_EQ(curve.points[1], (Vec2f{4, 3}));
    EXPECT_EQ(curve.handles[0].outgoing, (Vec2f{0, 4}));
    EXPECT_EQ(curve.handles[1].incoming, (Vec2f{-2, 1}));
    EXPECT_EQ(curve.handles[1].outgoing, (Vec2f{2, -1}));
}

// An edit with nothing to change (the object already on the grid, a path
// with no room for more anchors, no object selected) keeps its message and
// records no step.
TEST(PathEdits, NothingToChangeRecordsNothing) {
    // Plain function pointers suffice because the lambdas in the table capture nothing. Each start
    // builds a fresh state, so the runs with and without a selection do not affect each other.
    struct Case {
        const char* name;
        void (*edit)(EditorApp&);
        EditorApp (*start)();
        const char* status;
    };
    const Case cases[] = {
        {"snap, already on the grid", snap_to_pixel, [] { return with_object(box(1, 2, 3, 4)); },
         "Snapped selection coordinates to pixel grid"},
        {"add points, 128 anchors", add_path_points, [] { return with_path(std::vector<Vec2f>(128, Vec2f{1, 1})); },
         "Subdivided path segments with new anchor points"},
    };
    for (const Case& test : cases) {
        for (bool selected : {true, false}) {
            SCOPED_TRACE(fmt::format("{}{}", test.name, selected ? "" : ", nothing selected"));
            EditorApp app = test.start();
            if (!selected) app.primary_selection.reset();
            const Obj before = layer_objects(app)[0];
            test.edit(app);
            EXPECT_EQ(app.status, test.status);
            expect_untouched(app, before, test.name);
        }
    }
}

// The minimum of three anchors guards closing alone: a closed path with two anchors can still be
// opened, but could not be closed again.
TEST(TogglePathClosure, OpensAlwaysAndClosesFromThreeAnchors) {
    EditorApp app = with_path({{0, 0}, {1, 1}});
    toggle_path_closure(app);
    EXPECT_EQ(app.status, "A closed path needs at least three anchors");
    EXPECT_TRUE(app.undo_stack.empty());

    app = with_path({{0, 0}, {1, 1}}, true);
    toggle_path_closure(app);
    EXPECT_EQ(app.status, "Opened path contour");
    EXPECT_FALSE(path_of(app).closed);

    app = with_path({{0, 0}, {1, 1}, {2, 0}});
    toggle_path_closure(app);
    EXPECT_EQ(app.status, "Closed path contour");
    EXPECT_TRUE(path_of(app).closed);
    EXPECT_EQ(app.undo_stack.back().label, "Toggle Path Closure");

    app = with_object(box(0, 0, 1, 1));
    toggle_path_closure(app);
    EXPECT_EQ(app.status, "Convert the selection to a path first");
    app.primary_selection.reset();
    toggle_path_closure(app);
    EXPECT_EQ(app.status, "Select a path first");
}
