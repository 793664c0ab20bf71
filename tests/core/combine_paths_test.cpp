/*
 * Checks how combine_paths merges the selected objects of one layer into a single path, and what
 * it leaves untouched when it cannot. The helpers build an app whose objects are all selected; a
 * test then runs an operation by name and reads back the status, the layer, the undo stack and in
 * places the dirty flag. Boolean results are compared as sorted points or by area, so the checks
 * do not depend on where an outline starts or which way it runs. Join is compared in order,
 * because there the sequence of points is the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/edit/history.h"
#include "app/object/combine_paths.h"
#include "edit_fixture.h"

using namespace tavorline;
using tavorline::testing::app_with_rects;
using tavorline::testing::layer_objects;
using tavorline::testing::state_in_sync;

namespace {

// The corners may be given in any order, which OutlinesPerShape uses to pass a reversed rectangle.
// An empty name keeps whatever name new_object gave.
Obj box(float x0, float y0, float x1, float y1, std::string name = "") {
    Obj object = new_object(Rect{{x0, y0}, {x1, y1}, 0.0f, true}, opaque(10, 20, 30), opaque(1, 2, 3));
    if (!name.empty()) object.name = std::move(name);
    return object;
}

// Has a stroke but no fill, and no handles, so its segments are straight.
Obj open_path(std::vector<Vec2f> points) { return new_object(Path{std::move(points), false, {}}, std::nullopt, opaque(0, 0, 0)); }

// A state whose first layer holds the objects, all of them selected.
EditorApp with_selected(std::vector<Obj> objects) {
    // The objects are written straight into the layer, past the editing operations, so the current
    // state has to be synced by hand before a test compares or undoes anything. The topmost object
    // becomes primary; with an empty list both the selection and the primary stay unset.
    EditorApp app = app_with_rects(0);
    layer_objects(app) = std::move(objects);
    sync_current_state(current_page_mut(app.doc));
    for (std::size_t i = 0; i < layer_objects(app).size(); ++i) app.selection.push_back(i);
    if (!app.selection.empty()) app.primary_selection = app.selection.back();
    return app;
}

// Shoelace formula: the cross products of neighbouring points add up to twice the signed area, and
// the modulo joins the last point to the first. A 10 × 10 square sums to ±200 and gives 100. The
// absolute value makes the winding direction irrelevant, and an empty list gives 0.
double area(const std::vector<Vec2f>& points) {
    double sum = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2f& a = points[i];
        const Vec2f& b = points[(i + 1) % points.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return std::fabs(sum) / 2.0;
}

// Orders by x, then by y, so two outlines with the same corners compare equal wherever they begin.
// It says nothing about how the corners are connected.
std::vector<Vec2f> sorted(std::vector<Vec2f> points) {
    std::sort(points.begin(), points.end(), [](Vec2f a, Vec2f b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    return points;
}

// Throws std::bad_variant_access when the object is not a path, which fails the test. The
// reference points into the layer, so it must not be used after the layer's objects are replaced.
const Path& path_of(EditorApp& app, std::size_t index) { return std::get<Path>(layer_objects(app)[index].kind); }

}  // namespace

TEST(CombinePaths, UnionOfOverlappingRectanglesGivesOneClosedOutline) {
    EditorApp app = with_selected({box(0, 0, 10, 10, "Lower"), box(5, 5, 15, 15, "Upper")});
    combine_paths(app, "union");
    EXPECT_EQ(app.status, "Applied Combine Paths: union");
    ASSERT_EQ(layer_objects(app).size(), 1u);
    const Obj& result = layer_objects(app)[0];
    // Both boxes have the same colours, so the name is what shows that the result inherits from
    // the lowest object.
    EXPECT_EQ(result.name, "Lower");
    EXPECT_EQ(result.fill, opaque(10, 20, 30));
    const Path& path = std::get<Path>(result.kind);
    EXPECT_TRUE(path.closed);
    EXPECT_TRUE(path.handles.empty());
    // The fixed-point round trip gives back the exact corners.
    EXPECT_EQ(sorted(path.points), sorted({{0, 0}, {10, 0}, {10, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 10}, {0, 10}}));
    EXPECT_EQ(app.primary_selection, 0u);
    EXPECT_EQ(app.selection, std::vector<std::size_t>{0});
    EXPECT_TRUE(state_in_sync(app));
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Combine Paths");
    // One undo has to bring back both sources, since the whole combination is a single step.
    undo(app);
    EXPECT_EQ(layer_objects(app).size(), 2u);
}

TEST(CombinePaths, RefusedResultsLeaveNoStep) {
    struct Row {
        const char* operation;
        std::vector<Obj> objects;
        const char* status;
    };
    // The union boxes leave a gap of 10 and would need two outlines, the intersect boxes share no
    // area, and a line or a group offers no closed shape.
    const Row rows[] = {
        {"union", {box(0, 0, 10, 10), box(20, 0, 30, 10)},
         "Combine Paths failed: union needs two closed, non-degenerate paths"},
        // A hole in the middle cannot be held by one outline.
        {"punch", {box(0, 0, 30, 30), box(10, 10, 20, 20)},
         "Combine Paths failed: punch needs two closed, non-degenerate paths"},
        {"intersect", {box(0, 0, 10, 10), box(20, 20, 30, 30)},
         "Combine Paths failed: intersect needs two closed, non-degenerate paths"},
        {"union", {box(0, 0, 10, 10), new_object(Line{{0, 0}, {20, 20}}, std::nullopt, opaque(0, 0, 0))},
         "Combine Paths failed: union needs two closed, non-degenerate paths"},
        {"join", {new_object(Group{}, std::nullopt, std::nullopt), new_object(Group{}, std::nullopt, std::nullopt)},
         "Combine Paths failed: Join needs at least one path with two points"},
    };
    for (const Row& row : rows) {
        EditorApp app = with_selected(row.objects);
        // With one step already on the stack, the size and label checks catch both a step that was
        // added and one that was removed by a failed operation.
        push_history(app, "Earlier");
        const ObjectList before = layer_objects(app);
        combine_paths(app, row.operation);
        EXPECT_EQ(app.status, row.status);
        EXPECT_EQ(layer_objects(app), before) << row.operation;
        ASSERT_EQ(app.undo_stack.size(), 1u) << row.operation;
        EXPECT_EQ(app.undo_stack.back().label, "Earlier");
    }
}

TEST(CombinePaths, BooleanRulesByName) {
    struct Row {
        const char* operation;
        double area;
    };
    // A 10 × 10 square and a 10 × 10 square shifted right by 5.
    for (Row row : {Row{"union", 150}, Row{"xor", 150}, Row{"intersect", 50}, Row{"crop", 50}, Row{"punch", 50}}) {
        // The squares share a strip 5 wide and 10 high, so union covers 100 + 100 - 50 = 150, and
        // punch leaves 100 - 50 = 50.
        EditorApp app = with_selected({box(0, 0, 10, 10), box(5, 0, 15, 10)});
        combine_paths(app, row.operation);
        ASSERT_EQ(layer_objects(app).size(), 1u) << row.operation;
        const Path& path = path_of(app, 0);
        EXPECT_EQ(area(path.points), row.area) << row.operation;
        // Intersect and punch both leave an area of 50, so area alone cannot tell them apart. What
        // punch keeps must be the left half of the lower square.
        if (std::string_view(row.operation) == "punch") {
            EXPECT_TRUE(std::all_of(path.points.begin(), path.points.end(), [](Vec2f p) { return p.x <= 5; }));
        }
    }
    // An ellipse is combined as its 24-point outline, mapped back to within
    // the integer resolution.
    Obj ellipse = new_object(Ellipse{{0, 0}, {10, 6}, true}, std::nullopt, std::nullopt);
    // The box encloses the whole ellipse, so intersecting must hand back the ellipse's own
    // outline.
    EditorApp inside = with_selected({box(-20, -20, 20, 20), ellipse});
    combine_paths(inside, "intersect");
    const std::vector<Vec2f> got = sorted(path_of(inside, 0).points), expected = sorted(object_outline(ellipse));
    ASSERT_EQ(got.size(), 24u);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-6f);
        EXPECT_NEAR(got[i].y, expected[i].y, 1e-6f);
    }

    // A notch: punching through one edge.
    EditorApp app = with_selected({box(0, 0, 30, 30), box(10, -5, 20, 10)});
    // The upper box sticks out above the lower one, so the cut opens the edge instead of making a
    // hole. It removes 10 × 10 = 100 and adds four corners to the original four.
    combine_paths(app, "punch");
    EXPECT_EQ(path_of(app, 0).points.size(), 8u);
    EXPECT_EQ(area(path_of(app, 0).points), 900 - 100);
}

TEST(CombinePaths, FoldsLeftToRightOverThreeObjects) {
    // The lowest two are united first: apart, they fail even though the third bridges them.
    EditorApp app = with_selected({box(0, 0, 10, 10), box(20, 0, 30, 10), box(5, 0, 25, 10)});
    combine_paths(app, "union");
    EXPECT_EQ(app.status, "Combine Paths failed: union needs two closed, non-degenerate paths");
    EXPECT_EQ(layer_objects(app).size(), 3u);

    // The same boxes in another order: the first two reach from 0 to 25, and the third extends
    // that to 30, giving 30 × 10 = 300.
    app = with_selected({box(0, 0, 10, 10), box(5, 0, 25, 10), box(20, 0, 30, 10)});
    combine_paths(app, "union");
    ASSERT_EQ(layer_objects(app).size(), 1u);
    EXPECT_EQ(area(path_of(app, 0).points), 300);
}

TEST(CombinePaths, JoinChainsNearestEnds) {
    // Nearest ends are both starts: the first path is reversed, the second
    // follows in its own direction; coinciding ends are not repeated.
    EditorApp app = with_selected({open_path({{0, 0}, {-10, 0}}), open_path({{0.005f, 0}, {10, 0}, {10, 9}}),
                                   new_object(Line{{10, 10}, {20, 20}}, std::nullopt, opaque(0, 0, 0))});
    // The two starts lie 0.005 apart and count as one point, so seven input points become six. The
    // line starts 1 away from (10, 9), which is too far to merge, and both points stay.
    combine_paths(app, "join");
    EXPECT_EQ(app.status, "Applied Combine Paths: join");
    const Path& path = path_of(app, 0);
    EXPECT_FALSE(path.closed);
    EXPECT_EQ(path.points, (std::vector<Vec2f>{{-10, 0}, {0, 0}, {10, 0}, {10, 9}, {10, 10}, {20, 20}}));
}

TEST(CombinePaths, OutlinesPerShape) {
    // Reversed corners are put in order first: the outline starts at the minimum corner and goes
    // along the top edge, with y growing downwards.
    EXPECT_EQ(object_outline(box(10, 10, 0, 0)), (std::vector<Vec2f>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    std::vector<Vec2f> ellipse = object_outline(new_object(Ellipse{{0, 0}, {20, 10}, true}, std::nullopt, std::nullopt));
    ASSERT_EQ(ellipse.size(), 24u);
    // The first pair is the centre and the second the radii, so angle 0 lies at (20, 0). The 24
    // points are 15° apart, which puts index 6 at 90°.
    EXPECT_EQ(ellipse[0], (Vec2f{20, 0}));
    EXPECT_NEAR(ellipse[6].y, 10.0f, 1e-5f);  // 90°: downwards on screen
    EXPECT_TRUE(object_outline(new_object(Group{}, std::nullopt, std::nullopt)).empty());
    Slice slice;
    slice.min = {5, 5};
    slice.max = {1, 1};
    EXPECT_EQ(object_outline(new_object(slice, std::nullopt, std::nullopt)),
              (std::vector<Vec2f>{{1, 1}, {5, 1}, {5, 5}, {1, 5}}));
}

TEST(CombinePaths, SingleObjectAndEmptySelection) {
    EditorApp app = with_selected({});
    combine_paths(app, "union");
    EXPECT_EQ(app.status, "Select 1 or 2 objects first");
    EXPECT_TRUE(app.undo_stack.empty());

    // A single object is still converted to a path although union then asks for more objects, so
    // this message comes with a changed document.
    app = with_selected({box(0, 0, 10, 10)});
    combine_paths(app, "union");
    EXPECT_EQ(app.status, "Select 2+ objects to apply union");
    EXPECT_TRUE(std::holds_alternative<Path>(layer_objects(app)[0].kind));
    ASSERT_EQ(app.undo_stack.size(), 1u) << "only the conversion is a step";
    EXPECT_EQ(app.undo_stack.back().label, "Convert to Path");

    app = with_selected({open_path({{0, 0}, {10, 0}, {10, 10}})});
    // Cleared so that a true value afterwards can come from the join alone.
    app.doc.dirty = false;
    combine_paths(app, "join");
    EXPECT_EQ(app.status, "Closed path endpoints (Join)");
    EXPECT_TRUE(path_of(app, 0).closed);
    EXPECT_TRUE(app.doc.dirty);
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Combine Paths");

    // Joining a path that is already closed changes nothing and records nothing.
    app.undo_stack.clear();
    app.doc.dirty = false;
    // The status is the same as for a real change, so the undo stack and the dirty flag are what
    // show that nothing happened.
    combine_paths(app, "join");
    EXPECT_EQ(app.status, "Closed path endpoints (Join)");
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_FALSE(app.doc.dirty);
}

TEST(CombinePaths, StaleIndicesEndSilently) {
    EditorApp app = with_selected({box(0, 0, 10, 10), box(5, 5, 15, 15)});
    // Index 7 is past the two objects in the layer. One stale index stops the whole operation,
    // even though index 0 is valid.
    app.selection = {0, 7};
    // A marker text: if combine_paths wrote any message at all, it would be overwritten.
    app.status = "unchanged";
    combine_paths(app, "union");
    EXPECT_EQ(app.status, "unchanged");
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_EQ(layer_objects(app).size(), 2u);
}
