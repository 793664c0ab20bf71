// A save never looks like more than it wrote: a file whose kind holds only a
// flattened picture leaves the document modified, and closing or quitting
// still asks, offering the layered file.

#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "app/files/document_tabs.h"
#include "app/files/file_browser.h"
#include "app/files/file_browser_request.h"
#include "app/files/unsaved_prompts.h"
#include "app/layout/window_flags.h"
#include "app/menus/menu_actions.h"
#include "doc/document.h"
#include "files_fixture.h"
#include "formats/file_service.h"
#include "../support/states.h"

using namespace tavorline;
using namespace tavorline::testing;
namespace fs = std::filesystem;

namespace {

Obj box(float x, const std::string& name) {
    Obj object = new_object(Rect{{x, 0}, {x + 10, 10}, 0.0f, true}, opaque(10, 20, 30), std::nullopt);
    object.name = name;
    return object;
}

// One tab with what only a layered file keeps: two pages, objects on two
// layers. Its edits are not saved.
EditorApp app_with_layers(const ScratchFolder& folder) {
    EditorApp app = test_app_state();
    Document doc = new_default_document(60, 40);
    doc.name = "poster";
    doc.pages[0].layers[0].objects = {box(0, "Back"), box(20, "Front")};
    doc.pages[0].layers[1].objects = {box(40, "Link")};
    sync_current_state(doc.pages[0]);
    doc.pages.push_back(new_page("Page 2", 60, 40));
    doc.dirty = true;
    app.documents = {doc};
    load_tab(app, 0);
    app.browser_folder = folder.path.string();
    app.status.clear();
    return app;
}

std::vector<std::string> first_layer_names(const Document& doc) {
    std::vector<std::string> names;
    for (const Obj& object : doc.pages[0].layers[0].objects) names.push_back(object.name);
    return names;
}

}  // namespace

TEST(FlatSaves, OnlyLayeredAndBareNamesKeepTheWholeDocument) {
    struct Case {
        const char* name;
        bool whole;
    };
    const Case cases[] = {
        {"noext", true},         {"poster.lx.png", true}, {"POSTER.LX.PNG", true}, {"trailing.", true},
        {"poster.png", false},   {"poster.jpg", false},   {"poster.gif", false},    {"poster.webp", false},
        {"poster.tiff", false},  {"poster.bmp", false},   {"poster.ico", false},    {"poster.svg", false},
        {"poster.html", false},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        EditorApp app = app_with_layers(folder);
        const std::string path = folder.file(c.name);
        EXPECT_EQ(holds_flat_picture(path), !c.whole) << c.name;
        auto saved = save_document_to_path(app, path);
        ASSERT_TRUE(saved.ok()) << c.name << ": " << saved.error();
        EXPECT_EQ(saved.value(), c.whole ? SaveKept::WholeDocument : SaveKept::FlatPicture) << c.name;
        EXPECT_EQ(app.doc.dirty, !c.whole) << c.name;
        EXPECT_EQ(app.documents[0].dirty, !c.whole) << c.name << ": the tab keeps its \"*\"";
        EXPECT_EQ(app.current_file_path, path) << c.name;
        EXPECT_EQ(app.status, c.whole ? "Saved " + path : flat_save_status(path)) << c.name;
        if (!c.whole) continue;
        auto reopened = read_document_file(path);
        ASSERT_TRUE(reopened.ok()) << c.name << ": " << reopened.error();
        EXPECT_EQ(reopened.value().pages.size(), 2u) << c.name;
        EXPECT_EQ(first_layer_names(reopened.value()), (std::vector<std::string>{"Back", "Front"})) << c.name;
    }
    EXPECT_EQ(flat_save_status("/p/poster.png"),
              "Saved /p/poster.png as a flattened picture: the layers were not kept, and the document stays "
              "unsaved until it is saved as .lx.png");
}

// Ctrl+S writes the picture asked for, again and again, and never marks the
// document saved; a clean document tied to a new flat file becomes
// modified, one saved back to its own picture stays as it was.
TEST(FlatSaves, SaveAndSaveAsNeverPretend) {
    ScratchFolder folder;
    EditorApp app = app_with_layers(folder);
    const std::string poster = folder.file("poster.png");
    EXPECT_EQ(run_file_action(app, SaveAsFileAction{poster}).result, FileActionResult::SavedFlat);
    const auto written = fs::last_write_time(poster);
    EXPECT_EQ(run_file_action(app, SaveFileAction{}).result, FileActionResult::SavedFlat);
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_GE(fs::last_write_time(poster), written);

    EXPECT_EQ(run_file_action(app, SaveAsFileAction{folder.file("poster.lx.png")}).result, FileActionResult::Saved);
    EXPECT_FALSE(app.doc.dirty);
    EXPECT_EQ(run_file_action(app, SaveAsFileAction{poster}).result, FileActionResult::SavedFlat);
    EXPECT_TRUE(app.doc.dirty) << "the tab now stands for a file without its layers";

    EditorApp picture = test_app_state();
    ASSERT_TRUE(open_document_path(picture, poster).ok());
    EXPECT_EQ(run_file_action(picture, SaveFileAction{}).result, FileActionResult::SavedFlat);
    EXPECT_FALSE(picture.doc.dirty) << "a picture saved back to itself has nothing unsaved";
}

TEST(FlatSaves, ClosingAsksAndOffersTheLayeredFile) {
    ScratchFolder folder;
    EditorApp app = app_with_layers(folder);
    const std::string poster = folder.file("poster.png");
    ASSERT_EQ(run_file_action(app, SaveAsFileAction{poster}).result, FileActionResult::SavedFlat);
    EXPECT_FALSE(tab_file_holds_flat_picture(app, 7));
    ASSERT_TRUE(tab_file_holds_flat_picture(app, 0));
    EXPECT_EQ(close_tab_prompt_save_label(true), "Save as .lx.png…");
    EXPECT_EQ(close_tab_prompt_save_label(false), "Save");
    EXPECT_EQ(close_tab_prompt_flat_question(),
              "Its file holds a flattened picture, without the layers, pages and states. Save the document as "
              ".lx.png before closing this tab?");

    ASSERT_EQ(run_file_action(app, CloseTabAction{}).result, FileActionResult::ClosePending);
    close_tab_prompt_save(app, 0);
    EXPECT_TRUE(app.file_browser_visible) << "the browser asks for a layered name";
    EXPECT_EQ(app.browser_file_name, "poster.lx.png");
    EXPECT_EQ(app.status, poster + " holds a flattened picture; choose a .lx.png name to keep the layers "
                                   "(suggested: poster.lx.png)");
    EXPECT_EQ(app.close_after_save, 0u);

    // Choosing the flat file again writes it but closes nothing.
    app.browser_file_name = "poster.png";
    ASSERT_FALSE(confirm_file_browser(app)) << "it exists: Replace asks";
    EXPECT_TRUE(answer_browser_replace(app, true));
    EXPECT_EQ(app.documents.size(), 1u);
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_EQ(app.status, flat_save_status(poster));

    // The layered name keeps everything: the tab closes.
    ASSERT_EQ(run_file_action(app, CloseTabAction{}).result, FileActionResult::ClosePending);
    close_tab_prompt_save(app, 0);
    EXPECT_TRUE(confirm_file_browser(app)) << app.status;
    EXPECT_EQ(app.status, "Document closed");
    EXPECT_FALSE(app.current_file_path);
    auto reopened = read_document_file(folder.file("poster.lx.png"));
    ASSERT_TRUE(reopened.ok()) << reopened.error();
    EXPECT_EQ(first_layer_names(reopened.value()), (std::vector<std::string>{"Back", "Front"}));
}

TEST(FlatSaves, QuittingAsksALayeredNameForEachFlatFile) {
    ScratchFolder folder;
    EditorApp app = app_with_layers(folder);
    Document other = new_default_document(30, 20);
    other.name = "kept.lx.png";
    other.file_path = folder.file("kept.lx.png");
    other.dirty = true;
    app.documents.push_back(other);
    ASSERT_EQ(run_file_action(app, SaveAsFileAction{folder.file("poster.jpg")}).result, FileActionResult::SavedFlat);
    EXPECT_EQ(quit_prompt_flat_line(app),
              "The file of \"poster.jpg\" holds a flattened picture, without its layers: Save All & Quit asks for a "
              ".lx.png name to keep them.");
    switch_document(app, 1);
    ASSERT_EQ(run_file_action(app, SaveAsFileAction{folder.file("kept.gif")}).result, FileActionResult::SavedFlat);
    EXPECT_EQ(quit_prompt_flat_line(app),
              "The files of 2 documents hold flattened pictures, without their layers: Save All & Quit asks for a "
              ".lx.png name for each.");

    ASSERT_EQ(run_file_action(app, QuitAction{}).result, FileActionResult::QuitPending);
    EXPECT_FALSE(quit_prompt_save_all(app)) << "it waits for the browser";
    EXPECT_EQ(app.active_document, 0u);
    EXPECT_EQ(app.browser_file_name, "poster.lx.png");
    EXPECT_TRUE(confirm_file_browser(app)) << app.status;
    EXPECT_TRUE(app.file_browser_visible) << "then for the next flat file";
    EXPECT_EQ(app.active_document, 1u);
    EXPECT_EQ(app.browser_file_name, "kept.lx.png");
    EXPECT_FALSE(app.window_requests.close);
    EXPECT_TRUE(confirm_file_browser(app)) << app.status;
    EXPECT_TRUE(app.window_requests.close) << "everything is kept whole: the window quits";
    EXPECT_TRUE(fs::exists(folder.file("poster.lx.png")));
    EXPECT_TRUE(fs::exists(folder.file("kept.lx.png")));
}

namespace {

std::size_t object_count(const Document& doc) {
    std::size_t count = 0;
    for (const Page& page : doc.pages) {
        for (const Layer& layer : page.layers) count += layer.objects.size();
    }
    return count;
}

}  // namespace

// Export proposes the document's own file. When that file holds the whole
// document (a name without an extension, or .lx.png), the export writes it
// whole again, whatever its options; a kind that keeps only a picture of it
// is refused before any Replace question. Other names export as before.
TEST(FlatSaves, AnExportOntoTheDocumentsOwnFileNeverWritesLess) {
    ScratchFolder folder;
    EditorApp app = app_with_layers(folder);
    const std::string mine = folder.file("mine");
    ASSERT_EQ(run_file_action(app, SaveAsFileAction{mine}).result, FileActionResult::Saved);
    ASSERT_FALSE(app.doc.dirty);

    for (std::uint16_t scale : {100, 50}) {
        open_file_browser(app, BrowserMode::Export);
        EXPECT_EQ(app.browser_file_name, "mine") << "the document's own file is proposed";
        EXPECT_EQ(file_kind_from_path(app.browser_file_name), FileKind::Png) << "shown as PNG";
        app.export_scale = scale;
        app.export_transparent = true;
        ASSERT_FALSE(confirm_file_browser(app)) << "it exists: Replace asks";
        ASSERT_TRUE(answer_browser_replace(app, true)) << app.status;
        EXPECT_EQ(app.status, "Exported " + mine);
        auto reopened = read_document_file(mine);
        ASSERT_TRUE(reopened.ok()) << reopened.error();
        EXPECT_EQ(reopened->pages.size(), 2u) << scale;
        EXPECT_EQ(object_count(reopened.value()), 3u) << scale;
        EXPECT_EQ(first_layer_names(reopened.value()), (std::vector<std::string>{"Back", "Front"}));
    }

    // Other spellings of the same file: links with the extensions of kinds
    // that keep only a picture.
    const std::vector<std::uint8_t> whole = read_bytes(mine);
    for (const char* kind : {"png", "jpg", "gif", "webp", "tiff", "bmp", "ico", "svg", "html"}) {
        const std::string link = folder.file(std::string("mine-link.") + kind);
        fs::create_symlink(mine, link);
        open_file_browser(app, BrowserMode::Export);
        app.browser_file_name = fs::path(link).filename().string();
        EXPECT_FALSE(confirm_file_browser(app)) << kind;
        EXPECT_FALSE(app.browser_replace) << kind << ": refused before the Replace question";
        EXPECT_TRUE(app.file_browser_visible) << kind;
        const auto refusal = own_file_export_refusal(mine, link, std::nullopt);
        ASSERT_TRUE(refusal) << kind;
        EXPECT_EQ(app.status, "Export failed: " + *refusal) << kind;
        EXPECT_NE(refusal->find("Choose another name"), std::string::npos) << *refusal;
        EXPECT_EQ(read_bytes(mine), whole) << kind;
        // The MCP export takes the same road.
        EXPECT_FALSE(export_with_document_settings(app, link).ok()) << kind;
        EXPECT_EQ(read_bytes(mine), whole) << kind;
    }
    EXPECT_EQ(*own_file_export_refusal(mine, mine, FileKind::Jpeg),
              mine + " is the file this document is saved in; JPEG would keep only a picture of it. Choose another "
                     "name to export to");
    EXPECT_FALSE(app.doc.dirty) << "exports leave the document as it was";

    // A new name without an extension is the picture, as before; so is a
    // flat file the document came from, which never held more.
    open_file_browser(app, BrowserMode::Export);
    app.browser_file_name = "other";
    ASSERT_TRUE(confirm_file_browser(app)) << app.status;
    auto other = read_document_file(folder.file("other"));
    ASSERT_TRUE(other.ok()) << other.error();
    EXPECT_EQ(other->pages.size(), 1u);
    EXPECT_EQ(object_count(other.value()), 1u) << "the flattened picture";

    const std::string photo = folder.file("photo.png");
    ASSERT_TRUE(export_with_document_settings(app, photo).ok()) << app.status;
    EditorApp picture = test_app_state();
    ASSERT_TRUE(open_document_path(picture, photo).ok());
    EXPECT_FALSE(own_file_export_refusal(picture.current_file_path, photo, std::nullopt));
    EXPECT_TRUE(export_with_document_settings(picture, photo).ok()) << picture.status;
}

// A file is known by what it holds: the layered document saved under a
// picture's name (a mail's "shared.png", a "pic.jpg") is never written over
// with a picture of it, whether the tab was opened from it or came back
// tied to it. Every save asks for a .lx.png name instead, Save As onto it is
// refused before any Replace question, and so is a picture export, each
// leaving the file byte for byte; the name proposed keeps the whole document.
TEST(FlatSaves, ALayeredFileUnderAPicturesNameIsNeverFlattened) {
    struct Case {
        const char* name;
        bool restored;  // the tab is tied to the file without opening it
        const char* kind;
    };
    for (const Case& c : {Case{"shared.png", false, "PNG"}, Case{"pic.jpg", false, "JPEG"},
                          Case{"shared.png", true, "PNG"}}) {
        SCOPED_TRACE(std::string(c.name) + (c.restored ? " restored" : " opened"));
        ScratchFolder folder;
        const std::string path = folder.file(c.name);
        {
            EditorApp writer = app_with_layers(folder);
            ASSERT_TRUE(save_document_to_path(writer, folder.file("poster.lx.png")).ok());
            fs::copy_file(folder.file("poster.lx.png"), path);
        }
        const std::vector<std::uint8_t> bytes = read_bytes(path);
        EditorApp app = test_app_state();
        app.browser_folder = folder.path.string();
        if (c.restored) {
            Document doc = read_document_file(path).value();
            doc.file_path = path;
            app.documents = {doc};
            load_tab(app, 0);
        } else {
            ASSERT_TRUE(open_document_path(app, path).ok());
        }
        ASSERT_FALSE(app.doc.dirty);
        const std::string stem = fs::path(path).stem().string();
        const std::string asked = fmt::format("{} holds the document with its layers; saving it as {} would keep only "
                                              "a picture of it. Choose a .lx.png name (suggested: {}.lx.png)",
                                              path, c.kind, stem);
        EXPECT_EQ(own_file_save_refusal(app.current_file_path, path), asked);

        // Ctrl+S, the menu's Save and Save All: the browser asks a layered name.
        for (void (*save)(EditorApp&) : {+[](EditorApp& a) { (void)run_file_action(a, SaveFileAction{}); },
                                          save_document, save_all_from_menu}) {
            app.file_browser_visible = false;
            app.status.clear();
            save(app);
            EXPECT_TRUE(app.file_browser_visible);
            EXPECT_EQ(app.browser_mode, BrowserMode::Save);
            EXPECT_EQ(app.browser_file_name, stem + ".lx.png");
            EXPECT_EQ(app.status, asked);
            EXPECT_EQ(read_bytes(path), bytes);
            EXPECT_FALSE(app.doc.dirty);
        }

        // Save As onto it, by its name or through a link: refused at once.
        app.browser_file_name = c.name;
        EXPECT_FALSE(confirm_file_browser(app));
        EXPECT_FALSE(app.browser_replace) << "refused before the Replace question";
        EXPECT_EQ(app.status, "Save failed: " + asked);
        const std::string link = folder.file(std::string("link-") + c.name);
        fs::create_symlink(path, link);
        EXPECT_EQ(run_file_action(app, SaveAsFileAction{link}).result, FileActionResult::Failed);
        EXPECT_EQ(read_bytes(path), bytes);

        // Export with its proposed name: refused, saying why; the MCP's road too.
        open_file_browser(app, BrowserMode::Export);
        EXPECT_EQ(app.browser_file_name, c.name);
        EXPECT_FALSE(confirm_file_browser(app));
        EXPECT_FALSE(app.browser_replace);
        EXPECT_EQ(app.status, fmt::format("Export failed: {} is the file this document is saved in; {} would keep only a "
                                          "picture of it. Choose another name to export to",
                                          path, c.kind));
        EXPECT_FALSE(export_with_document_settings(app, link).ok());
        EXPECT_EQ(read_bytes(path), bytes);

        // With edits, the Save Changes? prompt and Save All & Quit ask too.
        app.doc.dirty = true;
        const std::size_t tab = app.active_document;
        close_tab_prompt_save(app, tab);
        EXPECT_EQ(app.browser_file_name, stem + ".lx.png");
        EXPECT_EQ(app.status, asked);
        EXPECT_EQ(app.close_after_save, tab);
        ASSERT_EQ(run_file_action(app, QuitAction{}).result, FileActionResult::QuitPending);
        EXPECT_FALSE(quit_prompt_save_all(app)) << "it waits for the browser";
        EXPECT_EQ(app.status, asked);
        EXPECT_EQ(read_bytes(path), bytes);

        // The name proposed keeps everything, and the window may quit.
        EXPECT_TRUE(confirm_file_browser(app)) << app.status;
        EXPECT_TRUE(app.window_requests.close);
        auto kept = read_document_file(folder.file(stem + ".lx.png"));
        ASSERT_TRUE(kept.ok()) << kept.error();
        EXPECT_EQ(kept->pages.size(), 2u);
        EXPECT_EQ(object_count(kept.value()), 3u);
        EXPECT_EQ(read_bytes(path), bytes);
    }
}
