/*
 * Checks the tools that do their work on a single press: Magic Wand, Zoom, Color Picker, Paint
 * Bucket, Rubber Stamp, Replace Color and Text. Each test sets the tool, places small rectangles
 * at known positions and clicks through the shared gesture helper, then reads the selection,
 * colours, status and undo labels. Selections are indices into the active layer, so several tests
 * click an object of another layer, where old indices would point at the wrong objects.
 */
#include <gtest/gtest.h>

#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "app/tools/one_click.h"
#include "tools_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

EditorApp click_app(Tool tool) {
    EditorApp app = app_with_rects(0);
    // With guide snapping off, no guide can move a click away from the tested point.
    app.snap_to_guides = false;
    app.tool = tool;
    return app;
}

// A stroked square of 10 by 10, so `min` {20, 0} is hit by a click at {25, 5}.
Obj filled_rect(Vec2f min, std::optional<Rgba> fill) {
    return new_object(Rect{min, min + Vec2f{10, 10}, 0.0f, true}, fill, opaque(0, 0, 0));
}

// Returns the index of the new layer and leaves the active layer as it was.
std::size_t add_plain_layer(EditorApp& app) {
    Layer layer;
    layer.name = "Layer 2";
    current_page_mut(app.doc).layers.push_back(layer);
    return current_page_ref(app.doc).layers.size() - 1;
}

}  // namespace

TEST(MagicWand, SelectsFillsWithinReach) {
    // The differences of the channels are added up: 10 + 20 + 10 = 40 matches, while 19 + 20 + 10
    // = 49 below does not.
    EXPECT_TRUE(wand_colors_match(opaque(200, 10, 10), opaque(190, 30, 20)));   // 40
    EXPECT_FALSE(wand_colors_match(opaque(200, 10, 10), opaque(181, 30, 20)));  // 49

    EditorApp app = click_app(Tool::MagicWand);
    place(app, filled_rect({0, 0}, opaque(200, 10, 10)));
    place(app, filled_rect({20, 0}, opaque(190, 30, 20)));
    place(app, filled_rect({40, 0}, opaque(181, 30, 20)));
    place(app, filled_rect({60, 0}, std::nullopt));
    place(app, filled_rect({80, 0}, std::nullopt));
    click(app, {5, 5});
    // Object 2 is left out although it differs from object 1 by only 9: colours are compared with
    // the clicked object, not from match to match.
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(app.primary_selection, 0u);
    EXPECT_EQ(app.status, "Magic Wand selected 2 color-matched object(s)");
    // Without a fill: every unfilled object; with Shift after the earlier picks.
    click(app, {65, 5}, true);
    // The click at {65, 5} hits object 3, which brings in object 4, the other one without a fill.
    // The clicked object becomes the primary one.
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0, 1, 3, 4}));
    EXPECT_EQ(app.primary_selection, 3u);
    click(app, {500, 500});
    EXPECT_TRUE(app.selection.empty());
    EXPECT_EQ(app.status, "Magic Wand: click an object to select matching colors");
}

TEST(MagicWand, ShiftInAnotherLayerKeepsEarlierPicksAsPairs) {
    EditorApp app = click_app(Tool::MagicWand);
    const std::size_t second = add_plain_layer(app);
    place(app, filled_rect({0, 0}, opaque(1, 1, 1)), 0);
    place(app, filled_rect({20, 0}, opaque(1, 1, 1)), 0);
    place(app, filled_rect({100, 100}, opaque(90, 90, 90)), second);
    click(app, {5, 5});
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0, 1}));
    click(app, {105, 105}, true);
    EXPECT_EQ(app.active_layer, second);
    EXPECT_EQ(app.selection, std::vector<std::size_t>{0});  // the clicked object, not old indices
    // The earlier picks keep their layer as {layer, index}. In the plain list, index 1 would point
    // past the single object of the second layer.
    EXPECT_EQ(app.cross_layer_selection, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {0, 1}}));
}

TEST(ZoomTool, InOrOutKeepingThePan) {
    EditorApp app = click_app(Tool::Zoom);
    app.doc.zoom = 0.07f;
    app.doc.pan = {12, -3};
    click(app, {5, 5}, false, true);
    // Alt zooms out: 0.07 goes down to 0.06, shown as 6%. Without Alt the click below multiplies
    // 1.0 by 1.25.
    EXPECT_FLOAT_EQ(app.doc.zoom, 0.06f);
    EXPECT_EQ(app.status, "Zoom: 6%");
    app.doc.zoom = 1.0f;
    click(app, {5, 5});
    EXPECT_FLOAT_EQ(app.doc.zoom, 1.25f);
    EXPECT_EQ(app.doc.pan, (Vec2f{12, -3}));
    // A click leaves no drag open behind it.
    EXPECT_FALSE(app.drag);
}

TEST(ColorPicker, TakesAFillOrThePage) {
    EditorApp app = click_app(Tool::ColorPicker);
    place(app, filled_rect({0, 0}, std::nullopt));
    place(app, filled_rect({20, 0}, opaque(0x12, 0xAB, 0x0F)));
    const Rgba before = app.fill_color;
    app.status = "before";
    // An object without a fill still takes the click, so the page colour behind it is not picked.
    click(app, {5, 5});  // stroked, no fill: nothing changes
    EXPECT_EQ(app.fill_color, before);
    EXPECT_EQ(app.status, "before");
    click(app, {25, 5});
    EXPECT_EQ(app.fill_color, opaque(0x12, 0xAB, 0x0F));
    EXPECT_EQ(app.status, "Picked #12AB0F");
    click(app, {500, 500});
    EXPECT_EQ(app.fill_color, opaque(255, 255, 255));
    EXPECT_EQ(app.status, "Picked canvas #FFFFFF");
}

TEST(PaintBucket, FillsTheObjectOrThePage) {
    EditorApp app = click_app(Tool::PaintBucket);
    place(app, filled_rect({0, 0}, opaque(1, 2, 3)));
    Obj with_gradient = filled_rect({20, 0}, opaque(1, 2, 3));
    // The gradient has to go when a flat fill is set, so this object starts with one.
    with_gradient.gradient = GradientFill{};
    place(app, with_gradient);
    click(app, {25, 5});
    EXPECT_EQ(layer_objects(app)[1].fill, app.fill_color);
    EXPECT_FALSE(layer_objects(app)[1].gradient);
    EXPECT_EQ(layer_objects(app)[0].fill, opaque(1, 2, 3));
    EXPECT_EQ(app.undo_stack.back().label, "Fill Object");
    EXPECT_EQ(app.status, "Filled selected object");
    // The same fill again changes nothing and records nothing.
    click(app, {25, 5});
    // Still the one step of the first fill.
    EXPECT_EQ(app.undo_stack.size(), 1u);

    click(app, {500, 500});
    ASSERT_EQ(layer_objects(app).size(), 3u);
    // Filling the page adds a rectangle of the page's size, 800 by 600, as a new object at the end
    // of the list, without a stroke.
    EXPECT_EQ(std::get<Rect>(layer_objects(app)[2].kind).max, (Vec2f{800, 600}));
    EXPECT_FALSE(layer_objects(app)[2].stroke);
    EXPECT_EQ(app.undo_stack.back().label, "Fill Canvas");
    EXPECT_EQ(app.status, "Filled page background");
}

TEST(PaintBucket, AnotherLayersObjectIsFilledAlone) {
    EditorApp app = click_app(Tool::PaintBucket);
    const std::size_t second = add_plain_layer(app);
    place(app, filled_rect({0, 0}, opaque(1, 1, 1)), 0);
    place(app, filled_rect({20, 0}, opaque(1, 1, 1)), 0);
    place(app, filled_rect({100, 100}, opaque(2, 2, 2)), second);
    place(app, filled_rect({200, 100}, opaque(3, 3, 3)), second);
    app.selection = {0, 1};
    // The old selection would be misleading after the layer changes: index 1 also exists in the
    // second layer, but there it is the object that was not clicked.
    app.primary_selection = 1;
    click(app, {105, 105});
    EXPECT_EQ(app.active_layer, second);
    EXPECT_EQ(layer_objects(app, second)[0].fill, app.fill_color);
    EXPECT_EQ(layer_objects(app, second)[1].fill, opaque(3, 3, 3));  // index 1 of the old layer's list
    EXPECT_EQ(layer_objects(app, 0)[1].fill, opaque(1, 1, 1));
}

TEST(RubberStamp, DuplicatesCentredOnThePointer) {
    EditorApp app = click_app(Tool::RubberStamp);
    app.status = "";
    click(app, {100, 100});
    // Without a selection the stamp only explains itself and records nothing.
    EXPECT_EQ(app.status, "Select an object first to stamp clones");
    EXPECT_TRUE(app.undo_stack.empty());
    place(app, filled_rect({0, 0}, opaque(1, 1, 1)));
    select_only(app, 0);
    click(app, {100, 100});
    ASSERT_EQ(layer_objects(app).size(), 2u);
    // The source is 10 wide and high with its centre at {5, 5}. Centred on {100, 100}, the copy
    // reaches from 95 to 105 on both axes.
    EXPECT_EQ(*object_bounds(layer_objects(app)[1]), (Bounds{{95, 95}, {105, 105}}));
    EXPECT_EQ(app.status, "Stamped clone at cursor");
    EXPECT_EQ(app.undo_stack.back().label, "Duplicate");
}

TEST(ReplaceColor, PrimesFindAndReplace) {
    EditorApp app = click_app(Tool::ReplaceColor);
    place(app, filled_rect({0, 0}, opaque(0xAA, 0x10, 0x01)));
    place(app, filled_rect({20, 0}, std::nullopt));
    // The name is set because the status message quotes it. Changing an object in the list goes
    // through `write`.
    layer_objects(app).write(0).name = "Logo";
    click(app, {5, 5});
    EXPECT_EQ(app.search_color, opaque(0xAA, 0x10, 0x01));
    EXPECT_EQ(app.find_scope, 1u);
    EXPECT_TRUE(app.find_replace_visible);
    EXPECT_EQ(app.status, "Replace Color: #AA1001 primed from Logo — choose a replacement color");
    click(app, {25, 5});
    // The object is selected although there is no flat fill to prime the search with.
    EXPECT_EQ(app.selection, std::vector<std::size_t>{1});
    EXPECT_EQ(app.status,
              "This object has no flat fill to replace — use Find & Replace > Any object color for gradients/effects");
}

TEST(TextTool, CreatesAnEmptyTextAndEditsIt) {
    EditorApp app = click_app(Tool::Text);
    click(app, {40, 50});
    ASSERT_EQ(layer_objects(app).size(), 1u);
    const Obj& object = layer_objects(app)[0];
    const Text& text = std::get<Text>(object.kind);
    EXPECT_EQ(text.at, (Vec2f{40, 50}));
    EXPECT_EQ(text.size, 24.0f);
    EXPECT_EQ(text.font_family, "Sans-Serif");
    EXPECT_EQ(object.fill, app.fill_color);
    EXPECT_FALSE(object.stroke);
    // An optional compared with 0 is equal only if it is set, so this also proves that an edit is
    // open on the first object.
    EXPECT_EQ(app.inline_edit_object, 0u);
    EXPECT_EQ(app.undo_stack.back().label, "Add Text");
    EXPECT_EQ(app.status, "Type text directly on canvas (Esc or click outside to finish)");
}
