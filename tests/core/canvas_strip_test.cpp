/*
 * Checks the controls of the canvas strip: view mode, page, resolution, canvas size, zoom,
 * snapping and export format. Most tests start from a fresh application state, call the action
 * behind a control and read back the fields and status text it leaves. Labels and widths are
 * compared directly. Several checks concern side effects, such as which actions mark the document
 * changed, add an undo step or clear the selection.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/canvas/canvas_strip.h"
#include "app/object/pages.h"
#include "test_support.h"

using namespace tavorline;

TEST(CanvasStrip, ViewModeEntries) {
    // Width is 5.8 per character plus 24, so the eight letters here give 70.4.
    EXPECT_FLOAT_EQ(view_mode_entry_width("Original"), 5.8f * 8 + 24);
    EXPECT_FLOAT_EQ(view_mode_entry_width("2-Up"), 5.8f * 4 + 24);
    EditorApp app = test_app_state();
    for (int round = 0; round < 2; ++round) {  // the selected entry acts again
        // Cleared in each round, so the second choice of the same mode has to request the reset
        // again.
        app.view_reset_requested = false;
        choose_view_mode(app, ViewMode::TwoUp);
        EXPECT_EQ(app.view_mode, ViewMode::TwoUp);
        EXPECT_TRUE(app.view_reset_requested);
        EXPECT_EQ(app.status, "2-Up view active");
    }
}

TEST(CanvasStrip, PageChooserClearsTheSelectionEvenOnTheCurrentPage) {
    EditorApp app = test_app_state();
    // There are now two pages, which makes index 1 valid.
    add_page(app);
    app.active_layer = 1;
    app.primary_selection = 2;
    app.selection = {2};
    app.selected_points = {0};
    app.cross_layer_selection = {{0, 1}};
    choose_page(app, 1);
    EXPECT_EQ(app.doc.current_page, 1u);
    EXPECT_FALSE(app.primary_selection);
    EXPECT_TRUE(app.selection.empty() && app.selected_points.empty() && app.cross_layer_selection.empty());
    // The active layer is kept although all four kinds of selection are cleared.
    EXPECT_EQ(app.active_layer, 1u);
    choose_page(app, 0);
    EXPECT_EQ(app.doc.current_page, 0u);
    // An invalid index is ignored, not clamped; clamping to the last page would give 1.
    choose_page(app, 7);  // not a page
    EXPECT_EQ(app.doc.current_page, 0u);
}

TEST(CanvasStrip, ChooserLabelsAndSelections) {
    // 12.5 rounds up to 13.
    EXPECT_EQ(zoom_label(0.125f), "13%");
    EXPECT_EQ(zoom_label(1.0f), "100%");
    // No preset equals this zoom, so no entry of the chooser can count as the current one.
    for (int preset : kZoomPresets) EXPECT_NE(zoom_percent(0.125f), preset);
    EXPECT_EQ(resolution_label(144), "144 ppi");

    Page page;
    page.width = 1920.4f;
    page.height = 1079.6f;
    EXPECT_EQ(page_size_label(page), "1920 × 1080");
    Page unmeasured = page;
    unmeasured.width = std::numeric_limits<float>::infinity();
    EXPECT_EQ(page_size_label(unmeasured), "—");
    // Fractions below a half are tolerated, so 1920.4 × 1079.6 still matches the preset, but
    // 1920.5 does not.
    EXPECT_TRUE(canvas_size_preset_selected(page, kCanvasSizePresets[0]));
    page.width = 1920.5f;
    page.height = 1080;
    EXPECT_FALSE(canvas_size_preset_selected(page, kCanvasSizePresets[0]));

    EXPECT_FLOAT_EQ(chooser_widths(false).resolution, 68);
    EXPECT_FLOAT_EQ(chooser_widths(false).page_size, 122);
    EXPECT_FLOAT_EQ(chooser_widths(false).zoom, 62);
    EXPECT_FLOAT_EQ(chooser_widths(true).resolution, 54);
    EXPECT_FLOAT_EQ(chooser_widths(true).page_size, 92);
    EXPECT_FLOAT_EQ(chooser_widths(true).zoom, 50);
}

TEST(CanvasStrip, ResolutionIsSavedWithTheDocumentSoItMarksItChanged) {
    EditorApp app = test_app_state();
    // A copy, not a reference: comparing against it later shows that a new resolution leaves the
    // page's size and contents alone.
    const Page before = current_page_ref(app.doc);
    app.doc.dirty = false;
    set_document_resolution(app, 300);
    EXPECT_EQ(app.doc.dpi, 300u);
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_EQ(app.status, "Document resolution set to 300 ppi");
    // The change marks the document dirty but adds no undo step.
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_EQ(current_page_ref(app.doc), before);
}

TEST(CanvasStrip, ZoomAndCanvasChoosers) {
    EditorApp app = test_app_state();
    set_zoom_preset(app, 33);
    EXPECT_FLOAT_EQ(app.doc.zoom, 0.33f);
    EXPECT_EQ(app.status, "Zoom: 33%");

    choose_canvas_size_preset(app, kCanvasSizePresets[7]);
    EXPECT_FLOAT_EQ(current_page_ref(app.doc).width, 512);
    EXPECT_EQ(app.undo_stack.back().label, "Canvas Size");

    current_page_mut(app.doc).width = 0.25f;
    open_custom_canvas_size(app);
    EXPECT_TRUE(app.canvas_size_visible);
    // The height of 512 comes from the preset chosen above, so the order of these steps matters.
    // The editable size keeps the width of 0.25, while the remembered original is raised to at
    // least 1.
    EXPECT_EQ(app.new_doc_size, (Vec2f{0.25f, 512}));
    EXPECT_EQ(app.canvas_size_original, (Vec2f{1, 512}));

    fit_from_zoom_chooser(app);
    EXPECT_EQ(app.status, "Fit in window");
}

TEST(CanvasStrip, Toggles) {
    EditorApp app = test_app_state();
    app.snap_to_guides = app.snap_to_objects = false;
    app.snap_to_grid = true;
    EXPECT_TRUE(snapping_on(app));
    // Grid snapping alone counts as on, so this call takes the disabling branch even though guides
    // and objects are already off.
    toggle_snapping(app);
    EXPECT_EQ(app.status, "Snapping disabled");
    EXPECT_TRUE(snapping_on(app));  // grid snapping is not changed here
    app.snap_to_grid = false;
    // With all three off the call enables guides and objects and leaves the grid off.
    toggle_snapping(app);
    EXPECT_TRUE(app.snap_to_guides && app.snap_to_objects && !app.snap_to_grid);
    EXPECT_EQ(app.status, "Smart snapping enabled (Guides + Objects)");

    toggle_infinite_canvas(app);
    EXPECT_TRUE(app.infinite_canvas);
    EXPECT_EQ(app.status, "Infinite canvas ON — dotted box marks page bounds; flat exports crop to it");
    toggle_infinite_canvas(app);
    EXPECT_EQ(app.status, "Infinite canvas OFF");

    EXPECT_EQ(export_format_label(app.doc, false), "PNG32 (Document)");
    // The flag selects the shorter label, without the part in brackets.
    EXPECT_EQ(export_format_label(app.doc, true), "PNG32");
}
