/*
 * Calls the styles panel's functions directly on an EditorApp and checks the fields they leave
 * behind. Library 0 holds the document's own styles, the higher numbers used here are built-in
 * sets, and selected_style is an index into whichever library is current. A tile click sets the
 * highlight and then either applies the preset to the selected objects as one undo step or, with
 * no primary or listed selection, loads its colours as the current fill and stroke. Capturing and
 * deleting change the document's list and mark it dirty, but add no undo step.
 */
#include <gtest/gtest.h>

#include "app/edit/history.h"
#include "app/panels/style_library.h"
#include "app/panels/styles_panel.h"
#include "panels_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Has a fill but neither gradient end nor stroke; the width of 3 lets a test see that the width is
// applied even when there is no stroke.
StylePreset plain_style(std::string name) {
    return StylePreset{std::move(name), opaque(10, 20, 30), std::nullopt, std::nullopt, 3.0f, {}};
}

}  // namespace

TEST(StylesPanel, StartsOnDarkChromeWithNothingHighlighted) {
    EditorApp app = test_app_state();
    EXPECT_EQ(app.style_library, 1);
    EXPECT_FALSE(app.selected_style);
}

// The highlight is an index into the current library, so choosing a library drops it. A number
// outside the range, such as 6, is ignored whole: library 4 and highlight 1 both stay.
TEST(StylesPanel, ChoosingALibraryClearsTheHighlightEvenForTheSameLibrary) {
    EditorApp app = three_layer_app();
    app.selected_style = 3;
    choose_style_library(app, 1);
    EXPECT_EQ(app.style_library, 1);
    EXPECT_FALSE(app.selected_style);
    choose_style_library(app, 4);
    EXPECT_EQ(app.style_library, 4);
    app.selected_style = 1;
    choose_style_library(app, 6);
    EXPECT_EQ(app.style_library, 4);
    EXPECT_EQ(app.selected_style, 1u);
}

TEST(StylesPanel, ATileAppliesThePresetToEverySelectedObjectAsOneStep) {
    EditorApp app = three_layer_app();
    app.style_library = 1;
    // The targets are the union of all three selection fields: object 2 from the primary, object 0
    // from the list, and layer 1's object 1. The pair {1, 9} adds no target to those checked
    // below.
    app.primary_selection = 2;
    app.selection = {0};
    app.cross_layer_selection = {{1, 1}, {1, 9}};
    // Opacity and name are not part of a preset, so both are set to unusual values here and must
    // survive the click.
    Obj& styled = page_of(app).layers[0].objects.write(2);
    styled.opacity = 0.4f;
    styled.name = "Kept";
    click_style_tile(app, 0);
    EXPECT_EQ(app.selected_style, 0u);
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Apply Style");
    EXPECT_EQ(app.status, "Applied style: Obsidian Gloss");
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(panel_state_in_sync(app));
    const StylePreset preset = built_in_style_presets(1)[0];
    const Page& page = page_of(app);
    for (const Obj* object : {&page.layers[0].objects[0], &page.layers[0].objects[2], &page.layers[1].objects[1]}) {
        EXPECT_EQ(object->fill, preset.fill);
        EXPECT_EQ(object->stroke, preset.stroke);
        EXPECT_EQ(object->width, 1.5f);
        EXPECT_EQ(object->effects, preset.effects);
        ASSERT_TRUE(object->gradient);
        // The gradient runs from the preset's fill to its gradient end along x = 0.5, from y = 0
        // to y = 1.
        EXPECT_EQ(*object->gradient, (GradientFill{*preset.fill, *preset.gradient_end, {0.5f, 0.0f}, {0.5f, 1.0f}}));
    }
    EXPECT_EQ(page.layers[0].objects[2].opacity, 0.4f);
    EXPECT_EQ(page.layers[0].objects[2].name, "Kept");
    EXPECT_EQ(page.layers[0].objects[1].fill, opaque(200, 0, 0));
    EXPECT_EQ(page.layers[1].objects[0].fill, opaque(200, 0, 0));
    // One undo is enough because the click pushed a single step for all its targets.
    undo(app);
    EXPECT_EQ(page_of(app).layers[0].objects[0].fill, opaque(200, 0, 0));
}

// Applying a preset replaces the whole look: a value the preset lacks is cleared on the object
// rather than left as it was. The first preset lacks a gradient end but has a stroke, the second
// lacks the stroke too.
TEST(StylesPanel, PresetsWithoutGradientEndOrStrokeRemoveThem) {
    EditorApp app = three_layer_app();
    app.primary_selection = 0;
    Obj& object = page_of(app).layers[0].objects.write(0);
    object.gradient = GradientFill{opaque(1, 1, 1), opaque(2, 2, 2), {0, 0}, {1, 1}};
    object.stroke = opaque(5, 5, 5);
    app.style_library = 5;
    click_style_tile(app, 0);
    EXPECT_FALSE(page_of(app).layers[0].objects[0].gradient);
    EXPECT_EQ(page_of(app).layers[0].objects[0].stroke, opaque(0xD2, 0xD7, 0xDE));

    app.doc.styles = {plain_style("No Stroke")};
    app.style_library = 0;
    click_style_tile(app, 0);
    EXPECT_FALSE(page_of(app).layers[0].objects[0].stroke);
    EXPECT_EQ(page_of(app).layers[0].objects[0].width, 3.0f);
}

// The choice between applying and loading colours depends on whether indices are set, not on
// whether they name objects. With 40 and 41 the click still takes the apply path, so it records a
// step and a status while the layers stay equal.
TEST(StylesPanel, StaleSelectionsStillRecordTheStep) {
    EditorApp app = three_layer_app();
    app.primary_selection = 40;
    app.selection = {41};
    const std::vector<Layer> before = page_of(app).layers;
    click_style_tile(app, 2);
    EXPECT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.status, "Applied style: Silver-Top Chrome");
    EXPECT_EQ(page_of(app).layers, before);
}

// A cross-layer selection alone does not count as a target: the object it names keeps its fill,
// and the click changes neither the undo stack nor the dirty flag.
TEST(StylesPanel, WithoutAPrimaryOrListedSelectionATileLoadsItsColours) {
    EditorApp app = three_layer_app();
    app.cross_layer_selection = {{1, 0}};
    const Rgba before = page_of(app).layers[1].objects[0].fill.value();
    app.style_library = 3;
    click_style_tile(app, 5);
    EXPECT_EQ(app.fill_color, (Rgba{194, 198, 204, 210}));
    EXPECT_EQ(app.stroke_color, opaque(255, 255, 255));
    EXPECT_EQ(app.status, "Loaded style colors: Frosted Smoke");
    EXPECT_EQ(page_of(app).layers[1].objects[0].fill, before);
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_FALSE(app.doc.dirty);

    // A preset without colours keeps the current ones.
    app.doc.styles = {StylePreset{"Empty", std::nullopt, std::nullopt, std::nullopt, 1.0f, {}}};
    app.style_library = 0;
    click_style_tile(app, 0);
    EXPECT_EQ(app.fill_color, (Rgba{194, 198, 204, 210}));
    EXPECT_EQ(app.status, "Loaded style colors: Empty");

    // A tile past the end only highlights.
    click_style_tile(app, 7);
    EXPECT_EQ(app.selected_style, 7u);
    EXPECT_EQ(app.status, "Loaded style colors: Empty");
}

TEST(StylesPanel, NewStyleCapturesThePrimaryObject) {
    EditorApp app = three_layer_app();
    // Two styles already exist, so the captured one is named from the list's new size, "Style 3".
    app.doc.styles = {plain_style("Style 1"), plain_style("Style 2")};
    EXPECT_FALSE(can_capture_style(app));
    app.primary_selection = 1;
    Obj& object = page_of(app).layers[0].objects.write(1);
    object.gradient = GradientFill{opaque(1, 1, 1), opaque(9, 8, 7), {0, 0}, {1, 1}};
    object.stroke = opaque(4, 4, 4);
    object.width = 2.5f;
    object.effects = {GaussianBlur{3.0f, true}};
    // Starts on a built-in library to show that capturing switches to library 0 and highlights the
    // new entry.
    app.style_library = 4;
    ASSERT_TRUE(can_capture_style(app));
    capture_style_from_selection(app);
    ASSERT_EQ(app.doc.styles.size(), 3u);
    // This reference points into the styles vector, so it must not be used after a later capture,
    // which may reallocate the storage.
    const StylePreset& made = app.doc.styles[2];
    EXPECT_EQ(made.name, "Style 3");
    EXPECT_EQ(made.fill, opaque(200, 0, 0));
    EXPECT_EQ(made.gradient_end, opaque(9, 8, 7));
    EXPECT_EQ(made.stroke, opaque(4, 4, 4));
    EXPECT_EQ(made.stroke_width, 2.5f);
    EXPECT_EQ(made.effects, object.effects);
    EXPECT_EQ(app.style_library, 0);
    EXPECT_EQ(app.selected_style, 2u);
    EXPECT_EQ(app.status, "Saved new style preset: Style 3");
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(app.undo_stack.empty());

    // A primary index naming no object: nothing.
    app.primary_selection = 30;
    capture_style_from_selection(app);
    EXPECT_EQ(app.doc.styles.size(), 3u);
}

TEST(StylesPanel, DeleteRemovesTheHighlightedDocumentStyle) {
    EditorApp app = three_layer_app();
    app.doc.styles = {plain_style("Style 1"), plain_style("Style 2")};
    // The highlight is a valid index for the document list too, but with a built-in library
    // current it must not delete the document style at the same position.
    app.style_library = 2;
    app.selected_style = 0;
    EXPECT_FALSE(can_delete_style(app));
    delete_selected_style(app);
    EXPECT_EQ(app.doc.styles.size(), 2u);

    app.style_library = 0;
    ASSERT_TRUE(can_delete_style(app));
    delete_selected_style(app);
    ASSERT_EQ(app.doc.styles.size(), 1u);
    EXPECT_EQ(app.doc.styles[0].name, "Style 2");
    EXPECT_FALSE(app.selected_style);
    EXPECT_EQ(app.status, "Deleted style: Style 1");
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(app.undo_stack.empty());

    // The next capture is again "Style 2".
    app.primary_selection = 0;
    // The number follows the list's size, not the names in use: one style remains, so the new one
    // becomes number 2, although the survivor already has that name.
    capture_style_from_selection(app);
    EXPECT_EQ(app.doc.styles.back().name, "Style 2");

    // An index past the end deletes nothing and leaves the status alone.
    app.selected_style = 9;
    app.status = "unchanged";
    delete_selected_style(app);
    EXPECT_EQ(app.doc.styles.size(), 2u);
    EXPECT_EQ(app.status, "unchanged");
}

TEST(StylesPanel, TileBandsBlendTheStoredColours) {
    StylePreset preset{"Bands", opaque(0, 0, 0), opaque(240, 120, 60), std::nullopt, 1.0f, {}};
    // t = (j + 0.5) / 6, channels truncated.
    EXPECT_EQ(style_tile_band(preset, 0), (Rgba{20, 10, 5, 255}));
    // The last band has t = 5.5 / 6, so 240 gives 220, 120 gives 110 and 60 gives 55; the end
    // colour itself is not reached.
    EXPECT_EQ(style_tile_band(preset, 5), (Rgba{220, 110, 55, 255}));
    // Without a gradient end the band is the plain fill; without a fill either, it falls back to a
    // fixed grey.
    preset.gradient_end.reset();
    EXPECT_EQ(style_tile_band(preset, 3), opaque(0, 0, 0));
    preset.fill.reset();
    EXPECT_EQ(style_tile_band(preset, 2), opaque(0x4C, 0x50, 0x58));

    // Translucent presets blend their stored (premultiplied) values, which
    // the painter then converts once: a band is never darker than its colour.
    const StylePreset smoke = built_in_style_presets(3)[5];
    const Rgba band = style_tile_band(smoke, 0);
    EXPECT_EQ(band, (Rgba{189, 194, 200, 209}));
    EXPECT_LE(band.r, band.a);

    StylePreset thin{"Thin", std::nullopt, std::nullopt, opaque(1, 1, 1), 0.5f, {}};
    // The width drawn on a tile is clamped to 1 to 2.5, so 0.5 rises to 1 and 4 drops to 2.5; the
    // preset keeps its own value.
    EXPECT_EQ(style_tile_stroke_width(thin), 1.0f);
    thin.stroke_width = 4.0f;
    EXPECT_EQ(style_tile_stroke_width(thin), 2.5f);
}
