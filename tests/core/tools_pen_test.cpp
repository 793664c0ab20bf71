/*
 * Drives the pen and path-node editing through press, drag and release calls, then reads the app
 * state they leave. Pen presses collect points in pen_points, and finishing or closing turns them
 * into a Path object on the layer. The subselection test starts from a finished path instead: a
 * press stores in app.drag what the following updates and release act on, so the calls must run in
 * that order.
 */
#include <gtest/gtest.h>

#include "app/edit/selection.h"
#include "app/tools/pen_nodes.h"
#include "tools_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Guide snapping is off so that points stay where a test puts them; zoom is a parameter because
// the closing distance depends on it.
EditorApp pen_app(float zoom = 1.0f) {
    EditorApp app = app_with_rects(0);
    app.snap_to_guides = false;
    app.doc.zoom = zoom;
    app.tool = Tool::Pen;
    return app;
}

const Path& path_of(EditorApp& app, std::size_t index = 0) { return std::get<Path>(layer_objects(app)[index].kind); }

}  // namespace

TEST(Pen, PointsThenADoubleClickFinishOpen) {
    EditorApp app = pen_app();
    pen_press(app, {10, 10}, false);
    EXPECT_EQ(app.status, "Pen: click to place the next point · double-click or Enter to finish · click the first point to close");
    EXPECT_EQ(app.pen_handle_drag, 0u);
    pen_release(app);
    EXPECT_FALSE(app.pen_handle_drag);
    pen_press(app, {100, 10}, false);
    EXPECT_EQ(app.status, "Pen: 2 points · double-click/Enter to finish");
    // A double click: its first press adds a point, its second finishes.
    pen_press(app, {100, 100}, false);
    // The second press repeats the position but adds nothing: three presses made three points, and
    // this fourth one ends the path.
    pen_press(app, {100, 100}, true);
    ASSERT_EQ(layer_objects(app).size(), 1u);
    EXPECT_EQ(path_of(app).points.size(), 3u);
    EXPECT_FALSE(path_of(app).closed);
    EXPECT_TRUE(app.pen_points.empty());
}

TEST(Pen, ClickingTheFirstPointCloses) {
    struct Case {
        float zoom;
        Vec2f click;
        bool closes;
    };
    // Below a zoom of 0.1 the closing distance stops growing. At 0.05 it is 80 units, so x = 89
    // (79 from the first point) closes and x = 91 (81 away) does not; 8 / 0.05 = 160 would close
    // both.
    const Case cases[] = {
        {1.0f, {15, 10}, true},      // 5 px away: within 8
        {1.0f, {19, 10}, false},     // 9 px away
        {0.05f, {89, 10}, true},     // 8 / 0.1 = 80 units
        {0.05f, {91, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click.x);
        EditorApp app = pen_app(c.zoom);
        for (Vec2f p : {Vec2f{10, 10}, Vec2f{300, 10}, Vec2f{300, 300}}) pen_press(app, p, false);
        pen_press(app, c.click, false);
        if (c.closes) {
            ASSERT_EQ(layer_objects(app).size(), 1u);
            EXPECT_TRUE(path_of(app).closed);
            EXPECT_EQ(path_of(app).points.size(), 3u);  // the closing click adds no point
            EXPECT_EQ(layer_objects(app)[0].fill, app.fill_color);
            EXPECT_EQ(app.status, "Closed vector path created");
            EXPECT_FALSE(app.pen_handle_drag);
        } else {
            EXPECT_EQ(app.pen_points.size(), 4u);
        }
    }
    // Two points and a click on the first: closing needs three already.
    EditorApp two = pen_app();
    pen_press(two, {10, 10}, false);
    pen_press(two, {100, 10}, false);
    pen_press(two, {10, 10}, false);
    EXPECT_EQ(two.pen_points.size(), 3u);
    EXPECT_TRUE(layer_objects(two).empty());
}

TEST(Pen, DraggingAfterAClickPullsSymmetricHandles) {
    EditorApp app = pen_app();
    pen_press(app, {50, 50}, false);
    // Handles are offsets from their point: (70, 40) - (50, 50) gives (20, -10), and the incoming
    // side is its negative.
    pen_handle_drag_update(app, {70, 40});
    EXPECT_EQ(app.pen_handles[0].outgoing, (Vec2f{20, -10}));
    EXPECT_EQ(app.pen_handles[0].incoming, (Vec2f{-20, 10}));
    app.pen_points.clear();  // the path went away during the drag
    // pen_handle_drag still holds index 0 here, so the update has to notice that the point is gone
    // and end the drag instead of using a stale index.
    pen_handle_drag_update(app, {80, 40});
    EXPECT_FALSE(app.pen_handle_drag);
}

TEST(NearestPathPoint, WithinTheRadiusTiesToTheEarlier) {
    const std::vector<Vec2f> points{{0, 0}, {10, 0}, {10, 0}, {30, 0}};
    EXPECT_EQ(nearest_path_point(points, {9, 0}, 10), 1u);
    EXPECT_EQ(nearest_path_point(points, {20, 0}, 10), 1u);  // 10 from both: the earlier
    EXPECT_FALSE(nearest_path_point(points, {50, 0}, 10));
    EXPECT_FALSE(nearest_path_point({}, {0, 0}, 10));
}

TEST(Subselection, NodesAndHandlesOfTheSelectedPath) {
    EditorApp app = pen_app();
    app.tool = Tool::Subselection;
    Path path;
    path.points = {{100, 100}, {200, 100}, {200, 200}};
    path.handles = {{{0, 0}, {0, 0}}, {{0, 0}, {30, 0}}, {}};
    place(app, new_object(path, std::nullopt, opaque(0, 0, 0)));
    select_only(app, 0);

    // A zero-length handle cannot be picked: the node under it is.
    tool_press(app, {101, 100}, false, false, false);
    ASSERT_EQ(app.drag->kind, DragKind::MovePathNode);
    EXPECT_EQ(app.drag->index, 0u);
    EXPECT_EQ(app.selected_points, std::vector<std::size_t>{0});
    // The node goes to the pointer itself, without keeping the 1-unit gap of the press; a relative
    // move would give (89, 95).
    tool_drag_update(app, {90, 95}, false);
    EXPECT_EQ(path_of(app).points[0], (Vec2f{90, 95}));
    tool_release(app, {90, 95}, false);
    EXPECT_EQ(app.undo_stack.back().label, "Move Path Node");

    // The outgoing handle of node 1 ends at (230, 100).
    tool_press(app, {228, 101}, false, false, false);
    ASSERT_EQ(app.drag->kind, DragKind::MovePathHandle);
    EXPECT_EQ(app.drag->handle_side, 1u);
    // The stored value is pointer minus node: (240, 120) - (200, 100) = (40, 20).
    tool_drag_update(app, {240, 120}, false);
    EXPECT_EQ(path_of(app).handles[1].outgoing, (Vec2f{40, 20}));
    tool_release(app, {240, 120}, false);
    EXPECT_EQ(app.undo_stack.back().label, "Move Path Handle");

    // Shift adds a node; Shift on a selected node removes it and starts no drag.
    app.selected_points = {0};
    tool_press(app, {200, 200}, false, false, true);
    EXPECT_EQ(app.selected_points, (std::vector<std::size_t>{0, 2}));
    tool_release(app, {200, 200}, false);
    // Counted after the release, so that the comparison below covers the deselecting press alone.
    const std::size_t steps = app.undo_stack.size();
    app.drag.reset();
    tool_press(app, {200, 200}, false, false, true);
    EXPECT_EQ(app.selected_points, std::vector<std::size_t>{0});
    // The message counts anchors from one, so index 2 reads as anchor 3.
    EXPECT_EQ(app.status, "Deselected anchor 3");
    EXPECT_FALSE(app.drag);
    EXPECT_EQ(app.undo_stack.size(), steps);
}
