/*
 * Runs the drawing, stroke and crop tools through whole press, drag and release gestures and
 * checks what each one leaves in the app: the object, the selection, the status text and the undo
 * step. shape_app supplies an app with no rectangles and the wanted tool, and drag_gesture takes
 * the press point followed by the pointer positions, the last being the release. Several gestures
 * often share one app, so an object's index in its layer is the order in which it was drawn.
 */
#include <gtest/gtest.h>

#include "app/edit/selection.h"
#include "app/tools/shapes.h"
#include "tools_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Guide snapping is off so that the expected coordinates can be read straight from the gesture
// points, with no pull towards guides or page edges.
EditorApp shape_app(Tool tool) {
    EditorApp app = app_with_rects(0);
    app.snap_to_guides = false;
    app.tool = tool;
    return app;
}

}  // namespace

TEST(DrawShape, TooSmallShapesMakeNothing) {
    EditorApp app = shape_app(Tool::Rectangle);
    // 1 × 1 is too short on both axes, so neither an object nor an undo step remains.
    drag_gesture(app, {10, 10}, {{11, 11}});
    EXPECT_TRUE(layer_objects(app).empty());
    EXPECT_TRUE(app.undo_stack.empty());
    drag_gesture(app, {10, 10}, {{11, 13}});  // 1 × 3: long enough on one axis
    ASSERT_EQ(layer_objects(app).size(), 1u);
    EXPECT_EQ(std::get<Rect>(layer_objects(app)[0].kind).max, (Vec2f{11, 13}));
    EXPECT_EQ(app.undo_stack.back().label, "Draw");
    EXPECT_EQ(app.status, "Rectangle created");
    EXPECT_EQ(app.primary_selection, 0u);
    EXPECT_EQ(app.selection, std::vector<std::size_t>{0});
}

TEST(DrawShape, ShiftMakesASquareFromTheReleasePosition) {
    EditorApp app = shape_app(Tool::Rectangle);
    // The drag is 30 wide and 10 high; the longer side serves for both, which puts the far corner
    // at {40, 40}.
    drag_gesture(app, {10, 10}, {{40, 20}}, true);
    EXPECT_EQ(std::get<Rect>(layer_objects(app)[0].kind).min, (Vec2f{10, 10}));
    EXPECT_EQ(std::get<Rect>(layer_objects(app)[0].kind).max, (Vec2f{40, 40}));
    // Dragging up and left gives -10 and -5. The longer 10 is used in both directions, and the
    // press point ends up as max.
    drag_gesture(app, {10, 10}, {{0, 5}}, true);
    EXPECT_EQ(std::get<Rect>(layer_objects(app)[1].kind).min, (Vec2f{0, 0}));
    EXPECT_EQ(std::get<Rect>(layer_objects(app)[1].kind).max, (Vec2f{10, 10}));
    // The release position decides, not the last update.
    tool_press(app, {100, 100}, false, false, false);
    tool_drag_update(app, {150, 150}, false);
    // Following the last update would give {150, 150}. Shift is not held, so the 20 × 30 box stays
    // unequal.
    tool_release(app, {120, 130}, false);
    EXPECT_EQ(std::get<Rect>(layer_objects(app)[2].kind).max, (Vec2f{120, 130}));
}

TEST(DrawShape, EachToolItsObject) {
    EditorApp app = shape_app(Tool::Polygon);
    app.star_inner_ratio = 0.3f;
    app.polygon_sides = 7;
    drag_gesture(app, {0, 0}, {{3, 4}});
    // The reference points into the layer's object list, so it is read before the next gesture
    // adds to that list.
    const Polygon& polygon = std::get<Polygon>(layer_objects(app)[0].kind);
    EXPECT_EQ(polygon.radius, 4.0f);  // the diagonal's half, 2.5, is raised to 4
    EXPECT_EQ(polygon.sides, 7u);
    // A plain polygon stores 1 here even though star_inner_ratio was set to 0.3; the ratio applies
    // to the star below.
    EXPECT_EQ(polygon.star_inner, 1.0f);
    app.tool = Tool::Star;
    drag_gesture(app, {0, 0}, {{30, 40}});
    EXPECT_EQ(std::get<Polygon>(layer_objects(app)[1].kind).star_inner, 0.3f);
    // The diagonal of 30 × 40 is 50, and half of it is the radius.
    EXPECT_EQ(std::get<Polygon>(layer_objects(app)[1].kind).radius, 25.0f);
    EXPECT_EQ(app.status, "Star created");

    app.tool = Tool::Line;
    drag_gesture(app, {50, 10}, {{10, 12}});
    const Obj& line = layer_objects(app)[2];
    // A line keeps its ends in drawing order, so a may lie to the right of b, unlike a rectangle's
    // sorted min and max.
    EXPECT_EQ(std::get<Line>(line.kind).a, (Vec2f{50, 10}));
    EXPECT_EQ(std::get<Line>(line.kind).b, (Vec2f{10, 12}));
    EXPECT_FALSE(line.fill);
    EXPECT_EQ(line.stroke, app.stroke_color);

    app.tool = Tool::RoundedRectangle;
    drag_gesture(app, {0, 0}, {{20, 20}});
    // The full 12 is stored although half of the 20 unit side is only 10.
    EXPECT_EQ(std::get<Rect>(layer_objects(app)[3].kind).corner_radius, 12.0f);
    app.tool = Tool::Ellipse;
    drag_gesture(app, {0, 0}, {{20, 10}});
    EXPECT_EQ(std::get<Ellipse>(layer_objects(app)[4].kind).radius, (Vec2f{10, 5}));
    app.tool = Tool::Gradient;
    drag_gesture(app, {0, 0}, {{20, 10}});
    EXPECT_EQ(std::get<Gradient>(layer_objects(app)[5].kind).from, app.fill_color);
}

TEST(DrawShape, SlicesGoToTheFirstWebLayer) {
    EditorApp app = shape_app(Tool::Hotspot);  // layer 1 is the web layer
    drag_gesture(app, {10, 10}, {{60, 40}});
    ASSERT_EQ(layer_objects(app, 1).size(), 1u);
    const Slice& slice = std::get<Slice>(layer_objects(app, 1)[0].kind);
    EXPECT_TRUE(slice.is_hotspot);
    EXPECT_EQ(slice.alt, "Tavorline Web Slice");
    EXPECT_EQ(slice.target, "_self");
    // Selection indices count within the active layer, so that layer has to change too for index 0
    // to name the new slice.
    EXPECT_EQ(app.active_layer, 1u);
    EXPECT_EQ(app.selection, std::vector<std::size_t>{0});
}

TEST(Stroke, BrushPencilAndFreeform) {
    EditorApp app = shape_app(Tool::Pencil);
    app.brush_size = 7.0f;
    // {1, 1} is about 1.4 units from the press point, under the 2 unit spacing, and is dropped
    // from the path.
    drag_gesture(app, {0, 0}, {{1, 1}, {10, 0}, {20, 5}});
    const Obj& pencil = layer_objects(app)[0];
    EXPECT_EQ(std::get<Path>(pencil.kind).points, (std::vector<Vec2f>{{0, 0}, {10, 0}, {20, 5}}));
    EXPECT_EQ(pencil.stroke, app.fill_color);
    EXPECT_EQ(pencil.width, 7.0f);
    EXPECT_EQ(app.status, "Brush stroke added");
    EXPECT_EQ(app.undo_stack.back().label, "Paint");

    app.tool = Tool::FreeformPath;
    drag_gesture(app, {0, 0}, {{10, 0}});
    // Freeform paths take the stroke colour and a width of 1, while the pencil above took the fill
    // colour and the brush size.
    EXPECT_EQ(layer_objects(app)[1].stroke, app.stroke_color);
    EXPECT_EQ(layer_objects(app)[1].width, 1.0f);
    EXPECT_EQ(app.status, "Freeform vector path created");

    // A brush gesture that never moved 2 units makes nothing, and its step goes.
    app.tool = Tool::Brush;
    const std::size_t steps = app.undo_stack.size();
    drag_gesture(app, {0, 0}, {{1, 1}});
    EXPECT_EQ(layer_objects(app).size(), 2u);
    EXPECT_EQ(app.undo_stack.size(), steps);
}

TEST(Crop, SixteenUnitsOrASelection) {
    EditorApp app = shape_app(Tool::Crop);
    place(app, rect_between({10, 10}, {20, 20}));
    // 15 is one short of the 16 units needed, and the height of 200 does not make up for it:
    // unlike a drawn shape, a crop needs both axes.
    drag_gesture(app, {0, 0}, {{15, 200}});  // too narrow: a selection instead
    EXPECT_EQ(current_page_ref(app.doc).width, 800.0f);
    EXPECT_EQ(app.selection, std::vector<std::size_t>{0});
    EXPECT_EQ(app.status, "Crop selected 1 object(s)");
    drag_gesture(app, {5, 5}, {{21, 21}});  // 16 × 16 is enough
    EXPECT_EQ(current_page_ref(app.doc).width, 16.0f);
    EXPECT_EQ(current_page_ref(app.doc).height, 16.0f);
    EXPECT_EQ(app.undo_stack.back().label, "Crop Canvas");
}
