/*
 * Checks how a press picks what a gesture will do, how drag updates change the document, and what
 * a release leaves in the undo history. A press hits handles, objects or empty space and records
 * the outcome in app.drag; updates edit the object live, and the release settles the undo step.
 * That step is pushed at the press, before any change is known, so a gesture without effect has to
 * take it back and leave redo and the dirty flag alone. Each test builds its own app, so no state
 * passes between them.
 */
#include <gtest/gtest.h>

#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "app/tools/pointer.h"
#include "tools_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// An 800 × 600 page with snapping off, so positions stay as given.
EditorApp pointer_app() {
    EditorApp app = app_with_rects(0);
    app.snap_to_guides = false;
    app.snap_to_objects = false;
    // At zoom 1 a pick radius in screen pixels equals the same number of document units, which
    // lets the tests state distances directly.
    app.doc.zoom = 1.0f;
    return app;
}

// Returns a copy, so a result stays as it was when a later drag changes the object. The object
// must have bounds, because the optional is dereferenced without a check.
Bounds bounds_of(EditorApp& app, std::size_t index) { return *object_bounds(layer_objects(app)[index]); }

}  // namespace

TEST(SelectionPress, EmptySpaceClearsUnlessShiftOrCtrl) {
    EditorApp app = pointer_app();
    place(app, rect_between({0, 0}, {10, 10}));
    select_only(app, 0);
    app.cross_layer_selection = {{1, 0}};
    // With the last flag set, the press on empty space keeps the selection but starts a marquee
    // all the same.
    tool_press(app, {500, 500}, false, false, true);
    EXPECT_EQ(app.selection, std::vector<std::size_t>{0});
    EXPECT_EQ(app.drag->kind, DragKind::Marquee);
    // No release comes in between: this press replaces the marquee of the first one and clears
    // both the active layer's selection and the cross-layer pairs.
    tool_press(app, {500, 500}, false, false, false);
    EXPECT_TRUE(app.selection.empty());
    EXPECT_FALSE(app.primary_selection);
    EXPECT_TRUE(app.cross_layer_selection.empty());
    EXPECT_EQ(app.drag->kind, DragKind::Marquee);
    EXPECT_EQ(app.drag->start, (Vec2f{500, 500}));
}

TEST(SelectionPress, CtrlClickTogglesAcrossLayers) {
    EditorApp app = pointer_app();
    Layer second;
    second.name = "Layer 2";
    // The new layer lands at index 2, which is the first number of the pairs below; the second
    // number is the object's index within that layer.
    current_page_mut(app.doc).layers.push_back(second);
    place(app, rect_between({0, 0}, {10, 10}), 0);
    place(app, rect_between({100, 100}, {110, 110}), 2);
    select_only(app, 0);
    click(app, {105, 105}, false, false, true);  // Ctrl: adds the pair
    EXPECT_EQ(app.cross_layer_selection, (std::vector<std::pair<std::size_t, std::size_t>>{{2, 0}}));
    // The count adds the active layer's selection and the cross-layer pairs: one of each here, and
    // one in total after the pair is removed.
    EXPECT_EQ(app.status, "2 object(s) selected");
    EXPECT_FALSE(app.drag);
    click(app, {105, 105}, false, false, true);  // and removes it again
    EXPECT_TRUE(app.cross_layer_selection.empty());
    EXPECT_EQ(app.status, "1 object(s) selected");
    // With nothing selected in the active layer the pair's layer becomes active.
    clear_selection(app);
    click(app, {105, 105}, true);
    EXPECT_EQ(app.active_layer, 2u);
    EXPECT_EQ(app.selection, std::vector<std::size_t>{0});
    EXPECT_EQ(app.primary_selection, 0u);
    // Covers all the clicks above: changing the selection or the active layer is not an undo step.
    EXPECT_TRUE(app.undo_stack.empty());
}

TEST(MoveDrag, MovesTheSelectionUnderOneStep) {
    EditorApp app = pointer_app();
    place(app, rect_between({0, 0}, {40, 40}));
    place(app, rect_between({100, 0}, {140, 40}));
    app.selection = {0, 1};
    app.primary_selection = 1;
    // The press is on object 1, but the whole selection follows. Object 0 ends at (20, 20), the
    // distance from the press to the last position; adding up the offsets of both updates, (5, 5)
    // and (20, 20), would give (25, 25).
    drag_gesture(app, {120, 20}, {{125, 25}, {140, 40}});
    EXPECT_EQ(bounds_of(app, 0).min, (Vec2f{20, 20}));
    EXPECT_EQ(bounds_of(app, 1).min, (Vec2f{120, 20}));
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Move");
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(state_in_sync(app));
    EXPECT_FALSE(app.drag);
}

TEST(MoveDrag, AltDragMovesFreshDuplicates) {
    EditorApp app = pointer_app();
    place(app, rect_between({0, 0}, {40, 40}));
    drag_gesture(app, {20, 20}, {{120, 20}}, false, true);
    ASSERT_EQ(layer_objects(app).size(), 2u);
    EXPECT_EQ(bounds_of(app, 0).min, (Vec2f{0, 0}));
    EXPECT_EQ(bounds_of(app, 1).min, (Vec2f{114, 14}));  // the copy's (14, 14) offset, then the drag
    // Copying and moving share a single step, so one undo takes back both.
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Duplicate");
}

TEST(PressStep, AGestureThatChangedNothingLeavesNoStepAndKeepsRedo) {
    EditorApp app = pointer_app();
    place(app, rect_between({0, 0}, {100, 100}));
    place(app, rect_between({200, 0}, {300, 100}));
    drag_gesture(app, {50, 50}, {{70, 50}});  // a real move
    // Puts the move on the redo stack, where a step recorded by mistake would show up as a loss.
    undo(app);
    ASSERT_EQ(app.redo_stack.size(), 1u);
    app.doc.dirty = false;
    // Clicks that only select, a drag that returns to its start, a resize
    // handle pressed and let go: none is a step, and redo survives them all.
    click(app, {250, 50});
    click(app, {50, 50});
    // The object does move at the first update, so the decision to keep the step must rest on the
    // state at release compared with the state at the press, not on whether an update ran.
    drag_gesture(app, {50, 50}, {{80, 50}, {50, 50}});
    // Depends on the click at (50, 50) before it, which left this rectangle selected; the handles
    // belong to the selected object.
    click(app, {0, 0});  // the top-left resize handle
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_EQ(app.redo_stack.size(), 1u);
    EXPECT_FALSE(app.doc.dirty);
    redo(app);
    EXPECT_EQ(bounds_of(app, 0).min, (Vec2f{20, 0}));
}

TEST(PressStep, ManySelectingClicksKeepAFullHistory) {
    EditorApp app = pointer_app();
    place(app, rect_between({0, 0}, {100, 100}));
    // The press point advances with the rectangle, one unit per round, so it stays at the same
    // place inside it and each round is a real move.
    for (int i = 0; i < 32; ++i) drag_gesture(app, {50.0f + float(i), 50}, {{51.0f + float(i), 50}});
    ASSERT_EQ(app.undo_stack.size(), 32u);
    // The size alone could not reveal a lost step: a full history that gains one and drops its
    // oldest still counts 32. Comparing the oldest snapshot does.
    const auto oldest_layers = app.undo_stack.front().layers;
    for (int i = 0; i < 40; ++i) click(app, {80, 80});
    ASSERT_EQ(app.undo_stack.size(), 32u);
    EXPECT_EQ(app.undo_stack.front().layers, oldest_layers);
    EXPECT_EQ(app.undo_stack.back().label, "Move");
}

TEST(ResizeDrag, HandlesMoveTheirEdges) {
    EditorApp app = pointer_app();
    place(app, rect_between({10, 10}, {50, 40}));
    select_only(app, 0);
    // Bottom-right handle with Shift: a square of the larger side from the top-left corner.
    drag_gesture(app, {50, 40}, {{80, 45}}, true);
    EXPECT_EQ(bounds_of(app, 0), (Bounds{{10, 10}, {80, 80}}));
    EXPECT_EQ(app.undo_stack.back().label, "Resize");
    // The top-left handle past the opposite corner passes the corners as they are.
    drag_gesture(app, {10, 10}, {{90, 95}});
    EXPECT_EQ(bounds_of(app, 0), (Bounds{{80, 80}, {90, 95}}));
    EXPECT_EQ(app.undo_stack.size(), 2u);
    EXPECT_TRUE(state_in_sync(app));
}

TEST(CornerRadiusDrag, HeldBetweenZeroAndHalfTheShorterSide) {
    EditorApp app = pointer_app();
    place(app, rect_between({100, 100}, {200, 140}));  // diamond at (110, 110)
    select_only(app, 0);
    tool_press(app, {110, 110}, false, false, false);
    ASSERT_EQ(app.drag->kind, DragKind::AdjustCornerRadius);
    // Left of the rectangle the radius would turn negative, so it is held at 0.
    tool_drag_update(app, {50, 110}, false);
    EXPECT_EQ(std::get<Rect>(layer_objects(app)[0].kind).corner_radius, 0.0f);
    EXPECT_EQ(app.status, "Corner Radius: 0 px");
    // The shorter side is 140 - 100 = 40, so the radius stops at 20 however far the pointer goes.
    // The same drag recovers from the lower limit without a new press.
    tool_drag_update(app, {900, 110}, false);
    EXPECT_EQ(std::get<Rect>(layer_objects(app)[0].kind).corner_radius, 20.0f);
    EXPECT_EQ(app.status, "Corner Radius: 20 px");
    tool_release(app, {900, 110}, false);
    EXPECT_EQ(app.undo_stack.back().label, "Adjust Corner Radius");
}

TEST(StarInnerDrag, SetsTheRatioAndTheToolSetting) {
    EditorApp app = pointer_app();
    Polygon star;
    star.center = {200, 200};
    star.radius = 100;
    star.sides = 5;
    star.star_inner = 0.5f;
    place(app, new_object(star, opaque(1, 2, 3), std::nullopt));
    select_only(app, 0);
    // The handle sits on an inner vertex: 0.5 × 100 = 50 units from the centre, at half the angle
    // between two of the five tips, which is about (240.5, 229.4).
    const Vec2f diamond{200 + 50 * std::cos(3.14159265f / 5), 200 + 50 * std::sin(3.14159265f / 5)};
    tool_press(app, diamond, false, false, false);
    ASSERT_EQ(app.drag->kind, DragKind::AdjustStarInner);
    // Only the distance to the centre counts, not the direction: 30 / 100 = 0.3.
    tool_drag_update(app, {200, 230}, false);
    EXPECT_FLOAT_EQ(std::get<Polygon>(layer_objects(app)[0].kind).star_inner, 0.3f);
    EXPECT_FLOAT_EQ(app.star_inner_ratio, 0.3f);
    EXPECT_EQ(app.status, "Star Inner Ratio: 30%");
    // A distance of 1 would give 0.01, so the ratio is held at its minimum of 0.1.
    tool_drag_update(app, {200, 201}, false);
    EXPECT_FLOAT_EQ(std::get<Polygon>(layer_objects(app)[0].kind).star_inner, 0.1f);
    tool_release(app, {200, 201}, false);
    EXPECT_EQ(app.undo_stack.back().label, "Adjust Star Pointiness");
}

TEST(GradientDrag, HandlesFollowTheRawPointerWithinLimits) {
    EditorApp app = pointer_app();
    app.snap_to_grid = true;  // the handle ignores it
    Obj object = rect_between({0, 0}, {100, 50});
    // Gradient positions are fractions of the object's bounds, so the end (1, 1) lies at (100,
    // 50), close enough for the press at (99, 49) to pick it.
    object.gradient = GradientFill{opaque(0, 0, 0), opaque(255, 255, 255), {0, 0}, {1, 1}};
    place(app, object);
    select_only(app, 0);
    app.tool = Tool::Gradient;
    // 53 / 100 = 0.53 and 27 / 50 = 0.54: the unsnapped pointer divided by the object's size.
    drag_gesture(app, {99, 49}, {{53, 27}});
    EXPECT_EQ(layer_objects(app)[0].gradient->end_pos, (Vec2f{0.53f, 0.54f}));
    EXPECT_EQ(app.undo_stack.back().label, "Edit Gradient Direction");
    // The raw fractions would be 50 and -100. Each is limited to the range from -4 to 5, four
    // object sizes beyond either edge.
    drag_gesture(app, {53, 27}, {{5000, -5000}});
    EXPECT_EQ(layer_objects(app)[0].gradient->end_pos, (Vec2f{5.0f, -4.0f}));
    EXPECT_EQ(app.status, "Gradient direction updated");
    // Away from the handles the Gradient tool draws a new gradient.
    drag_gesture(app, {300, 300}, {{400, 350}});
    ASSERT_EQ(layer_objects(app).size(), 2u);
    EXPECT_TRUE(std::holds_alternative<Gradient>(layer_objects(app)[1].kind));
}

TEST(Release, WithoutAGestureOrFromOffTheCanvas) {
    EditorApp app = pointer_app();
    app.smart_guide_lines.lines.push_back({1, 2, 3, 4});
    // Leftover guide lines are removed even though no drag is active, and nothing is recorded.
    tool_release(app, {5, 5}, false);
    EXPECT_TRUE(app.smart_guide_lines.lines.empty());
    EXPECT_TRUE(app.undo_stack.empty());

    // A rectangle drag whose release came from outside the canvas ends at its last update.
    app.tool = Tool::Rectangle;
    tool_press(app, {10, 10}, false, false, false);
    tool_drag_update(app, {60, 40}, false);
    tool_release(app, app.drag->current, false);
    ASSERT_EQ(layer_objects(app).size(), 1u);
    EXPECT_EQ(std::get<Rect>(layer_objects(app)[0].kind).max, (Vec2f{60, 40}));
    EXPECT_FALSE(app.drag);

    // Escape drops a gesture: a press step that changed nothing goes with it.
    app.tool = Tool::Pointer;
    const std::size_t steps = app.undo_stack.size();
    tool_press(app, {30, 25}, false, false, false);
    ASSERT_TRUE(app.drag);
    // The step is already there while the button is down; abandoning must remove it again because
    // nothing changed.
    EXPECT_EQ(app.undo_stack.size(), steps + 1);
    abandon_gesture(app);
    EXPECT_FALSE(app.drag);
    EXPECT_EQ(app.undo_stack.size(), steps);
}

TEST(SelectedObjectClone, CopiesThePrimaryOrNothing) {
    EditorApp app = pointer_app();
    EXPECT_FALSE(selected_object_clone(app));
    place(app, rect_between({0, 0}, {10, 10}));
    // An index past the single object, as a stale selection might hold, yields nothing instead of
    // reading beyond the list.
    app.primary_selection = 3;
    EXPECT_FALSE(selected_object_clone(app));
    app.primary_selection = 0;
    EXPECT_EQ(selected_object_clone(app), layer_objects(app)[0]);
}

TEST(PickRadii, FixedScreenDistancesUntilTheZoomFallsBelowATenth) {
    struct Case {
        const char* name;
        Tool tool;
        float zoom;
        Vec2f press;
        DragKind expected;
    };
    // A selected 200 × 200 rectangle at (100, 100) with a gradient, and a
    // selected path in another test below.
    const Case cases[] = {
        {"resize at 7", Tool::Pointer, 1.0f, {93, 100}, DragKind::Resize},
        {"resize beyond 7", Tool::Pointer, 1.0f, {92.5f, 100}, DragKind::Marquee},
        {"resize at 70 at zoom 0.05", Tool::Pointer, 0.05f, {370, 300}, DragKind::Resize},
        {"resize beyond 70 at zoom 0.05", Tool::Pointer, 0.05f, {370.5f, 300}, DragKind::Marquee},
        {"diamond at 9", Tool::Pointer, 1.0f, {110, 119}, DragKind::AdjustCornerRadius},
        {"diamond beyond 9", Tool::Pointer, 1.0f, {110, 119.5f}, DragKind::MoveSelection},
        {"gradient end at 8", Tool::Gradient, 1.0f, {308, 300}, DragKind::GradientEnd},
        {"gradient end beyond 8", Tool::Gradient, 1.0f, {308.5f, 300}, DragKind::DrawShape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorApp app = pointer_app();
        Obj object = rect_between({100, 100}, {300, 300});
        object.gradient = GradientFill{opaque(0, 0, 0), opaque(255, 255, 255), {0, 0}, {1, 1}};
        place(app, object);
        select_only(app, 0);
        app.tool = c.tool;
        // Below a zoom of 0.1 the radius stops growing. At 0.05 the resize handle reaches 7 / 0.1
        // = 70 units, so x = 370 hits the corner at 300 and x = 370.5 misses; 7 / 0.05 = 140 would
        // catch both.
        app.doc.zoom = c.zoom;
        // A press exactly at the radius still hits. Half a unit farther it falls through to what
        // lies beneath: a marquee outside the rectangle, a move inside it, or a new shape with the
        // Gradient tool.
        tool_press(app, c.press, false, false, false);
        ASSERT_TRUE(app.drag);
        EXPECT_EQ(app.drag->kind, c.expected);
    }

    // Subselection: path handles at 9, nodes at 10.
    EditorApp app = pointer_app();
    app.tool = Tool::Subselection;
    Path path;
    path.points = {{100, 100}, {300, 100}};
    path.handles = {{{0, 0}, {0, 50}}, {}};
    place(app, new_object(path, std::nullopt, opaque(0, 0, 0)));
    select_only(app, 0);
    // The outgoing handle of node 0 ends at (100, 150), 9 units from this press.
    tool_press(app, {109, 150}, false, false, false);
    EXPECT_EQ(app.drag->kind, DragKind::MovePathHandle);
    tool_press(app, {300, 110}, false, false, false);
    EXPECT_EQ(app.drag->kind, DragKind::MovePathNode);
    // Clears the node drag, so that what is read after the next press comes from that press.
    app.drag.reset();
    tool_press(app, {300, 110.5f}, false, false, false);
    EXPECT_NE(app.drag->kind, DragKind::MovePathNode);
}
