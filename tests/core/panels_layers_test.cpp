/*
 * Checks the layers panel's row list and the actions behind its rows and buttons, on a page with
 * two drawing layers and a web layer. Rows are shown top first, while layers and objects are
 * stored bottom first, so each row carries the stored indices that the click and toggle functions
 * take. Selection is spread over the active layer, a primary index, a list of indices into that
 * layer, selected points and a separate cross-layer list, and the cases fix which of these each
 * click keeps or empties. Edits must also record an undo step, mark the document and bring the
 * current state's copy of the layers up to date.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "app/edit/history.h"
#include "app/panels/layers_panel.h"
#include "panels_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

using Place = std::pair<std::size_t, std::size_t>;

std::vector<std::string> labels(const std::vector<LayerListRow>& rows) {
    std::vector<std::string> out;
    for (const LayerListRow& row : rows) out.push_back(row.label);
    return out;
}

}  // namespace

TEST(LayersPanel, ListsTheTopLayerFirstEachWithItsObjectsFrontmostFirst) {
    EditorApp fresh = test_app_state();
    // The range asks for ten rows where only two exist, so the end is held to the list.
    EXPECT_EQ(labels(layer_list_rows(fresh, 0, 10)), (std::vector<std::string>{"Web Layer (0)", "Layer 1 (0)"}));
    const std::vector<LayerListRow> first = layer_list_rows(fresh, 0, 1);
    EXPECT_TRUE(first[0].is_layer && first[0].web);

    EditorApp app = three_layer_app();
    // Three layer rows and five object rows; a layer without objects still takes its own row.
    ASSERT_EQ(layer_list_row_count(app), 8u);
    const std::vector<std::string> all = {"Web Layer (0)", "Layer 2 (2)",  "B1 [Rectangle]", "B0 [Rectangle]",
                                          "Layer 1 (3)",   "A2 [Rectangle]", "A1 [Rectangle]", "A0 [Rectangle]"};
    EXPECT_EQ(labels(layer_list_rows(app, 0, 8)), all);
    // Any window of rows is the same rows as the whole list shows.
    for (std::size_t first = 0; first < 8; ++first) {
        // The range is half open: equal ends give no rows, and 9 runs one past the eight rows to
        // check that the end is held there.
        for (std::size_t last = first; last <= 9; ++last) {
            std::vector<std::string> expected(all.begin() + first, all.begin() + std::min<std::size_t>(last, 8));
            EXPECT_EQ(labels(layer_list_rows(app, first, last)), expected) << first << ".." << last;
        }
    }
    // Row 2 is B1, the third line shown but object 1 of layer 1 as stored. Clicks rely on the
    // stored indices, not on the place in the list.
    const std::vector<LayerListRow> rows = layer_list_rows(app, 2, 3);
    EXPECT_FALSE(rows[0].is_layer);
    EXPECT_EQ(rows[0].layer, 1u);
    EXPECT_EQ(rows[0].object, 1u);
}

// The window from row 1 to 4 holds Layer 2, B1 and B0, so rows[1] is object 1 and rows[2] is
// object 0.
TEST(LayersPanel, RowsCopyNamesFlagsAndChips) {
    EditorApp app = three_layer_app();
    Page& page = page_of(app);
    page.layers[1].visible = false;
    page.layers[1].locked = true;
    Obj& b1 = page.layers[1].objects.write(1);
    // Without a fill the chip takes the stroke's colour. B0 below has neither, so its chip shows
    // the fixed fallback colour instead.
    b1.fill.reset();
    b1.stroke = opaque(1, 2, 3);
    b1.visible = false;
    b1.name = "100% ##odd";
    Obj& b0 = page.layers[1].objects.write(0);
    b0.fill.reset();
    // Longer than the panel's limit, so the name is cut and gains an ellipsis, while the kind in
    // brackets stays whole after it.
    b0.name = std::string(300, 'n');
    const std::vector<LayerListRow> rows = layer_list_rows(app, 1, 4);
    EXPECT_FALSE(rows[0].visible);
    EXPECT_TRUE(rows[0].locked);
    EXPECT_FALSE(rows[0].web);
    EXPECT_EQ(rows[1].label, "100% ##odd [Rectangle]");
    EXPECT_FALSE(rows[1].visible);
    EXPECT_EQ(rows[1].chip, opaque(1, 2, 3));
    EXPECT_EQ(rows[2].chip, opaque(70, 185, 95));
    EXPECT_EQ(rows[2].label, std::string(kPanelNameCharacters, 'n') + "… [Rectangle]");
    // Row 5 is A2, which has a fill, so the chip shows that fill.
    EXPECT_EQ(layer_list_rows(app, 5, 6)[0].chip, opaque(200, 0, 0));
}

// The highlight joins the primary and the selection list: the primary 2 lights A2 and the list
// entry 0 lights A0. The cross-layer entries for B0 and B1 light nothing, since their layer is not
// the active one.
TEST(LayersPanel, OnlyObjectsOfTheActiveLayerAreHighlighted) {
    EditorApp app = three_layer_app();
    app.active_layer = 0;
    app.primary_selection = 2;
    app.selection = {0};
    app.cross_layer_selection = {{1, 0}, {1, 1}};
    std::vector<bool> highlighted;
    for (const LayerListRow& row : layer_list_rows(app, 0, 8)) highlighted.push_back(row.highlighted);
    // Web, Layer 2, B1, B0, Layer 1 (active), A2, A1, A0.
    EXPECT_EQ(highlighted, (std::vector<bool>{false, false, false, false, true, true, false, true}));
}

TEST(LayersPanel, ObjectRowClicksWithAndWithoutModifiers) {
    EditorApp app = three_layer_app();
    app.selection = {0, 2};
    app.primary_selection = 2;
    app.selected_points = {1};
    app.cross_layer_selection = {{1, 0}};
    // The last argument is the modifier. Without it the click replaces the whole selection with
    // the one object and also drops points and cross-layer entries.
    click_object_row(app, 0, 1, false);
    EXPECT_EQ(app.primary_selection, 1u);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{1}));
    EXPECT_TRUE(app.selected_points.empty());
    EXPECT_TRUE(app.cross_layer_selection.empty());

    // Ctrl (or Shift) toggles: [2, 5] less 5 is [2]; again gives [2, 5]; the
    // only entry removed leaves nothing.
    EditorApp toggling = three_layer_app();
    // The page needs six objects here so that index 5 names a real one.
    page_of(toggling).layers[0].objects = {panel_rect("0"), panel_rect("1"), panel_rect("2"), panel_rect("3"),
                                           panel_rect("4"), panel_rect("5")};
    toggling.selection = {2, 5};
    toggling.primary_selection = 5;
    toggling.selected_points = {3};
    toggling.cross_layer_selection = {{1, 1}};
    // Removing the primary hands that role to the entry that remains. A toggle empties the
    // cross-layer list but, on the same layer, keeps the selected points.
    click_object_row(toggling, 0, 5, true);
    EXPECT_EQ(toggling.selection, (std::vector<std::size_t>{2}));
    EXPECT_EQ(toggling.primary_selection, 2u);
    EXPECT_TRUE(toggling.cross_layer_selection.empty());
    EXPECT_EQ(toggling.selected_points, (std::vector<std::size_t>{3}));
    click_object_row(toggling, 0, 5, true);
    EXPECT_EQ(toggling.selection, (std::vector<std::size_t>{2, 5}));
    EXPECT_EQ(toggling.primary_selection, 5u);
    toggling.selection = {4};
    toggling.primary_selection = 4;
    // With no entry left there is nothing to take over as primary, so it must become empty rather
    // than keep pointing at object 4.
    click_object_row(toggling, 0, 4, true);
    EXPECT_TRUE(toggling.selection.empty());
    EXPECT_FALSE(toggling.primary_selection);
}

TEST(LayersPanel, ClicksOnAnotherLayerMakeItActiveAndStartANewList) {
    EditorApp app = three_layer_app();
    app.active_layer = 1;
    click_object_row(app, 0, 2, false);
    EXPECT_EQ(app.active_layer, 0u);
    EXPECT_EQ(app.primary_selection, 2u);

    // A toggle on another layer: the old layer's indices would name objects
    // of the new one, so the list starts again there.
    app.selection = {0, 1};
    app.primary_selection = 1;
    app.selected_points = {4};
    // Index 1 is in the old list on purpose. Had that list been carried over, the toggle would
    // have removed 1 and left {0}; starting afresh gives {1}.
    click_object_row(app, 1, 1, true);
    EXPECT_EQ(app.active_layer, 1u);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{1}));
    EXPECT_EQ(app.primary_selection, 1u);
    EXPECT_TRUE(app.selected_points.empty());

    // A layer's label: active, no primary; the list is kept on the same
    // layer and emptied when the layer changes.
    app.selection = {0, 1};
    app.cross_layer_selection = {{0, 0}};
    // Layer 1 is already active, so only the primary is dropped.
    click_layer_row(app, 1);
    EXPECT_FALSE(app.primary_selection);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0, 1}));
    // The cross-layer list holds layer and object pairs, which stay meaningful when the active
    // layer changes, so it survives even though its entry lies on the layer just chosen.
    click_layer_row(app, 0);
    EXPECT_EQ(app.active_layer, 0u);
    EXPECT_TRUE(app.selection.empty());
    EXPECT_EQ(app.cross_layer_selection, (std::vector<Place>{{0, 0}}));
}

TEST(LayersPanel, EachToggleIsAStepAndMarksTheDocument) {
    EditorApp app = three_layer_app();
    // An entry already on the stack shows that the toggles add to the history instead of replacing
    // it: one earlier step and three toggles make four, with the toggles at 1 to 3.
    push_history(app, "Earlier");
    toggle_layer_visibility(app, 1);
    toggle_layer_lock(app, 0);
    toggle_object_visibility(app, 1, 0);
    const Page& page = page_of(app);
    EXPECT_FALSE(page.layers[1].visible);
    EXPECT_TRUE(page.layers[0].locked);
    EXPECT_FALSE(page.layers[1].objects[0].visible);
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(panel_state_in_sync(app));
    ASSERT_EQ(app.undo_stack.size(), 4u);
    EXPECT_EQ(app.undo_stack[1].label, "Layer Visibility");
    EXPECT_EQ(app.undo_stack[2].label, "Lock Layer");
    EXPECT_EQ(app.undo_stack[3].label, "Object Visibility");
    // The object's eye step holds the flag as it was.
    EXPECT_TRUE(app.undo_stack.back().layers[1].objects[0].visible);

    // Stale indices change nothing.
    EditorApp stale = three_layer_app();
    toggle_layer_visibility(stale, 9);
    toggle_layer_lock(stale, 9);
    // The layer exists here but the object does not; the next call has it the other way round, so
    // both indices are checked.
    toggle_object_visibility(stale, 1, 9);
    toggle_object_visibility(stale, 9, 0);
    EXPECT_FALSE(stale.doc.dirty);
}

TEST(LayersPanel, BlendAndOpacityOfTheActiveLayer) {
    EditorApp app = three_layer_app();
    // Written straight into the layer, so it adds no undo step and leaves the current state's copy
    // behind until a setter brings it up to date.
    page_of(app).layers[0].opacity = 0.5f;
    EXPECT_FLOAT_EQ(active_layer_opacity_percent(app), 50.0f);
    // The panel works in percent and the layer stores a fraction, so 75 becomes 0.75.
    set_active_layer_opacity_percent(app, 75.0f);
    EXPECT_FLOAT_EQ(page_of(app).layers[0].opacity, 0.75f);
    EXPECT_TRUE(app.doc.dirty);
    // Typed values past the range are held; values that are no number are ignored.
    set_active_layer_opacity_percent(app, 250.0f);
    EXPECT_FLOAT_EQ(page_of(app).layers[0].opacity, 1.0f);
    set_active_layer_opacity_percent(app, -5.0f);
    EXPECT_FLOAT_EQ(page_of(app).layers[0].opacity, 0.0f);
    set_active_layer_opacity_percent(app, std::nanf(""));
    // Infinity is ignored and not held to the top of the range, so the opacity stays 0 instead of
    // becoming 1.
    set_active_layer_opacity_percent(app, INFINITY);
    EXPECT_FLOAT_EQ(page_of(app).layers[0].opacity, 0.0f);

    set_active_layer_blend_mode(app, BlendMode::Multiply);
    EXPECT_EQ(page_of(app).layers[0].blend_mode, BlendMode::Multiply);
    EXPECT_EQ(active_layer_blend_mode(app), BlendMode::Multiply);
    EXPECT_TRUE(panel_state_in_sync(app));
    // Three typed opacities and the blend mode; the values that are no number none.
    EXPECT_EQ(app.undo_stack.size(), 4u);

    EditorApp missing = three_layer_app();
    // With three layers, index 7 names none: the getters answer with a new layer's values and the
    // setters must leave every layer alone.
    missing.active_layer = 7;
    EXPECT_FLOAT_EQ(active_layer_opacity_percent(missing), 100.0f);
    EXPECT_EQ(active_layer_blend_mode(missing), BlendMode::Normal);
    set_active_layer_opacity_percent(missing, 20.0f);
    set_active_layer_blend_mode(missing, BlendMode::Screen);
    EXPECT_FALSE(missing.doc.dirty);
    for (const Layer& layer : page_of(missing).layers) {
        EXPECT_FLOAT_EQ(layer.opacity, 1.0f);
        EXPECT_EQ(layer.blend_mode, BlendMode::Normal);
    }
}

// One button serves objects and layers. Selected objects, on the active layer or on others, go
// first; only with none selected is the active layer itself deleted, and then only if it is not
// the web layer and not the last one left.
TEST(LayersPanel, DeleteButtonCases) {
    // One layer: nothing happens.
    EditorApp single = three_layer_app();
    page_of(single).layers.resize(1);
    delete_selection_or_layer(single);
    EXPECT_EQ(page_of(single).layers.size(), 1u);
    EXPECT_TRUE(single.undo_stack.empty());
    EXPECT_EQ(single.status, "unchanged");

    // The web layer is refused.
    EditorApp web = three_layer_app();
    web.active_layer = 2;
    delete_selection_or_layer(web);
    EXPECT_EQ(page_of(web).layers.size(), 3u);
    EXPECT_EQ(web.status, "Web Layer cannot be deleted");
    EXPECT_TRUE(web.undo_stack.empty());

    // Layer 0: the former layer 1 becomes layer 0 and stays active; the
    // deletion is one undo step that brings the layer back.
    EditorApp bottom = three_layer_app();
    delete_selection_or_layer(bottom);
    ASSERT_EQ(page_of(bottom).layers.size(), 2u);
    EXPECT_EQ(page_of(bottom).layers[0].name, "Layer 2");
    // There is no layer below index 0 to move to, so the index stays and now names the former
    // layer 1.
    EXPECT_EQ(bottom.active_layer, 0u);
    EXPECT_TRUE(bottom.doc.dirty);
    EXPECT_TRUE(panel_state_in_sync(bottom));
    ASSERT_EQ(bottom.undo_stack.size(), 1u);
    EXPECT_EQ(bottom.undo_stack.back().label, "Delete Layer");
    undo(bottom);
    ASSERT_EQ(page_of(bottom).layers.size(), 3u);
    EXPECT_EQ(page_of(bottom).layers[0].name, "Layer 1");
    EXPECT_EQ(page_of(bottom).layers[0].objects.size(), 3u);
    EXPECT_EQ(bottom.status, "Undo: Delete Layer");

    // Layer 2 of four: layer 1 becomes active.
    EditorApp upper = three_layer_app();
    Layer extra;
    extra.name = "Layer 3";
    // Inserted below the web layer, so index 2 is an ordinary layer that may be deleted and the
    // web layer moves to 3.
    page_of(upper).layers.insert(page_of(upper).layers.begin() + 2, extra);
    upper.active_layer = 2;
    delete_selection_or_layer(upper);
    EXPECT_EQ(page_of(upper).layers.size(), 3u);
    EXPECT_EQ(upper.active_layer, 1u);

    // An object selected: the object goes, the layers stay.
    EditorApp object = three_layer_app();
    object.primary_selection = 1;
    object.selection = {1};
    delete_selection_or_layer(object);
    EXPECT_EQ(page_of(object).layers.size(), 3u);
    EXPECT_EQ(page_of(object).layers[0].objects.size(), 2u);
    EXPECT_EQ(object.undo_stack.back().label, "Delete");

    // Only objects of another layer selected: those objects go, as one
    // undoable step, and the active layer stays.
    EditorApp cross = three_layer_app();
    // The primary and the selection list are empty here, so this entry alone must keep the button
    // from deleting active layer 0.
    cross.cross_layer_selection = {{1, 0}};
    delete_selection_or_layer(cross);
    ASSERT_EQ(page_of(cross).layers.size(), 3u);
    EXPECT_EQ(page_of(cross).layers[0].objects.size(), 3u);
    EXPECT_EQ(page_of(cross).layers[1].objects.size(), 1u);
    EXPECT_EQ(cross.status, "Deleted 1 object(s)");
    ASSERT_EQ(cross.undo_stack.size(), 1u);
    EXPECT_EQ(cross.undo_stack.back().label, "Delete");

    // An active layer index past the layers: nothing.
    EditorApp stale = three_layer_app();
    // Index 5 is past the three layers, so the call must return before it touches a layer or sets
    // a status.
    stale.active_layer = 5;
    delete_selection_or_layer(stale);
    EXPECT_EQ(page_of(stale).layers.size(), 3u);
    EXPECT_EQ(stale.status, "unchanged");
}
