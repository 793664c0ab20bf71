/*
 * Checks how selecting, picking and inverting change the editor state. The tests set the selection
 * fields directly, call one operation and read the fields back. `selection` holds object indices
 * in the active layer, `primary_selection` is an optional index, and `cross_layer_selection` holds
 * pairs of layer and object index for the other layers.
 */
#include <gtest/gtest.h>

#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "test_support.h"

using namespace tavorline;
using tavorline::testing::active_objects;
using tavorline::testing::rect_object;

TEST(Selection, ToggleAddsAndRemoves) {
    EditorApp app = test_app_state();
    app.selection = {2, 5, 7};
    app.primary_selection = 7;
    app.cross_layer_selection = {{1, 0}};
    // Removing 5 keeps 7 as primary and drops the entries of other layers. Toggling 5 again
    // appends it, so the list keeps the order of picking, and 5 becomes primary.
    toggle_in_selection(app, 5);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{2, 7}));
    EXPECT_EQ(app.primary_selection, 7u);
    EXPECT_TRUE(app.cross_layer_selection.empty());
    toggle_in_selection(app, 5);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{2, 7, 5}));
    EXPECT_EQ(app.primary_selection, 5u);

    // The primary is still 5 here, which is not in the list; emptying the list must clear it all
    // the same.
    app.selection = {3};
    toggle_in_selection(app, 3);
    EXPECT_TRUE(app.selection.empty());
    EXPECT_FALSE(app.primary_selection);
}

TEST(Selection, ObjectAtPointPicksTheTopmostPickableObject) {
    EditorApp app = test_app_state();
    add_object(app, rect_object(0, 0, 100, 100));
    add_object(app, rect_object(50, 50, 150, 150));
    // The point lies in both rectangles and the later index is on top. The result is layer, then
    // object.
    EXPECT_EQ(object_at_point(app, {75, 75}), (std::pair<std::size_t, std::size_t>{0, 1}));
    // Locked and hidden objects do not block the point: the pick falls through to what lies below.
    active_objects(app).write(1).locked = true;
    EXPECT_EQ(object_at_point(app, {75, 75}), (std::pair<std::size_t, std::size_t>{0, 0}));
    active_objects(app).write(0).visible = false;
    EXPECT_FALSE(object_at_point(app, {75, 75}));

    // A higher layer wins; the web layer is skipped while web layers are hidden.
    add_object(app, new_object(Slice{{0, 0}, {200, 200}, "", "", "", "", false}, std::nullopt, std::nullopt));
    EXPECT_EQ(object_at_point(app, {10, 10}), (std::pair<std::size_t, std::size_t>{1, 0}));
    // Object 0 of the lower layer also covers (10, 10), but it was hidden above, so nothing is
    // left to pick.
    app.show_web_layers = false;
    EXPECT_FALSE(object_at_point(app, {10, 10}));
}

TEST(Selection, SelectAllCountsEveryUsableLayer) {
    EditorApp app = test_app_state();
    Page& page = current_page_mut(app.doc);
    page.layers[0].objects = {rect_object(0, 0, 1, 1), rect_object(0, 0, 1, 1)};
    page.layers[1].objects = {rect_object(0, 0, 1, 1)};
    page.layers[0].visible = false;
    app.active_layer = 0;
    // The hidden layer 0 cannot stay active, so the selection moves to layer 1 and counts its one
    // object.
    select_all(app);
    EXPECT_EQ(app.active_layer, 1u);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0}));
    EXPECT_EQ(app.status, "Selected 1 object(s) across all visible layers");

    page.layers[0].visible = true;
    app.active_layer = 0;
    select_all(app);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(app.primary_selection, 1u);
    // The active layer's two objects go into `selection` and the third is listed as layer 1,
    // object 0; the status counts 2 + 1.
    EXPECT_EQ(app.cross_layer_selection, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 0}}));
    EXPECT_EQ(app.status, "Selected 3 object(s) across all visible layers");

    for (Layer& layer : page.layers) layer.locked = true;
    app.active_layer = 1;
    // With no usable layer, the active layer stays where it was.
    select_all(app);
    EXPECT_EQ(app.active_layer, 1u);
    EXPECT_TRUE(app.selection.empty());
    EXPECT_EQ(app.status, "Selected 0 object(s) across all visible layers");
}

TEST(Selection, InvertAndNext) {
    EditorApp app = test_app_state();
    for (int i = 0; i < 4; ++i) add_object(app, rect_object(0, 0, 1, 1));
    app.active_layer = 0;
    app.selection = {1, 3};
    invert_selection(app);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0, 2}));
    // The primary becomes the last object of the inverted selection.
    EXPECT_EQ(app.primary_selection, 2u);
    EXPECT_EQ(app.status, "Inverted selection (2 object(s) selected)");

    // Stepping wraps at both ends of the four objects: forward from 3 to 0, then back from 0 to 3.
    app.primary_selection = 3;
    select_next_object(app, true);
    EXPECT_EQ(app.primary_selection, 0u);
    select_next_object(app, false);
    EXPECT_EQ(app.primary_selection, 3u);
    // Without a primary there is nothing to step from, so even a backward step starts at object 0.
    app.primary_selection.reset();
    select_next_object(app, false);
    EXPECT_EQ(app.primary_selection, 0u);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0}));

    active_objects(app).clear();
    select_next_object(app, true);
    EXPECT_FALSE(app.primary_selection);
}

TEST(Selection, GatheringForOperations) {
    EditorApp app = test_app_state();
    app.selection = {4, 1, 4};
    app.primary_selection = 2;
    // This one sorts, drops the duplicate 4 and merges in the primary. The next returns the
    // selection as it stands and uses the primary only when the selection is empty.
    EXPECT_EQ(selection_with_primary(app), (std::vector<std::size_t>{1, 2, 4}));
    EXPECT_EQ(selection_or_primary(app), (std::vector<std::size_t>{4, 1, 4}));
    app.selection.clear();
    EXPECT_EQ(selection_or_primary(app), (std::vector<std::size_t>{2}));
}
