/*
 * Checks how points and moving objects are pulled to guides, grid and other objects, and how the
 * marquee and lasso tools turn a gesture into a selection. snapping_app gives a page of known size
 * at zoom 1, where the reaches are known; tests that need raw coordinates switch guide snapping
 * off again. Selection results are split in two: hits in the active layer go to app.selection as
 * plain indices, and hits in other layers go to cross_layer_selection as layer and object pairs.
 * Order matters in both, since the last hit added in the active layer becomes the primary
 * selection.
 */
#include <gtest/gtest.h>

#include "app/edit/selection.h"
#include "app/tools/marquee.h"
#include "app/tools/snapping.h"
#include "tools_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Zoom is set explicitly because the snapping reaches depend on it.
EditorApp snapping_app() {
    EditorApp app = app_with_rects(0);  // 800 × 600
    app.snap_to_guides = true;
    app.snap_to_grid = false;
    app.doc.zoom = 1.0f;
    return app;
}

Layer plain_layer(std::string name) {
    Layer layer;
    layer.name = std::move(name);
    return layer;
}

}  // namespace

TEST(SnapPoint, GuidesThenGrid) {
    struct Case {
        const char* name;
        float zoom;
        std::vector<float> guides_v;
        bool grid;
        float grid_size;
        float x;
        float expected;
    };
    // The reach is exclusive: at zoom 1 a distance of 5.9 snaps and 6.0 does not, and at zoom 0.1
    // a distance of 23 snaps and 24 does not. The centre line of the page is at 400, so 398 is 2
    // away from both it and the guide at 396. With guide and grid together, 35 goes to 33 first,
    // then 33 / 20 = 1.65 rounds to 2 and gives 40. For the negative case, -50 / 20 = -2.5 rounds
    // to -3.
    const Case cases[] = {
        {"5.9 from a guide snaps", 1.0f, {100.0f}, false, 20.0f, 105.9f, 100.0f},
        {"6.0 from a guide does not", 1.0f, {100.0f}, false, 20.0f, 106.0f, 106.0f},
        {"zoom 0.1 reaches 24 units", 0.1f, {100.0f}, false, 20.0f, 123.0f, 100.0f},
        {"zoom 0.1 not 24", 0.1f, {100.0f}, false, 20.0f, 124.0f, 124.0f},
        {"a guide ties with the centre line and wins", 1.0f, {396.0f}, false, 20.0f, 398.0f, 396.0f},
        {"page edge", 1.0f, {}, false, 20.0f, 797.0f, 800.0f},
        {"guide at 33, then the 20 grid", 1.0f, {33.0f}, true, 20.0f, 35.0f, 40.0f},
        {"grid of 1.5 is not applied", 1.0f, {}, true, 1.5f, 51.3f, 51.3f},
        {"grid halves round away from zero", 1.0f, {}, true, 20.0f, -50.0f, -60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh app for each case keeps guides and grid settings from carrying over to the next.
        EditorApp app = snapping_app();
        app.doc.zoom = c.zoom;
        current_page_mut(app.doc).guides_v = c.guides_v;
        app.snap_to_grid = c.grid;
        app.grid_size = c.grid_size;
        EXPECT_FLOAT_EQ(snap_point(app, {c.x, 250.0f}).x, c.expected);
    }
    EditorApp off = snapping_app();
    // Both coordinates lie 3 units from a page edge, so they would be candidates for a pull if
    // snapping were on.
    off.snap_to_guides = false;
    EXPECT_EQ(snap_point(off, {797.0f, 3.0f}), (Vec2f{797.0f, 3.0f}));
    // Dividing 6 by the zoom would give 60 here; the reach is held to 24 so that a far zoomed-out
    // page does not pull from too great a distance.
    EXPECT_FLOAT_EQ(snap_reach(0.1f), 24.0f);
}

TEST(SmartSnap, PullsTheMovingSelectionToTheNearestFeature) {
    // Objects have their own reach, which is 14 at zoom 0.1 where guides reach 24.
    EXPECT_FLOAT_EQ(smart_snap_reach(0.1f), 14.0f);
    EXPECT_FLOAT_EQ(smart_snap_reach(8.0f), 3.0f);

    EditorApp app = snapping_app();
    app.snap_to_guides = false;  // objects only
    place(app, rect_between({0, 0}, {40, 40}));          // moved
    place(app, rect_between({100, 200}, {150, 250}));    // target: left edge 100
    place(app, rect_between({400, 400}, {420, 420}));    // too far
    // The drag moves the selection, so the object is selected before the press.
    select_only(app, 0);
    app.tool = Tool::Pointer;
    tool_press(app, {20, 20}, false, false, false);
    // The pointer travels 57 to the right, which puts the box at 57 to 97. The 3 units missing to
    // 100 are added, and its left edge lands on 60.
    tool_drag_update(app, {77, 300}, false);  // right edge at 97: 3 from the target's left edge
    const Bounds moved = *object_bounds(layer_objects(app)[0]);
    EXPECT_FLOAT_EQ(moved.min.x, 60.0f);
    // The box spans 280 to 320 on y, 30 units or more from the edges of both other objects.
    EXPECT_FLOAT_EQ(moved.min.y, 280.0f);  // nothing near on y
    // The drag stores the corrected pointer position, 77 + 3, rather than the raw one.
    EXPECT_EQ(app.drag->current, (Vec2f{80.0f, 300.0f}));
    ASSERT_EQ(app.smart_guide_lines.lines.size(), 1u);
    // The line is stored as two end points, x and y each, and runs along the target's edge over
    // the full page height.
    EXPECT_EQ(app.smart_guide_lines.lines[0], (std::array<float, 4>{100.0f, 0.0f, 100.0f, 600.0f}));
    EXPECT_TRUE(state_in_sync(app));
    tool_release(app, {77, 300}, false);
    EXPECT_TRUE(app.smart_guide_lines.lines.empty());

    // At zoom 8 the reach is 3 units.
    EditorApp near = snapping_app();
    near.snap_to_guides = false;
    near.doc.zoom = 8.0f;
    place(near, rect_between({0, 0}, {40, 40}));
    place(near, rect_between({100, 200}, {150, 250}));
    select_only(near, 0);
    // No tool is chosen here, so this gesture relies on the app's starting tool to move the
    // object.
    tool_press(near, {20, 20}, false, false, false);
    tool_drag_update(near, {76, 300}, false);  // right edge 4 from the target
    // With no pull the left edge is simply 76 - 20 = 56.
    EXPECT_FLOAT_EQ(object_bounds(layer_objects(near)[0])->min.x, 56.0f);
}

TEST(Marquee, ClickOrAreaAndWhatItHits) {
    EditorApp app = snapping_app();
    app.snap_to_guides = false;
    place(app, rect_between({10, 10}, {20, 20}));    // 0
    place(app, rect_between({0, 0}, {300, 300}));    // 1: lies around small marquees
    place(app, rect_between({40, 40}, {50, 50}));    // 2: touched at its corner
    app.tool = Tool::MarqueeSelect;

    // 4 × 4 is a click: the topmost object under the release point.
    drag_gesture(app, {12, 12}, {{16, 16}});
    EXPECT_EQ(app.selection, std::vector<std::size_t>{1});
    // 4.01 × 1 is an area: everything whose bounds touch it.
    drag_gesture(app, {20, 30}, {{24.01f, 31}});
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{1}));
    // Object 2 shares only the point {40, 40} with the area, and that is enough.
    drag_gesture(app, {30, 30}, {{40, 40}});
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(app.status, "Marquee Select selected 2 object(s)");
    EXPECT_EQ(app.primary_selection, 2u);
    // Shift keeps the selection and appends the new hits after it.
    drag_gesture(app, {5, 5}, {{25, 25}}, true);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{1, 2, 0}));
    // Nothing at all.
    drag_gesture(app, {500, 500}, {{600, 580}});
    EXPECT_TRUE(app.selection.empty());
    EXPECT_EQ(app.status, "Nothing selected");
    // Changing the selection leaves no undo step.
    EXPECT_TRUE(app.undo_stack.empty());
}

TEST(Marquee, HitsInAnotherLayerMakeItActive) {
    EditorApp app = snapping_app();
    app.snap_to_guides = false;
    // The page already has layers 0 and 1, so the new one gets index 2, which the calls to place
    // below use.
    current_page_mut(app.doc).layers.push_back(plain_layer("Layer 2"));
    place(app, rect_between({0, 0}, {10, 10}), 0);
    place(app, rect_between({100, 100}, {110, 110}), 2);
    place(app, rect_between({120, 100}, {130, 110}), 2);
    app.tool = Tool::MarqueeSelect;
    drag_gesture(app, {90, 90}, {{140, 120}});
    EXPECT_EQ(app.active_layer, 2u);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(app.cross_layer_selection.empty());

    // Objects of both layers: the active layer's go to the selection, the rest to pairs.
    drag_gesture(app, {-5, -5}, {{140, 120}});
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(app.cross_layer_selection, (std::vector<ObjectRef>{{0, 0}}));
    EXPECT_EQ(app.status, "Marquee Select selected 3 object(s)");
}

TEST(Marquee, OvalTestsTheCentreAndCorners) {
    EditorApp app = snapping_app();
    app.snap_to_guides = false;
    place(app, rect_between({45, 45}, {55, 55}));  // centre in the ellipse
    place(app, rect_between({0, 0}, {8, 8}));      // the box's corner region, outside the ellipse
    app.tool = Tool::OvalMarquee;
    // The ellipse has its centre at {50, 50} and a radius of 50. The small box's nearest corner,
    // {8, 8}, is about 59 from that centre, so it is missed although the surrounding box covers
    // it.
    drag_gesture(app, {0, 0}, {{100, 100}});
    EXPECT_EQ(app.selection, std::vector<std::size_t>{0});
    EXPECT_EQ(app.status, "Oval Marquee selected 1 object(s)");
}

TEST(Lasso, LoopAroundACentreOrAClick) {
    EditorApp app = snapping_app();
    place(app, rect_between({0, 0}, {100, 100}));
    app.tool = Tool::LassoSelect;
    // A small loop around the centre that misses every corner.
    drag_gesture(app, {40, 40}, {{60, 40}, {60, 60}, {40, 60}});
    EXPECT_EQ(app.selection, std::vector<std::size_t>{0});
    EXPECT_EQ(app.status, "Lasso selected 1 object(s)");
    // Two points act as a click at the release point.
    drag_gesture(app, {300, 300}, {{310, 300}});
    EXPECT_TRUE(app.selection.empty());
    EXPECT_EQ(app.status, "Lasso: no objects inside loop");
    // The press point lies outside the object; only the release at {50, 50} hits it.
    drag_gesture(app, {300, 300}, {{50, 50}});
    EXPECT_EQ(app.selection, std::vector<std::size_t>{0});
    // Points closer than 2 units to the last are not recorded.
    tool_press(app, {0, 0}, false, false, false);
    tool_drag_update(app, {1.5f, 1.0f}, false);
    tool_drag_update(app, {3.0f, 0.0f}, false);
    // {1.5, 1} is about 1.8 units from the press point and is skipped, leaving the press point and
    // {3, 0}.
    EXPECT_EQ(app.drag->points.size(), 2u);
    EXPECT_EQ(app.drag->current, (Vec2f{3.0f, 0.0f}));
}

TEST(SelectHits, ManyHitsStayInOrderWithoutRepeats) {
    EditorApp app = snapping_app();
    for (int i = 0; i < 5; ++i) place(app, rect_at(20.0f * float(i), 0));
    app.selection = {3, 1};
    // Pairs are layer, then object. 1 is already selected, 4 comes twice and is added once, and
    // {1, 0} belongs to another layer. The final true keeps the earlier selection in front.
    select_hits(app, {{0, 1}, {0, 4}, {0, 4}, {1, 0}}, true);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{3, 1, 4}));
    EXPECT_EQ(app.cross_layer_selection, (std::vector<ObjectRef>{{1, 0}}));
    EXPECT_EQ(app.primary_selection, 4u);
    // An empty hit list without keeping clears the selection, and the primary selection becomes
    // empty with it.
    select_hits(app, {}, false);
    EXPECT_FALSE(app.primary_selection);
}
