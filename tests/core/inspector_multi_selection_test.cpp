/*
 * Tests the inspector for several selected objects: the colours and opacity it shows, and the
 * edits that reach the whole selection. What is shown comes from an optional primary object, with
 * the tool colours of the app as fallback, while the edits go through app.selection. Colours are
 * stored premultiplied and picked straight, so picks are converted with the alpha of the shown
 * colour.
 */
#include <gtest/gtest.h>

#include "app/arrange/align.h"
#include "app/inspector/multi_selection.h"
#include "doc/colors.h"
#include "inspector_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

TEST(MultiSelection, CaptionAndAlignKeys) {
    EditorApp app = app_with_rects(3);
    select(app, {0, 1, 2});
    // One more object is selected on the second layer, but the caption counts the active layer's
    // three.
    app.cross_layer_selection = {{1, 0}};
    EXPECT_EQ(selection_count_caption(app), "3 Objects Selected");
    std::vector<std::pair<std::string_view, std::string_view>> keys;
    for (const AlignSelectionButton& button : align_selection_buttons_table()) keys.emplace_back(button.label, button.key);
    EXPECT_EQ(keys, (std::vector<std::pair<std::string_view, std::string_view>>{
                        {"Left", "left"}, {"Center H", "center_x"}, {"Right", "right"},
                        {"Top", "top"}, {"Center V", "center_y"}, {"Bottom", "bottom"}}));
}

TEST(MultiSelection, ButtonsShowThePrimarysColoursElseTheToolColours) {
    EditorApp app = app_with_rects(2);
    // A copy is enough, because the shown values are read from the object passed in and not looked
    // up in the document.
    Obj primary = object_at(app, 1);
    primary.fill = Rgba{100, 50, 0, 128};
    // An object without a stroke has no colour to show, so the stroke button falls back to the
    // tool's.
    primary.stroke.reset();
    primary.opacity = 0.25f;
    EXPECT_EQ(shown_selection_fill(app, primary), (Rgba{100, 50, 0, 128}));
    EXPECT_EQ(shown_selection_stroke(app, primary), app.stroke_color);
    EXPECT_EQ(shown_selection_opacity_percent(primary), 25.0f);
    EXPECT_EQ(shown_selection_fill(app, std::nullopt), app.fill_color);
    EXPECT_EQ(shown_selection_opacity_percent(std::nullopt), 100.0f);
}

// The colour buttons used to show the stored premultiplied channels as a
// colour and write back alpha 255, darkening and flattening translucent
// fills. They show the straight colour and keep its alpha.
TEST(MultiSelection, PickedColoursKeepTheShownAlpha) {
    EditorApp app = app_with_rects(2);
    const Rgba translucent = premultiplied(232, 163, 61, 180);
    const Rgba straight = unpremultiplied(translucent);
    // Premultiplying to bytes loses precision, so the recovered red may be off by one.
    EXPECT_NEAR(straight.r, 232, 1);
    // Picking the colour as shown gives back the stored colour.
    std::array<float, 3> same{straight.r / 255.0f, straight.g / 255.0f, straight.b / 255.0f};
    // The picker supplies three channels; the alpha of 180 comes from the first argument.
    EXPECT_EQ(with_picked_rgb(translucent, same), premultiplied(straight.r, straight.g, straight.b, 180));
    EXPECT_EQ(with_picked_rgb(translucent, {1.0f, 0.0f, 0.0f}), premultiplied(255, 0, 0, 180));
    EXPECT_EQ(with_picked_rgb(opaque(1, 2, 3), {0.0f, 0.0f, 1.0f}), opaque(0, 0, 255));

    select(app, {0, 1});
    fill_all_selected(app, premultiplied(255, 0, 0, 180));
    // The fill also becomes the tool colour, so objects drawn next will match.
    EXPECT_EQ(app.fill_color, premultiplied(255, 0, 0, 180));
    EXPECT_EQ(object_at(app, 0).fill, premultiplied(255, 0, 0, 180));
    EXPECT_EQ(object_at(app, 1).fill, premultiplied(255, 0, 0, 180));
    stroke_all_selected(app, opaque(0, 0, 9));
    EXPECT_EQ(app.stroke_color, opaque(0, 0, 9));
    EXPECT_EQ(object_at(app, 1).stroke, opaque(0, 0, 9));
    // One step for each call, however many objects it changes.
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Fill Color", "Stroke Color"}));
}

TEST(MultiSelection, ShadowTwiceGivesTwoShadows) {
    EditorApp app = app_with_rects(3);
    // Object 1 is left out between the two, so a shadow reaching the whole range would show up on
    // it.
    select(app, {0, 2});
    add_shadow_to_selection(app);
    add_shadow_to_selection(app);
    EXPECT_EQ(object_at(app, 0).effects.size(), 2u);
    EXPECT_EQ(object_at(app, 2).effects.size(), 2u);
    EXPECT_TRUE(object_at(app, 1).effects.empty());
    EXPECT_EQ(object_at(app, 2).effects[1], LiveEffect(DropShadow{5, 45, 5, Rgba{0, 0, 0, 150}, true}));
    EXPECT_EQ(undo_labels(app), (std::vector<std::string>{"Add Live Filter", "Add Live Filter"}));
}

TEST(MultiSelection, LeftMeetsTheSelectionsOrThePagesLeftEdge) {
    EditorApp app = app_with_rects(3);
    select(app, {1, 2});
    align_selection(app, "left");
    // Object 1 is the leftmost of the selection at x = 20, so object 2 comes to it.
    EXPECT_EQ(object_bounds(object_at(app, 2))->min.x, 20.0f);
    // The same key now measures from the page, whose left edge is x = 0, and object 1 has to move
    // as well.
    app.align_to_canvas = true;
    align_selection(app, "left");
    EXPECT_EQ(object_bounds(object_at(app, 1))->min.x, 0.0f);
    EXPECT_EQ(object_bounds(object_at(app, 2))->min.x, 0.0f);
}
