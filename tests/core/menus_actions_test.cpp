/*
 * Runs menu rows against an in-memory EditorApp and checks the state they leave behind: status
 * text, undo steps, dirty flags, selection, tabs and dialog fields. A test builds the app with a
 * fixture, adjusts its fields by hand, then fires an action through click() or calls the action
 * function directly. app.doc is the live copy of the active document while app.documents holds the
 * open tabs, so the tab tests fill both. Undo steps are checked by count and label, which shows
 * whether an action recorded one step, several or none.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "app/files/document_tabs.h"
#include "app/files/tab_close_queue.h"
#include "app/files/unsaved_prompts.h"
#include "app/menus/menu_actions.h"
#include "app/menus/menu_rows.h"
#include "app/object/live_filters.h"
#include "app/properties.h"
#include "doc/document.h"
#include "edit_fixture.h"
#include "files_fixture.h"
#include "formats/file_service.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Runs the action of the row with this label in the menu.
void click(EditorApp& app, std::size_t menu, std::string_view label) {
    // Labels are compared in full, including any "…" or "▸", and the first match wins. The row's
    // enabled state is asked of the app as it is now, so a test has to set up selection and
    // documents before it clicks. The assertions end only this helper: after a failure here the
    // calling test still runs on.
    for (const MenuRow& row : menu_rows(menu)) {
        if (row.label != label) continue;
        ASSERT_TRUE(row_enabled(row, app)) << label << " is disabled";
        ASSERT_NE(row.action, nullptr) << label;
        row.action(app);
        return;
    }
    // Reached only when no label matched. Without it a renamed row would go unnoticed in tests
    // that expect nothing to change.
    FAIL() << "no row " << label;
}

// Positions passed to menu_rows(), so they depend on the order of the menus. If a menu is inserted
// before one of these, click() searches the wrong menu and reports a missing row.
constexpr std::size_t kFile = 0, kEdit = 1, kSelect = 3, kCommands = 6, kText = 5;

// File service whose operations all fail, used to drive the error path of saving without touching
// a disk. The text "disk full" matters, because the Save All test expects it back in the status
// line.
class RefusingSaveService final : public FormatFileService {
public:
    std::string_view diagnostic_name() const override { return "RefusingSaveService"; }
    Result<Document> open(const std::string&) const override { return make_error("no"); }
    Result<void> save(const Document&, const std::string&) const override { return make_error("disk full"); }
    Result<void> write_bytes(const std::string&, const std::vector<std::uint8_t>&) const override {
        return make_error("disk full");
    }
};

// A 10 × 10 box at the origin. A radius above zero makes Select Similar count it as 'Rounded Rect'
// rather than as a plain rectangle.
Obj rounded_rect(float radius) {
    return new_object(Rect{{0, 0}, {10, 10}, radius, true}, opaque(1, 2, 3), std::nullopt);
}

// star_inner decides how the shape is classed: Select Similar counts 0.45 as a star, but neither
// 0.99 nor 1.0.
Obj polygon(float star_inner) {
    Polygon shape;
    shape.center = {50, 50};
    shape.radius = 20;
    shape.star_inner = star_inner;
    return new_object(shape, opaque(1, 2, 3), std::nullopt);
}

Obj text_object(std::string family, float size) {
    Text text;
    text.text = "Hello";
    text.font_family = std::move(family);
    text.size = size;
    return new_object(text, opaque(0, 0, 0), std::nullopt);
}

}  // namespace

// Three of four objects are cut, so one remains. Copying to the clipboard adds no undo entry of
// its own; the single step carries the label of the delete half.
TEST(MenuEditRows, CutCopiesThenDeletesAsOneStep) {
    EditorApp app = app_with_rects(4);
    memory_clipboard(app);
    app.selection = {0, 1, 2};
    app.primary_selection = 2;
    click(app, kEdit, "Cut");
    EXPECT_EQ(app.status, "Cut 3 object(s) to clipboard");
    EXPECT_EQ(app.clipboard.size(), 3u);
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Delete");
    EXPECT_EQ(layer_objects(app).size(), 1u);
}

TEST(MenuEditRows, CropDocumentToSelectionUsesThePrimaryObjectOnly) {
    EditorApp app = app_with_rects(2);
    app.selection = {0, 1};
    // The row is enabled although no primary object is set, so the action itself has to handle the
    // missing primary.
    click(app, kEdit, "Crop Document to Selection");
    EXPECT_EQ(current_page_ref(app.doc).width, 800.0f) << "no primary: nothing happens";
    EXPECT_TRUE(app.undo_stack.empty());

    // A 4 × 4 object crops to the smallest page of 16 × 16.
    layer_objects(app).write(1) = new_object(Rect{{100, 200}, {104, 204}, 0.0f, true}, opaque(1, 1, 1), std::nullopt);
    app.primary_selection = 1;
    click(app, kEdit, "Crop Document to Selection");
    EXPECT_EQ(current_page_ref(app.doc).width, 16.0f);
    EXPECT_EQ(current_page_ref(app.doc).height, 16.0f);
    EXPECT_EQ(app.status, "Cropped canvas to 16 × 16 px");
    const Rect& moved = std::get<Rect>(layer_objects(app)[1].kind);
    // The object moves along with the crop: its corner at (100, 200) becomes the page origin.
    EXPECT_EQ(moved.min, (Vec2f{0, 0}));

    // Only objects 0 and 1 exist, so index 7 points past the end. The action must ignore it and
    // record no step.
    app.primary_selection = 7;  // stale
    std::size_t steps = app.undo_stack.size();
    crop_document_to_selection(app);
    EXPECT_EQ(app.undo_stack.size(), steps);
}

// The kind comes from the primary object, and the count covers the whole layer, not just the
// selection. With object 2 as primary, the radii 12 and 4 give two rounded rectangles; the two
// plain ones are left out.
TEST(MenuSelectRows, SelectSimilarCountsTheKindWithoutChangingTheSelection) {
    EditorApp app = app_with_rects(2);  // two plain rectangles
    layer_objects(app).push_back(rounded_rect(12));
    layer_objects(app).push_back(rounded_rect(4));
    layer_objects(app).push_back(polygon(0.45f));
    layer_objects(app).push_back(polygon(0.99f));
    layer_objects(app).push_back(polygon(1.0f));
    app.primary_selection = 2;
    app.selection = {2, 4};
    click(app, kSelect, "Select Similar");
    EXPECT_EQ(app.status, "Found 2 'Rounded Rect' object(s) on active layer");
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{2, 4}));

    app.primary_selection = 4;
    select_similar(app);
    EXPECT_EQ(app.status, "Found 1 'Star' object(s) on active layer") << "0.99 and more are polygons";

    app.status = "before";
    // An index past the seven objects leaves even the status text untouched.
    app.primary_selection = 99;
    select_similar(app);
    EXPECT_EQ(app.status, "before");
}

TEST(MenuSelectRows, DeselectEmptiesEveryListWithoutAStep) {
    EditorApp app = app_with_rects(2);
    app.primary_selection = 0;
    app.selection = {0, 1};
    app.selected_points = {1, 2};
    app.cross_layer_selection = {{1, 0}};
    click(app, kSelect, "Deselect");
    EXPECT_FALSE(app.primary_selection);
    EXPECT_TRUE(app.selection.empty() && app.selected_points.empty() && app.cross_layer_selection.empty());
    EXPECT_EQ(app.status, "Deselected");
    EXPECT_TRUE(app.undo_stack.empty());
}

TEST(MenuFileRows, SaveAllReportsTheCleanTabsOrWhyNothingWasWritten) {
    ScratchFolder folder;
    EditorApp app = app_with_rects(1);
    // The first tab is cloned before app.doc is marked dirty below. The 0/2 count therefore shows
    // that the active tab is judged by the live document, not by this earlier copy.
    app.documents = {clone_document(app.doc), new_default_document(10, 10)};
    app.documents[1].dirty = true;
    app.active_document = 0;
    app.doc.dirty = true;

    click(app, kFile, "Save All");
    EXPECT_EQ(app.status, "Save All: the active document has no file yet (0/2 open tabs clean)");
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_FALSE(app.file_browser_visible) << "no file browser opens";

    std::string path = folder.file("a.lx.png");
    app.current_file_path = path;
    app.doc.file_path = path;
    click(app, kFile, "Save All");
    // Tab 1 is still dirty after the save: the row writes the active document only, and the count
    // reports what is left.
    EXPECT_EQ(app.status, "Saved active document (1/2 open tabs clean)");
    EXPECT_FALSE(app.doc.dirty);

    // A failed save keeps its own message.
    app.doc.dirty = true;
    // Replacing the service after a successful save leaves path and document valid, so the refusal
    // is the only reason this attempt fails. The dirty flag has to survive, or the unsaved edits
    // would look saved.
    app.file_service = std::make_shared<RefusingSaveService>();
    click(app, kFile, "Save All");
    EXPECT_EQ(app.status, "Save failed: disk full");
    EXPECT_TRUE(app.doc.dirty);
}

// Tabs are closed from the highest index down, so closing one does not shift the indices still
// waiting in the queue. Of tabs 3, 2, 1 and 0, only 2 is dirty, and the run stops there.
TEST(MenuFileRows, CloseAllAsksAboutADirtyTabAndKeepsTheRestQueued) {
    EditorApp app = app_with_rects(0);
    app.documents = {new_default_document(10, 10), new_default_document(20, 20), new_default_document(30, 30),
                     new_default_document(40, 40)};
    for (std::size_t i = 0; i < app.documents.size(); ++i) app.documents[i].name = "Doc" + std::to_string(i);
    app.active_document = 0;
    app.doc = clone_document(app.documents[0]);
    app.documents[2].dirty = true;

    click(app, kFile, "Close All");
    // Tab 3 closed at once; tab 2 waits for the Save Changes? answer, tabs 1 and 0 after it.
    ASSERT_EQ(app.documents.size(), 3u);
    EXPECT_EQ(app.pending_close_tab, std::optional<std::size_t>(2));
    EXPECT_EQ(app.tab_close_queue, (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(app.documents[2].name, "Doc2");

    // The answer (here: close without saving) lets the queue go on.
    app.pending_close_tab.reset();
    // Closes the tab and resumes the queue by hand, in that order, because the queued indices 1
    // and 0 refer to tabs below the one being removed.
    close_document_tab(app, 2);
    work_off_tab_close_queue(app);
    EXPECT_TRUE(app.tab_close_queue.empty());
    ASSERT_EQ(app.documents.size(), 1u);
    // Closing the last tab leaves one entry in app.documents, not zero, so the size check above
    // needs this name check to prove that Doc0 is gone.
    EXPECT_EQ(app.doc.name, "Untitled-1.lx.png") << "the last tab gives way to a new document";
}

// With two modified tabs of one name, each Save Changes? prompt of Close All
// asks about the tab on screen, so Don't Save drops the edits the user sees.
TEST(MenuFileRows, CloseAllBringsTheTabItAsksAboutToTheFront) {
    EditorApp app = app_with_rects(0);
    // The tabs share a name, so the page widths 10 and 20 are what tells them apart in the checks
    // below.
    app.documents = {new_default_document(10, 10), new_default_document(20, 20)};
    for (Document& doc : app.documents) {
        doc.name = "plain.lx.png";
        doc.dirty = true;
    }
    app.active_document = 0;
    app.doc = clone_document(app.documents[0]);

    click(app, kFile, "Close All");
    ASSERT_EQ(app.pending_close_tab, std::optional<std::size_t>(1));
    EXPECT_EQ(app.active_document, 1u);
    EXPECT_EQ(current_page_ref(app.doc).width, 20.0f) << "the second tab is the one on screen";

    // One call closes tab 1 and carries on with the queue, which stops again at tab 0 because that
    // one is dirty too.
    close_tab_prompt_dont_save(app, 1);
    ASSERT_EQ(app.documents.size(), 1u);
    ASSERT_EQ(app.pending_close_tab, std::optional<std::size_t>(0));
    EXPECT_EQ(app.active_document, 0u);
    EXPECT_EQ(current_page_ref(app.doc).width, 10.0f) << "the tab kept is the first one";
}

TEST(MenuFileRows, ExitAsksFirstWhenAnythingIsUnsaved) {
    EditorApp app = app_with_rects(0);
    // Only the stored tab is marked; app.doc is not touched. That is enough for Exit to show the
    // prompt instead of requesting the window to close.
    app.documents[0].dirty = true;
    click(app, kFile, "Exit");
    EXPECT_TRUE(app.unsaved_changes_visible);
    EXPECT_FALSE(app.window_requests.close);

    EditorApp clean = app_with_rects(0);
    clean.documents = {clone_document(clean.doc)};
    click(clean, kFile, "Exit");
    EXPECT_TRUE(clean.window_requests.close);
    EXPECT_FALSE(clean.unsaved_changes_visible);
}

TEST(MenuFileRows, CanvasSizeAndHtmlExportPrefillTheirDialogs) {
    EditorApp app = app_with_rects(0);
    // A zero width separates the two prefilled sizes: the editable one shows the page as it is,
    // while the remembered original is raised to at least 1. The height of 600 passes through both
    // unchanged.
    current_page_mut(app.doc).width = 0.0f;
    click(app, kFile, "Canvas Size…");
    EXPECT_TRUE(app.canvas_size_visible);
    EXPECT_EQ(app.new_doc_size, (Vec2f{0.0f, 600.0f}));
    EXPECT_EQ(app.canvas_size_original, (Vec2f{1.0f, 600.0f}));

    app.html_setup.extension = ".htm";
    click(app, kFile, "Export HTML5 + CSS…");
    EXPECT_TRUE(app.file_browser_visible);
    EXPECT_EQ(app.browser_mode, BrowserMode::Export);
    // The suggested name is "index" plus the extension from the HTML setup, here ".htm".
    EXPECT_EQ(app.browser_file_name, "index.htm");
}

TEST(MenuTextRows, StyleRowsOnANonTextPrimaryChangeNothing) {
    EditorApp app = app_with_rects(1);
    app.primary_selection = 0;
    for (std::string_view row : {"Bold", "Italic"}) click(app, kText, row);
    apply_menu_text_size(app, 72.0f);
    set_font_family(app, "Display");
    // Choosing a font still reports it in the status line, although the document stays clean and
    // no step is recorded.
    EXPECT_EQ(app.status, "Font set to Display");
    EXPECT_FALSE(app.doc.dirty) << "a rectangle has no text style to change";
    EXPECT_TRUE(app.undo_stack.empty());
}

TEST(MenuTextRows, SizesAreAppliedWithinTheLimitsToThePrimaryOnly) {
    EditorApp app = app_with_rects(0);
    // The first text starts at 300, above the upper limit, so asking for 300 still changes it to
    // 240. Asking for 2 then gives 6. Each call is one undo step, and the second text stays at 10
    // although it is selected.
    layer_objects(app).push_back(text_object("Serif", 300));
    layer_objects(app).push_back(text_object("Serif", 10));
    app.primary_selection = 0;
    app.selection = {0, 1};
    apply_menu_text_size(app, 300.0f);
    EXPECT_EQ(std::get<Text>(layer_objects(app)[0].kind).size, 240.0f);
    apply_menu_text_size(app, 2.0f);
    EXPECT_EQ(std::get<Text>(layer_objects(app)[0].kind).size, 6.0f);
    EXPECT_EQ(std::get<Text>(layer_objects(app)[1].kind).size, 10.0f);
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_TRUE(state_in_sync(app));
    EXPECT_EQ(app.undo_stack.size(), 2u);

    click(app, kText, "Bold");
    EXPECT_TRUE(std::get<Text>(layer_objects(app)[0].kind).bold);
    EXPECT_FALSE(std::get<Text>(layer_objects(app)[1].kind).bold);
}

TEST(MenuTextRows, CheckSpellingCountsTopLevelTextsAndSaysNothingIsChecked) {
    EditorApp app = app_with_rects(1);
    layer_objects(app, 0).push_back(text_object("Serif", 12));
    Page& page = current_page_mut(app.doc);
    page.layers[1].visible = false;
    // Texts on a hidden layer count as well. This one and the top-level text on layer 0 make the 2
    // in the status; the text inside the group below is not counted.
    page.layers[1].objects.push_back(text_object("Serif", 12));
    layer_objects(app, 0).push_back(new_object(Group{{text_object("Serif", 12)}}, std::nullopt, std::nullopt));
    click(app, kText, "Check Spelling…");
    EXPECT_EQ(app.status, "Spell checking is not available (2 text object(s) on this page)");
    EXPECT_FALSE(app.doc.dirty);
}

TEST(MenuCommandsRows, CenterSelectionOnCanvasCentresTwoObjectsOnThePage) {
    EditorApp app = app_with_rects(2);  // 800 × 600 page; 10 × 10 boxes at x 0 and 20
    app.selection = {0, 1};
    click(app, kCommands, "Document ▸ Center Selection on Canvas");
    for (const Obj& object : layer_objects(app)) {
        const Rect& rect = std::get<Rect>(object.kind);
        // Each box is centred by itself, not as part of a group: (800 - 10) / 2 = 395 and (600 -
        // 10) / 2 = 295. Both therefore end up on the same spot and lose their spacing of 20.
        EXPECT_EQ(rect.min, (Vec2f{395, 295}));
    }
    EXPECT_FALSE(app.align_to_canvas) << "the Align panel's mode is left alone";
    // One step per axis, so undoing the whole command takes two undos. The status names only the
    // vertical pass, which runs last.
    ASSERT_EQ(app.undo_stack.size(), 2u);
    EXPECT_EQ(app.status, "Aligned 2 object(s) (center_y, Relative to Canvas)");
}

TEST(MenuFiltersRows, RemoveLiveFilterRemovesPositionOnEveryTarget) {
    EditorApp app = app_with_rects(3);
    ObjectList& objects = layer_objects(app);
    objects.write(0).effects = {DropShadow{}, GaussianBlur{4.0f, true}};
    objects.write(1).effects = {GaussianBlur{2.0f, true}};
    objects.write(2).effects = {Glow{}, Bevel{}, ColorAdjust{}};
    // The effects above were written straight into the objects, so the page's current state is
    // brought up to date before the action runs.
    sync_current_state(current_page_mut(app.doc));
    app.selection = {0, 1, 2};
    // The argument is a position in each object's effect list, not a kind of effect. Position 1 is
    // the blur on object 0 and the bevel on object 2, while object 1 has only position 0. The
    // three targets share one undo step.
    remove_live_filter(app, 1);
    EXPECT_EQ(objects[0].effects, (std::vector<LiveEffect>{DropShadow{}}));
    EXPECT_EQ(objects[1].effects.size(), 1u) << "an object with a single effect keeps it";
    EXPECT_EQ(objects[2].effects, (std::vector<LiveEffect>{Glow{}, ColorAdjust{}}));
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack.back().label, "Remove Live Effect");
    EXPECT_EQ(app.status, "Removed live effect");
    EXPECT_TRUE(state_in_sync(app));

    // Nothing there to remove: no step, no report.
    app.status = "before";
    // Cleared so that a wrongly set flag from the next call would show; position 5 lies past the
    // end of every list.
    app.doc.dirty = false;
    remove_live_filter(app, 5);
    EXPECT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.status, "before");
    EXPECT_FALSE(app.doc.dirty);
}

TEST(MenuFiltersRows, UnsharpMaskOnAVectorSaysItNeedsABitmap) {
    EditorApp app = app_with_rects(1);
    app.primary_selection = 0;
    // The rectangle gets no effect and the document stays clean; the status names the kind of
    // object that was refused.
    unsharp_mask(app);
    EXPECT_EQ(app.status, "Unsharp Mask works on bitmaps only; the Rectangle was left unchanged");
    EXPECT_TRUE(layer_objects(app)[0].effects.empty());
    EXPECT_FALSE(app.doc.dirty);
}

TEST(MenuFiltersRows, BrightnessContrastAddsTheFilterThenBrightens) {
    EditorApp app = app_with_rects(1);
    app.primary_selection = 0;
    brightness_contrast(app);
    // The command leaves two steps, oldest first, so one undo takes back the brightening and keeps
    // the added filter. The checks below cover both the effect's values and the object's own fill.
    ASSERT_EQ(app.undo_stack.size(), 2u);
    EXPECT_EQ(app.undo_stack[0].label, "Add Live Filter");
    EXPECT_EQ(app.undo_stack[1].label, "Adjust Color");
    EXPECT_EQ(layer_objects(app)[0].effects, (std::vector<LiveEffect>{ColorAdjust{10, 15, 0, true}}));
    EXPECT_EQ(layer_objects(app)[0].fill, std::optional<Rgba>(opaque(235, 0, 0)));
    EXPECT_EQ(app.status, "Applied color filter: brighten");
}
