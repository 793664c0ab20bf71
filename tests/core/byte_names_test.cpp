// File names are bytes: a name that is not UTF-8 opens, shows escaped and
// saves back to the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "app/files/document_tabs.h"
#include "app/files/file_browser.h"
#include "app/files/file_browser_request.h"
#include "app/files/floating_canvases.h"
#include "app/files/tab_strip.h"
#include "app/files/unsaved_prompts.h"
#include "app/layout/chrome/status_bar.h"
#include "app/layout/window_flags.h"
#include "app/menus/menu_rows.h"
#include "base/path_name.h"
#include "base/utf8.h"
#include "doc/document.h"
#include "files_fixture.h"
#include "formats/file_service.h"
#include "../support/states.h"

using namespace tavorline;
using namespace tavorline::testing;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> folder_names(const ScratchFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(ByteNames, MalformedBytesAreShownAsEscapes) {
    struct Case {
        const char* bytes;
        const char* shown;
    };
    const Case cases[] = {
        {"caf\xc3\xa9.png", "caf\xc3\xa9.png"},   // UTF-8 stays
        {"caf\xe9.png", "caf\\xe9.png"},          // Latin-1
        {"cut \xe2\x82", "cut \\xe2\\x82"},       // a sequence cut short
        {"\xc0\xaf", "\\xc0\\xaf"},               // an overlong slash
        {"tab\there", "tab\there"},               // only malformed bytes change
    };
    for (const Case& c : cases) EXPECT_EQ(escape_malformed_bytes(c.bytes), c.shown) << c.shown;
}

TEST(ByteNames, ALatin1NamedFileOpensAndSavesBackToItsBytes) {
    ScratchFolder folder;
    Document doc = new_default_document(40, 30);
    doc.pages[0].layers[0].objects.push_back(
        new_object(Rect{{1, 1}, {9, 9}, 0.0f, true}, opaque(200, 10, 10), std::nullopt));
    sync_current_state(doc.pages[0]);
    const std::string layered = folder.file("caf\xe9.lx.png");
    ASSERT_TRUE(write_document_file(doc, layered).ok());

    EditorApp app = test_app_state();
    ASSERT_TRUE(open_document_path(app, layered).ok()) << app.status;
    EXPECT_EQ(app.doc.name, "caf\\xe9.lx.png") << "the tab shows the bytes escaped";
    EXPECT_EQ(app.current_file_path, layered);
    EXPECT_EQ(app.doc.pages[0].layers[0].objects.size(), 1u);

    const auto before = fs::last_write_time(layered);
    app.doc.dirty = true;
    save_document(app);
    EXPECT_EQ(app.status, "Saved " + layered);
    EXPECT_FALSE(app.doc.dirty);
    EXPECT_GE(fs::last_write_time(layered), before);
    EXPECT_EQ(folder_names(folder), std::vector<std::string>{"caf\xe9.lx.png"}) << "no other name was written";

    // The browser lists the name as text, and a click on its row fills in
    // its bytes, so the file it opens is that one.
    open_file_browser(app, BrowserMode::Open);
    browse_directory(app, folder.path.string());
    ASSERT_EQ(app.browser_entries.size(), 1u);
    EXPECT_EQ(app.browser_entries[0].name, "caf\\xe9.lx.png");
    browser_row_clicked(app, 0, false);
    EXPECT_EQ(app.browser_file_name, "caf\xe9.lx.png");
    EXPECT_TRUE(browser_row_selected(app, app.browser_entries[0]));
    EXPECT_TRUE(confirm_file_browser(app)) << app.status;
    EXPECT_EQ(app.current_file_path, layered);
}

// Only "/" separates the parts of a path: a file named "back\slash.lx.png"
// is named so wherever the window names it.
TEST(ByteNames, ABackslashIsPartOfTheName) {
    ScratchFolder folder;
    const std::string name = "back\\slash.lx.png";
    const std::string file = folder.file(name);
    ASSERT_TRUE(write_document_file(new_default_document(40, 30), file).ok());

    EditorApp app = test_app_state();
    ASSERT_TRUE(open_document_path(app, file).ok()) << app.status;
    EXPECT_EQ(app.doc.name, name);
    EXPECT_EQ(tab_label(app, app.active_document), name);
    EXPECT_EQ(shown_document_name(app.doc), name) << "the Properties panel's Document line";
    ASSERT_FALSE(app.recent_documents.empty());
    EXPECT_EQ(shown_file_name(app.recent_documents.back()), name);
}

TEST(ByteNames, EveryNameFromDiskIsDrawnEscaped) {
    ScratchFolder folder;
    const std::string latin1_folder = folder.file("caf\xe9");
    fs::create_directory(latin1_folder);
    const std::string file = latin1_folder + "/\xe9t\xe9.png";
    std::ofstream(file) << "x";

    EXPECT_EQ(shown_file_name(file), "\\xe9t\\xe9.png");
    EXPECT_EQ(shown_file_name("/"), "/") << "a path without a file name shows whole";

    EditorApp app = test_app_state();
    open_file_browser(app, BrowserMode::Save);
    browse_directory(app, latin1_folder);
    ASSERT_EQ(app.browser_entries.size(), 1u);
    EXPECT_EQ(app.browser_entries[0].name, "\\xe9t\\xe9.png");
    EXPECT_EQ(app.browser_address, escape_malformed_bytes(latin1_folder));
    EXPECT_EQ(browser_breadcrumbs(latin1_folder).back().label, "caf\\xe9");
    BrowserReplaceQuestion question{file, {}};
    EXPECT_EQ(browser_replace_title(question), "Replace \"\\xe9t\\xe9.png\"?");
    const std::string detail = browser_replace_detail(question);
    EXPECT_NE(detail.find("caf\\xe9."), std::string::npos) << detail;

    // A typed name that only reads like the escapes is another file.
    app.browser_file_name = "\\xe9t\\xe9.png";
    EXPECT_FALSE(browser_row_selected(app, app.browser_entries[0]));

    // The address as shown, and a path typed on from it, still reach the
    // folder's bytes.
    fs::create_directory(latin1_folder + "/inner");
    app.browser_address += "/inner";
    browser_go(app);
    EXPECT_EQ(app.browser_folder, latin1_folder + "/inner");
    browse_directory(app, latin1_folder);
    app.browser_address += "/new.png";
    browser_go(app);
    EXPECT_EQ(app.browser_folder, latin1_folder);
    EXPECT_EQ(app.browser_file_name, "new.png");
}

// A name with a line feed or an escape character keeps its bytes (the
// document's name, its file, a save back to it), while every text of the
// window that names it (tabs, panels, window titles, prompts, questions,
// the status line, the recent list, the file browser) shows those
// characters escaped as the command line prints them, so the name stays on
// one line.
TEST(ByteNames, ControlCharactersInANameAreShownEscaped) {
    ScratchFolder folder;
    Document doc = new_default_document(40, 30);
    const std::string name = "two\nlines\x1b[2J.lx.png";
    const std::string shown = "two\\nlines\\x1b[2J.lx.png";
    const std::string file = folder.file(name);
    ASSERT_TRUE(write_document_file(doc, file).ok());

    EditorApp app = test_app_state();
    ASSERT_TRUE(open_document_path(app, file).ok()) << app.status;
    EXPECT_EQ(app.doc.name, name) << "the document's own name is not changed";
    EXPECT_EQ(tab_label(app, app.active_document), shown);
    EXPECT_EQ(status_line_text(app), "Opened " + folder.file(shown));
    ASSERT_FALSE(app.recent_documents.empty());
    EXPECT_EQ(app.recent_documents.back(), file);
    EXPECT_EQ(shown_file_name(app.recent_documents.back()), shown);

    app.doc.dirty = true;
    const std::size_t tab = app.active_document;
    app.pending_close_tab = tab;
    // A second tab asks to save over the same file: the Replace question
    // names the tab that holds it.
    add_document_tab(app);
    open_file_browser(app, BrowserMode::Save);
    browse_directory(app, folder.path.string());
    app.browser_file_name = name;
    EXPECT_FALSE(confirm_file_browser(app));
    ASSERT_TRUE(app.browser_replace);
    const BrowserReplaceQuestion replace = *app.browser_replace;
    const BrowserReplaceQuestion in_folder{folder.file("new\nfolder") + "/x.png", {}};
    switch_document(app, tab);

    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"tab", tab_label(app, tab), "*" + shown},
        {"Properties' Document line", shown_document_name(app.doc), shown},
        {"floating canvas title", floating_canvas_title(app.doc), shown + " — Tavorline Canvas"},
        {"quit prompt name line", quit_prompt_name_line(app, unsaved_changes_prompt(app).names), shown},
        {"quit prompt name line, working copy", quit_prompt_name_line(app, {}), shown},
        {"close tab prompt", close_tab_prompt_subtitle(save_changes_prompt(app).name),
         "\"" + shown + "\" has unsaved edits."},
        {"Replace title", browser_replace_title(replace), "Replace \"" + shown + "\"?"},
        {"Replace detail", browser_replace_detail(replace),
         "The file already exists in " + folder.path.string() +
             ". Replacing it writes over what it holds.\nIt is open in the tab \"" + shown +
             "\", which then keeps its content as an unsaved document."},
        {"Replace detail, folder", browser_replace_detail(in_folder),
         "The file already exists in " + folder.file("new\\nfolder") + ". Replacing it writes over what it holds."},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.what;
    EXPECT_EQ(app.doc.name, name) << "showing the name changes nothing";

    save_document(app);
    EXPECT_EQ(app.status, "Saved " + file);
    EXPECT_EQ(status_line_text(app), "Saved " + folder.file(shown));
    EXPECT_EQ(folder_names(folder), std::vector<std::string>{name}) << "saved back to its own bytes";
    EXPECT_EQ(tab_label(app, app.active_document), shown);

    // A message that already shows the name escaped is shown as it is.
    app.status = "Auto-save left out " + shown_file_name(file) + ": save it to keep it";
    EXPECT_EQ(status_line_text(app), "Auto-save left out " + shown + ": save it to keep it");

    // Saved as a flat picture, the quit prompt names its file as shown.
    const std::string flat = "two\nlines\x1b[2J.png";
    ASSERT_EQ(run_file_action(app, SaveAsFileAction{folder.file(flat)}).result, FileActionResult::SavedFlat);
    EXPECT_EQ(quit_prompt_flat_line(app),
              "The file of \"two\\nlines\\x1b[2J.png\" holds a flattened picture, without its layers: Save All & "
              "Quit asks for a .lx.png name to keep them.");

    // The browser lists the names as shown, its name field shows and takes
    // back their bytes, and a folder so named is shown escaped in the
    // address, which typed on still reaches it.
    const std::string inner = folder.file("new\nfolder");
    fs::create_directory(inner);
    open_file_browser(app, BrowserMode::Save);
    browse_directory(app, folder.path.string());
    std::vector<std::string> listed;
    for (const BrowserEntry& entry : app.browser_entries) listed.push_back(entry.name);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"new\\nfolder", shown, "two\\nlines\\x1b[2J.png"}));
    app.browser_file_name = name;
    EXPECT_EQ(browser_name_text(app), shown);
    browser_name_text(app) = "two\\nlines\\x1b[2J-2.lx.png";
    browser_name_typed(app);
    EXPECT_EQ(app.browser_file_name, "two\nlines\x1b[2J-2.lx.png");
    browse_directory(app, inner);
    EXPECT_EQ(app.browser_address, folder.file("new\\nfolder"));
    EXPECT_EQ(browser_breadcrumbs(inner).back().label, "new\\nfolder");
    app.browser_address += "/x.png";
    browser_go(app);
    EXPECT_EQ(app.browser_folder, inner);
    EXPECT_EQ(app.browser_file_name, "x.png");
}

// A text typed over a name shown with escapes: what it still holds of the
// shown text at its start and end is the name's bytes again.
TEST(ByteNames, TypedOverTheShownNameGivesBackItsBytes) {
    struct Case {
        const char* bytes;
        const char* typed;
        const char* meant;
    };
    const Case cases[] = {
        {"caf\xe9.png", "caf\\xe9.png", "caf\xe9.png"},           // as shown
        {"caf\xe9.png", "caf\\xe9.lx.png", "caf\xe9.lx.png"},     // the extension changed
        {"caf\xe9.png", "caf\\xe9 (2).png", "caf\xe9 (2).png"},   // typed in the middle
        {"caf\xe9.png", "old caf\\xe9.png", "old caf\xe9.png"},   // typed before it
        {"caf\xe9.png", "caf\\xe.png", "caf\\xe.png"},           // an escape cut is text
        {"caf\xe9.png", "\\xff.png", "\\xff.png"},               // an escape never shown is text
        {"caf\xe9.png", "other.png", "other.png"},
        {"caf\xc3\xa9.png", "\\xe9.png", "\\xe9.png"},           // a UTF-8 name shows no escapes
        {"/t/caf\xe9", "/t/caf\\xe9/inner", "/t/caf\xe9/inner"},   // an address typed on
        {"\xe9\xe9", "\\xe9", "\xe9"},                          // kept at the start, not twice
        {"two\nlines.png", "two\\nlines.png", "two\nlines.png"},        // a control character as shown
        {"two\nlines.png", "two\\nlines.lx.png", "two\nlines.lx.png"},  // the extension changed
        {"a\x1b[2J.png", "b\\x1b[2J.png", "b\x1b[2J.png"},              // typed over its start
        {"\xc2\x9b.png", "\\u009b.png", "\xc2\x9b.png"},               // a C1 control
        {"two.png", "two\\n.png", "two\\n.png"},                       // an escape typed into a plain name is text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bytes_of_shown_text(c.bytes, c.typed), c.meant) << c.typed;
    }
}

// The browser's name field shows a name that is not UTF-8 with its bytes
// escaped, an edit keeps the bytes it showed, and a name set from elsewhere
// is shown afresh.
TEST(ByteNames, TheBrowsersNameFieldKeepsTheBytesItShows) {
    ScratchFolder folder;
    const std::string picture = folder.file("caf\xe9.png");
    std::ofstream(picture) << "x";
    EditorApp app = test_app_state();
    app.browser_folder = folder.path.string();
    open_file_browser(app, BrowserMode::Save);
    ASSERT_EQ(app.browser_entries.size(), 1u);
    browser_row_clicked(app, 0, false);
    EXPECT_EQ(browser_name_text(app), "caf\\xe9.png");
    EXPECT_EQ(app.browser_file_name, "caf\xe9.png") << "showing the name changes nothing";

    // Unedited, the row's own file is the one asked about.
    EXPECT_FALSE(confirm_file_browser(app));
    ASSERT_TRUE(app.browser_replace);
    EXPECT_EQ(app.browser_replace->path, picture);
    app.browser_replace.reset();

    auto type = [&](const char* text) {
        browser_name_text(app) = text;
        browser_name_typed(app);
    };
    type("caf\\xe9-2.png");
    EXPECT_EQ(app.browser_file_name, "caf\xe9-2.png");
    EXPECT_EQ(browser_name_text(app), "caf\\xe9-2.png") << "the typed text stays as typed";
    browser_row_clicked(app, 0, false);
    EXPECT_EQ(browser_name_text(app), "caf\\xe9.png") << "the row's name is shown afresh";
    type("caf\\xe9-2.png");
    EXPECT_TRUE(confirm_file_browser(app)) << app.status;
    EXPECT_TRUE(fs::is_regular_file(folder.file("caf\xe9-2.png")));
    EXPECT_EQ(folder_names(folder).size(), 2u) << "no other name was written";
}
