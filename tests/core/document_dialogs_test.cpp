/*
 * Drives the new document, canvas size, page setup and HTML setup dialogs through their
 * operations, with no window drawn. A test builds an app with a page of known size and resolution,
 * sets the fields a dialog would hold, calls the operation and reads back the document, the status
 * line and the undo stack. The new document and canvas size dialogs share one pending size in the
 * app, which opening the canvas size dialog fills from the page, so that dialog is opened before
 * its fields are edited. Resolution edits reach the document at once, while a new canvas size
 * waits for apply.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/dialogs/canvas_size_dialog.h"
#include "app/dialogs/dialog_settings.h"
#include "app/dialogs/new_document_dialog.h"
#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/files/new_documents.h"
#include "doc/document.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// The size goes into both the page and the document so that the two agree. Clearing the modified
// mark and the status afterwards means that whatever a test later finds there came from the
// operation it called.
EditorApp dialog_app(float width = 1920, float height = 1080, std::uint32_t dpi = 144) {
    EditorApp app = test_app_state();
    Page& page = current_page_mut(app.doc);
    page.width = width;
    page.height = height;
    app.doc.width = width;
    app.doc.height = height;
    app.doc.dpi = dpi;
    app.doc.dirty = false;
    app.status.clear();
    return app;
}

}  // namespace

TEST(NewDocumentDialog, LabelsPresetsAndColour) {
    // 1920 × 1080 pixels at 4 bytes each are 8,294,400 bytes, which divided by 1,048,576 gives
    // 7.91.
    EXPECT_EQ(new_document_memory_line({1920, 1080}, 144), "Canvas Size: 7.91M (1920×1080 @ 144 ppi)");
    EXPECT_EQ(size_box_text({1920.3f, 1079.8f}), "1920×1080 px");
    EXPECT_EQ(size_box_text({std::nanf(""), 1080}), "—");
    const CanvasSizePreset& hd = kCanvasSizePresets[0];
    // 1920.3 and 1079.8 lie within half a pixel of the preset and match; 1920.5, exactly half a
    // pixel off, no longer does.
    EXPECT_TRUE(preset_matches({1920.3f, 1079.8f}, hd));
    EXPECT_FALSE(preset_matches({1920.5f, 1080}, hd));
    EXPECT_EQ(new_document_canvas_color({0.5f, 0.5f, 0.5f}), opaque(127, 127, 127));
    EXPECT_EQ(new_document_canvas_color({2.0f, -1.0f, std::nanf("")}), opaque(255, 0, 0));

    EditorApp app = dialog_app();
    choose_canvas_color(app, CanvasColorChoice::Transparent);
    EXPECT_EQ(canvas_color_choice(app), CanvasColorChoice::Transparent);
    app.new_document_background = {0.2f, 0.4f, 0.6f};
    choose_canvas_color(app, CanvasColorChoice::Custom);
    EXPECT_EQ(canvas_color_choice(app), CanvasColorChoice::Custom);
    // Choosing White overwrites the stored background, so the custom colour set above is gone from
    // it.
    choose_canvas_color(app, CanvasColorChoice::White);
    EXPECT_EQ(app.new_document_background, (std::array<float, 3>{1, 1, 1}));
}

TEST(NewDocumentDialog, CreateChecksTheSize) {
    EditorApp app = dialog_app();
    app.new_doc_size = {640, 480};
    app.new_doc_dpi = 72;
    app.new_document_background = {0.5f, 0.5f, 0.5f};
    // Set beforehand so that the test can see a successful creation clear it and a refused one
    // leave it.
    app.clipboard_size = Vec2f{640, 480};
    EXPECT_TRUE(create_new_document(app));
    EXPECT_EQ(app.doc.pages[0].bg_color, opaque(127, 127, 127));
    EXPECT_EQ(app.doc.dpi, 72u);
    EXPECT_FALSE(app.clipboard_size);
    EXPECT_EQ(app.status, "New document: 640 × 480 px @ 72 dpi");

    // A pre-size from the clipboard reaches the operation unclamped: it is
    // held to the largest side, and a size that is no number is refused.
    app.new_doc_size = {100000, 50};
    EXPECT_TRUE(create_new_document(app));
    EXPECT_EQ(app.doc.pages[0].width, 16384.0f);
    // Counted after the two successful creations, so an equal count below proves that the refused
    // size added no tab.
    std::size_t tabs = app.documents.size();
    app.new_doc_size = {std::numeric_limits<float>::infinity(), 50};
    app.clipboard_size = Vec2f{1, 1};
    EXPECT_FALSE(create_new_document(app));
    EXPECT_EQ(app.status, "Canvas size must be a finite number of pixels");
    EXPECT_EQ(app.documents.size(), tabs);
    EXPECT_TRUE(app.clipboard_size) << "the dialog stays as it was";
    // The tab function refuses a NaN side itself, so callers that do not come through the dialog
    // are covered too.
    EXPECT_FALSE(new_document_tab(app, std::nanf(""), 10, 72, opaque(0, 0, 0), false));
}

TEST(NewDocumentDialog, TemplateIsAtLeast800By600) {
    struct Case {
        Vec2f asked, made;
    };
    // The small size is raised on both sides, 640 to 800 and 480 to 600, and the larger one passes
    // unchanged.
    for (Case c : {Case{{640, 480}, {800, 600}}, Case{{1920, 1080}, {1920, 1080}}}) {
        EditorApp app = dialog_app();
        app.new_doc_size = c.asked;
        app.clipboard_size = Vec2f{1, 1};
        EXPECT_TRUE(create_template_document(app));
        EXPECT_EQ(app.doc.pages[0].width, c.made.x);
        EXPECT_EQ(app.doc.pages[0].height, c.made.y);
        EXPECT_EQ(app.doc.name, "Web_Hero_Banner.lx.png");
        EXPECT_EQ(app.status, "Created document from template: Web Hero Banner");
        // Unlike a plain creation, making a document from the template leaves the clipboard size
        // in place.
        EXPECT_TRUE(app.clipboard_size);
    }
}

TEST(CanvasSizeDialog, UnitsConvertAndUntouchedFieldsKeepThePixels) {
    EditorApp app = dialog_app(1920, 1080, 144);
    open_canvas_size_dialog(app);
    EXPECT_TRUE(app.canvas_size_visible);
    app.canvas_size_unit = SizeUnit::In;
    ShownCanvasSize shown = shown_canvas_size(app);
    // Inches are pixels over resolution: 1920 / 144 = 13.3333 and 1080 / 144 = 7.5.
    EXPECT_NEAR(shown.width, 13.3333f, 1e-3f);
    EXPECT_FLOAT_EQ(shown.height, 7.5f);
    // An empty optional means the field was not touched this frame. Only the width is converted,
    // 10 × 144 = 1440, and the height keeps its pixels.
    edit_canvas_size(app, 10.0f, std::nullopt);
    EXPECT_FLOAT_EQ(app.new_doc_size.x, 1440.0f);
    EXPECT_FLOAT_EQ(app.new_doc_size.y, 1080.0f);

    // 800 px at 150 ppi shown in millimetres and converted back in floats
    // would be 799.99994: a field left alone gives back what is stored.
    EditorApp mm = dialog_app(800, 600, 150);
    open_canvas_size_dialog(mm);
    mm.canvas_size_unit = SizeUnit::Mm;
    // Several untouched frames in a row, compared exactly below, because a round trip through
    // millimetres on each frame would let the size drift.
    for (int frame = 0; frame < 3; ++frame) edit_canvas_size(mm, std::nullopt, std::nullopt);
    EXPECT_EQ(mm.new_doc_size.x, 800.0f);
    ShownCanvasSize shown_mm = shown_canvas_size(mm);
    // Passing the shown height back counts as an edit, so it does go through the conversion and is
    // compared with a tolerance.
    edit_canvas_size(mm, std::nullopt, shown_mm.height);
    EXPECT_NEAR(mm.new_doc_size.y, 600.0f, 1e-3f);

    // Percent stays relative to the size at opening.
    EditorApp percent = dialog_app(800, 600);
    open_canvas_size_dialog(percent);
    percent.canvas_size_unit = SizeUnit::Percent;
    EXPECT_FLOAT_EQ(shown_canvas_size(percent).width, 100.0f);
    edit_canvas_size(percent, 50.0f, std::nullopt);
    EXPECT_FLOAT_EQ(percent.new_doc_size.x, 400.0f);
    // The same 50 again must still give 400. Taken from the current size instead of the opening
    // one, it would give 200 and shrink further on each frame.
    edit_canvas_size(percent, 50.0f, std::nullopt);
    EXPECT_FLOAT_EQ(percent.new_doc_size.x, 400.0f);

    // Typed values are held to the unit's range; non-finite ones are ignored.
    percent.canvas_size_unit = SizeUnit::Px;
    // In pixels the range is 1 to 10000, so 0 becomes 1 and 99999 becomes 10000.
    edit_canvas_size(percent, 0.0f, 99999.0f);
    EXPECT_EQ(percent.new_doc_size, (Vec2f{1, 10000}));
    edit_canvas_size(percent, std::numeric_limits<float>::infinity(), std::nanf(""));
    EXPECT_EQ(percent.new_doc_size, (Vec2f{1, 10000}));
}

TEST(CanvasSizeDialog, ConstrainedProportionsWidthWins) {
    EditorApp app = dialog_app(1920, 1080);
    open_canvas_size_dialog(app);
    app.constrain_proportions = true;
    // The height follows the proportions 1920 : 1080, so 960 gives 540.
    edit_canvas_size(app, 960.0f, std::nullopt);
    EXPECT_FLOAT_EQ(app.new_doc_size.y, 540.0f);
    edit_canvas_size(app, 960.0005f, std::nullopt);
    EXPECT_FLOAT_EQ(app.new_doc_size.y, 540.0f) << "a change within 0.001 leaves the height alone";
    // Both fields change in one call: the height is computed from the width and the typed 100 is
    // dropped.
    edit_canvas_size(app, 1920.0f, 100.0f);
    EXPECT_NEAR(app.new_doc_size.y, 1080.0f, 0.01f) << "width wins";
    // With only the height edited the link runs the other way: 540 × 1920 / 1080 = 960.
    edit_canvas_size(app, std::nullopt, 540.0f);
    EXPECT_NEAR(app.new_doc_size.x, 960.0f, 0.01f);

    // 1 / 10000 is a ratio of 0.0001, which is raised to 0.01, so a width of 5000 gives a height
    // of 50 instead of 0.5.
    EditorApp thin = dialog_app(10000, 1);
    open_canvas_size_dialog(thin);
    thin.constrain_proportions = true;
    edit_canvas_size(thin, 5000.0f, std::nullopt);
    EXPECT_FLOAT_EQ(thin.new_doc_size.y, 50.0f) << "the ratio is at least 0.01";
}

TEST(CanvasSizeDialog, ResolutionMarksTheDocumentAndLabels) {
    EditorApp app = dialog_app(1920, 1080, 144);
    open_canvas_size_dialog(app);
    edit_document_resolution(app, 144);
    EXPECT_FALSE(app.doc.dirty);
    EXPECT_TRUE(app.undo_stack.empty()) << "no change, no step";
    edit_document_resolution(app, 300);
    EXPECT_EQ(app.doc.dpi, 300u);
    EXPECT_TRUE(app.doc.dirty) << "a quit must not lose the new resolution";
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Document Resolution");
    // 5 is raised to the lowest resolution, 36. No gesture is passed, so this edit does not merge
    // with the step before it.
    edit_document_resolution(app, 5);
    EXPECT_EQ(app.doc.dpi, 36u);
    EXPECT_EQ(app.undo_stack.size(), 2u) << "a click or a typed value is a gesture of its own";

    app.canvas_anchor = {0.5f, 1.0f};
    EXPECT_EQ(canvas_size_anchor_line(app), "Anchor: Bottom Center  ·  free proportions");
    // The anchor is still at the bottom, but 0.25 across is none of the named positions, so the
    // label falls back to Custom.
    app.canvas_anchor = {0.25f, 1.0f};
    app.constrain_proportions = true;
    EXPECT_EQ(canvas_size_anchor_line(app), "Anchor: Custom  ·  locked proportions");
    // Puts the resolution back to 144 for the line below: 1920 / 144 = 13.33 in, and × 25.4 =
    // 338.7 mm.
    edit_document_resolution(app, 144);
    EXPECT_EQ(canvas_size_measure_line(app),
              "≈ 338.7 × 190.5 mm  ·  13.33 × 7.50 in  ·  1920 × 1080 px @ 144 ppi");
}

TEST(CanvasSizeDialog, AResolutionGestureIsOneUndoStep) {
    // A drag on the field over several frames, then Undo and Redo.
    EditorApp app = dialog_app(1920, 1080, 144);
    open_canvas_size_dialog(app);
    constexpr std::uint32_t kField = 77;
    // Each frame first reports which field is held and then edits, giving 150, 155, 160 and 165.
    // The field id stays the same throughout, so the four edits share one undo step.
    for (std::uint64_t frame = 10; frame < 14; ++frame) {
        release_edit_gesture(app, kField, frame);
        edit_document_resolution(app, static_cast<std::uint32_t>(150 + (frame - 10) * 5), EditGesture{kField, frame});
    }
    EXPECT_EQ(app.doc.dpi, 165u);
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_TRUE(app.doc.dirty);
    const Document edited = app.doc;
    undo(app);
    EXPECT_EQ(app.doc.dpi, 144u) << "one Undo takes back the whole drag";
    EXPECT_EQ(app.doc.pages[0].layers, edited.pages[0].layers) << "and nothing else";
    EXPECT_EQ(app.doc.pages[0].width, 1920.0f);
    redo(app);
    EXPECT_EQ(app.doc.dpi, 165u);

    // The next hold of the same field is a gesture of its own.
    release_edit_gesture(app, 0, 20);
    release_edit_gesture(app, kField, 21);
    edit_document_resolution(app, 200, EditGesture{kField, 21});
    EXPECT_EQ(app.undo_stack.size(), 2u);

    // A drag that comes back to where it began leaves no step and no mark.
    EditorApp clean = dialog_app(1920, 1080, 144);
    // The third frame returns to the starting 144, so the step recorded at 150 has to be taken off
    // the stack again and the modified mark with it.
    for (auto [frame, value] : {std::pair{1u, 150u}, {2u, 160u}, {3u, 144u}}) {
        release_edit_gesture(clean, kField, frame);
        edit_document_resolution(clean, value, EditGesture{kField, frame});
    }
    EXPECT_EQ(clean.doc.dpi, 144u);
    EXPECT_TRUE(clean.undo_stack.empty());
    EXPECT_FALSE(clean.doc.dirty);
    // Going on in the same hold records the step anew.
    release_edit_gesture(clean, kField, 4);
    // The field was never let go, yet the hold no longer has a step to merge into. This edit must
    // record one, or 170 could not be undone.
    edit_document_resolution(clean, 170, EditGesture{kField, 4});
    EXPECT_EQ(clean.undo_stack.size(), 1u);
    EXPECT_TRUE(clean.doc.dirty);
}

TEST(CanvasSizeDialog, ApplyResizesAboutTheAnchor) {
    EditorApp app = dialog_app(100, 100);
    open_canvas_size_dialog(app);
    // Written straight into the pending size, past the range check of the field edits, so it is
    // apply itself that turns 0 into 1.
    app.new_doc_size = {0, 300};
    app.canvas_anchor = {1, 1};
    // Cleared first so that finding it set below shows that apply asked for the view to be fitted.
    app.fit_view_requested = false;
    apply_canvas_size(app);
    EXPECT_EQ(app.doc.pages[0].width, 1.0f) << "a size of 0 is applied as 1";
    EXPECT_EQ(app.doc.pages[0].height, 300.0f);
    EXPECT_TRUE(app.fit_view_requested);
    EXPECT_EQ(app.undo_stack.back().label, "Canvas Size");
}

// Apply records "Canvas Size" only when the size changes: after a
// resolution change alone, the first Undo gives back the resolution.
TEST(CanvasSizeDialog, ApplyOfTheSameSizeRecordsNoStep) {
    // `steps` holds the expected undo labels, oldest first. An empty list also means that the
    // document must not be marked as modified.
    const struct {
        const char* what;
        std::uint32_t resolution;  // 0: left alone
        Vec2f size;
        std::vector<std::string> steps;
        std::uint32_t resolution_after_undo;  // the page is 1920 × 1080 again after one Undo
    } cases[] = {
        {"nothing changed", 0, {1920, 1080}, {}, 144},
        {"the resolution alone", 300, {1920, 1080}, {"Document Resolution"}, 144},
        {"the size alone", 0, {1000, 1080}, {"Canvas Size"}, 144},
        {"both", 300, {1920, 500}, {"Document Resolution", "Canvas Size"}, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditorApp app = dialog_app(1920, 1080, 144);
        open_canvas_size_dialog(app);
        // The resolution changes before apply, which is why its step comes first when both are
        // changed.
        if (c.resolution != 0) edit_document_resolution(app, c.resolution, EditGesture{});
        app.new_doc_size = c.size;
        apply_canvas_size(app);
        std::vector<std::string> steps;
        for (const UndoSnapshot& step : app.undo_stack) steps.push_back(step.label);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(app.doc.pages[0].width, c.size.x);
        EXPECT_EQ(app.doc.pages[0].height, c.size.y);
        EXPECT_EQ(app.doc.dirty, !c.steps.empty());
        // One Undo takes back only the newest step. With both changed that is the canvas size, so
        // the resolution stays at 300; with nothing changed the stack is empty and Undo must leave
        // the document as it is.
        undo(app);
        EXPECT_EQ(app.doc.dpi, c.resolution_after_undo);
        EXPECT_EQ(app.doc.pages[0].width, 1920.0f);
        EXPECT_EQ(app.doc.pages[0].height, 1080.0f);
    }
}

// Confirming either setup dialog reports through the status line, and the page setup message
// spells out the paper chosen by index, here 1 for A4.
TEST(SetupDialogs, OkReports) {
    EditorApp app = dialog_app();
    app.page_setup.paper = 1;
    confirm_page_setup(app);
    EXPECT_EQ(app.status, "Page Setup updated (A4 (210 × 297 mm))");
    confirm_html_setup(app);
    EXPECT_EQ(app.status, "Updated HTML Setup options");
    EXPECT_EQ(html_markup_label(2), "HTML5 + CSS Grid");
}
