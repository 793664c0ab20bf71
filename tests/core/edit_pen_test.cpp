/*
 * Fills the pen fields of an app by hand, ends the path with finish_pen_path, then checks the
 * document, the selection and the undo stack. A path too short to draw is dropped and only the pen
 * state is cleared. A longer one becomes the last object of the layer and the sole selection, with
 * a single undo step behind it. Each case builds its own app, so no pen points or undo steps carry
 * over.
 */
#include <gtest/gtest.h>

#include "app/pen.h"
#include "edit_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

TEST(FinishPenPath, FewerThanTwoPointsAreDiscardedWithoutAStep) {
    EditorApp app = app_with_rects(1);
    app.pen_points = {{1, 1}};
    app.pen_handles = {{}};
    app.pen_handle_drag = 0;
    app.status = "before";
    finish_pen_path(app, true);
    EXPECT_TRUE(app.pen_points.empty());
    EXPECT_TRUE(app.pen_handles.empty());
    EXPECT_FALSE(app.pen_handle_drag);
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_EQ(layer_objects(app).size(), 1u);
    EXPECT_EQ(app.status, "before");
}

TEST(FinishPenPath, BuildsOpenOrClosedPathAndSelectsIt) {
    struct Case {
        std::size_t points;
        bool close;
        bool closed;
        const char* status;
    };
    // Closing needs three points: two points with close requested still give an open path, and
    // three stay open unless asked.
    const Case cases[] = {
        {2, true, false, "Open vector path created — use Subselection (A) to edit nodes"},
        {3, false, false, "Open vector path created — use Subselection (A) to edit nodes"},
        {3, true, true, "Closed vector path created"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        EditorApp app = app_with_rects(2);
        // Both selections are seeded, so the empty checks below prove that they were cleared.
        app.cross_layer_selection = {{1, 0}};
        app.selected_points = {4};
        for (std::size_t i = 0; i < c.points; ++i) app.pen_points.push_back({float(i) * 10, 5});
        // One handle short and with an offset: the rest are padded with zeros.
        app.pen_handles = {{{-1, -1}, {1, 1}}};
        finish_pen_path(app, c.close);

        ASSERT_EQ(app.undo_stack.size(), 1u);
        EXPECT_EQ(app.undo_stack.back().label, "Draw Path");
        // The step holds the layer as it was before the path: two objects there, three in the live
        // document.
        EXPECT_EQ(app.undo_stack.back().layers[0].objects.size(), 2u);
        ASSERT_EQ(layer_objects(app).size(), 3u);
        const Obj& object = layer_objects(app).back();
        const Path& path = std::get<Path>(object.kind);
        EXPECT_EQ(path.points.size(), c.points);
        ASSERT_EQ(path.handles.size(), c.points);
        EXPECT_EQ(path.handles[0].outgoing, (Vec2f{1, 1}));
        EXPECT_EQ(path.handles.back(), PathHandles{});
        EXPECT_EQ(path.closed, c.closed);
        // The fill follows the closed result, not the request: the first case asks for closing and
        // still gets no fill.
        EXPECT_EQ(object.fill, c.closed ? std::optional(app.fill_color) : std::nullopt);
        EXPECT_EQ(object.stroke, app.stroke_color);
        EXPECT_EQ(app.primary_selection, 2u);
        EXPECT_EQ(app.selection, std::vector<std::size_t>{2});
        EXPECT_TRUE(app.selected_points.empty());
        EXPECT_TRUE(app.cross_layer_selection.empty());
        EXPECT_TRUE(app.pen_points.empty());
        EXPECT_TRUE(app.pen_handles.empty());
        EXPECT_TRUE(app.doc.dirty);
        EXPECT_TRUE(state_in_sync(app));
        EXPECT_EQ(app.status, c.status);
    }
}
