/*
 * New documents are created as tabs, from a template and by way of the clipboard-sized dialog,
 * each time starting from a fresh test state. The tests look at both app.doc, the working
 * document, and app.documents, the list of tabs, because the two can differ until the working copy
 * is stored back. The clipboard test runs one app through four situations in sequence, so the
 * dialog size left by one step is the expected value in the next.
 */
#include <gtest/gtest.h>

#include "app/editor_app.h"
#include "app/files/new_documents.h"
#include "doc/document.h"
#include "platform/theme_probe.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

Obj box(Vec2f min, Vec2f max) { return new_object(Rect{min, max, 0.0f, true}, opaque(1, 2, 3), std::nullopt); }

}  // namespace

TEST(NewDocuments, NewTabIsNamedByTheTabCount) {
    EditorApp app = test_app_state();
    // The flag is set on the working document alone. Finding it on documents[0] afterwards shows
    // that the old document was stored back before the new tab took over.
    app.doc.dirty = true;
    app.selection = {3};
    new_document_tab(app, 800, 600, 72, opaque(255, 255, 255), false);
    EXPECT_EQ(app.documents.size(), 2u);
    EXPECT_TRUE(app.documents[0].dirty);
    EXPECT_EQ(app.active_document, 1u);
    EXPECT_EQ(app.tab_history.front(), 1u);
    // The number is the tab count including the new tab, and the name is already in both the
    // working document and its list entry.
    EXPECT_EQ(app.doc.name, "Untitled-2.lx.png");
    EXPECT_EQ(app.documents[1].name, "Untitled-2.lx.png");
    EXPECT_EQ(app.doc.dpi, 72u);
    EXPECT_TRUE(app.selection.empty());
    EXPECT_TRUE(app.fit_view_requested);
    EXPECT_FALSE(app.current_file_path);
    EXPECT_EQ(app.status, "New document: 800 × 600 px @ 72 dpi");

    new_document_tab(app, 1919.6f, 1080.5f, 144, Rgba{10, 20, 30, 128}, true);
    EXPECT_EQ(app.status, "New document: 1920 × 1080 px @ 144 dpi");  // halves to even
    // Rounding affects the status text alone; the page keeps the fractional size it was given.
    EXPECT_EQ(app.doc.pages[0].width, 1919.6f);
    EXPECT_TRUE(app.doc.pages[0].transparent_bg);
    EXPECT_EQ(app.doc.pages[0].bg_color, (Rgba{10, 20, 30, 128}));
    EXPECT_EQ(app.doc.name, "Untitled-3.lx.png");
}

TEST(NewDocuments, TemplateHoldsTheShowcase) {
    EditorApp app = test_app_state();
    new_document_from_template(app, "Web Hero Banner", 1920, 1080);
    // Spaces in the template name become underscores in the file name, while the status keeps the
    // name as given.
    EXPECT_EQ(app.doc.name, "Web_Hero_Banner.lx.png");
    EXPECT_EQ(app.documents[1].name, "Untitled-2.lx.png");  // until the next store back
    EXPECT_EQ(app.undo_stack.size(), 1u);
    EXPECT_FALSE(app.doc.pages[0].layers[0].objects.empty());
    EXPECT_EQ(app.doc.dpi, 144u);
    EXPECT_EQ(app.status, "Created document from template: Web Hero Banner");
}

TEST(NewDocuments, ClipboardPreSizesTheDialog) {
    EditorApp app = test_app_state();
    auto clipboard = std::make_shared<MemoryClipboard>();
    app.system_clipboard = clipboard;

    // The system clipboard's image wins over copied objects.
    clipboard->image = ClipboardImage{640, 480, std::vector<std::uint8_t>(640 * 480 * 4), {}};
    app.clipboard = {box({10, 10}, {110.5f, 60})};
    new_document_from_clipboard_size(app);
    EXPECT_EQ(app.new_doc_size, (Vec2f{640, 480}));
    EXPECT_TRUE(app.new_document_visible);

    clipboard->image.reset();
    new_document_from_clipboard_size(app);
    EXPECT_EQ(app.clipboard_size, (Vec2f{100.5f, 50}));
    // The copied box is 110.5 - 10 = 100.5 wide. The dialog gets 101, whereas the status line
    // prints 100, so the two round a half differently.
    EXPECT_EQ(app.new_doc_size, (Vec2f{101, 50}));
    EXPECT_EQ(app.status, "New Document pre-sized to clipboard (100×50 px)");

    // This box is 0.3 wide, too narrow to give a size. The earlier 101 × 50 stays in the dialog,
    // which opens all the same.
    app.clipboard = {box({10, 10}, {10.3f, 200})};
    // The marker text and the cleared visible flag make sure that the checks below see what this
    // call did, not leftovers from the one before.
    app.status = "kept";
    app.new_document_visible = false;
    new_document_from_clipboard_size(app);
    EXPECT_FALSE(app.clipboard_size);
    EXPECT_EQ(app.new_doc_size, (Vec2f{101, 50}));
    EXPECT_EQ(app.status, "kept");
    EXPECT_TRUE(app.new_document_visible);

    // An image on offer that cannot be read sizes nothing, copied objects
    // neither, and says why.
    app.clipboard = {box({10, 10}, {110.5f, 60})};
    app.new_document_visible = false;
    // The copied box is usable again here, so an empty clipboard_size proves that the unreadable
    // image blocks the fallback to copied objects.
    clipboard->unusable_image = "the PNG data ends early";
    new_document_from_clipboard_size(app);
    EXPECT_FALSE(app.clipboard_size);
    EXPECT_EQ(app.new_doc_size, (Vec2f{101, 50}));
    EXPECT_EQ(app.status,
              "New Document not pre-sized: the clipboard's image cannot be used: the PNG data ends early");
    EXPECT_TRUE(app.new_document_visible);
}
