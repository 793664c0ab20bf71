/*
 * Runs the file browser's confirm step, and the work that waits for it, against real files in
 * scratch folders. A test builds an EditorApp with chosen tabs, opens the browser in a mode, sets
 * browser_file_name and confirms, then checks the result, the status line, the tabs and the bytes
 * on disk. Waiting work lives in shared app fields: save_all_pending, close_after_save,
 * pending_close_tab and tab_close_queue. A successful save lets that work go on; closing the
 * browser or opening it for another purpose drops it. The tab fields hold indexes into
 * app.documents, so closing a tab shifts the ones behind it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "app/files/document_tabs.h"
#include "app/files/tab_close_queue.h"
#include "app/files/file_browser.h"
#include "app/files/file_browser_request.h"
#include "app/files/unsaved_prompts.h"
#include "app/layout/shortcut_actions.h"
#include "app/layout/window_flags.h"
#include "doc/document.h"
#include "files_fixture.h"
#include "../support/states.h"

using namespace tavorline;
using namespace tavorline::testing;
namespace fs = std::filesystem;

namespace {

// The two flags are independent: dirty and titled is a saved document with new changes, dirty and
// not titled is one that needs a name before it can be saved.
struct TabSetup {
    const char* name;
    bool dirty;
    bool titled;  // saved under the scratch folder before
};

// One tab per setup, the first one active.
EditorApp app_with_tabs(const ScratchFolder& folder, std::initializer_list<TabSetup> tabs) {
    EditorApp app = test_app_state();
    app.documents.clear();
    for (const TabSetup& tab : tabs) {
        Document doc = new_default_document(40, 30);
        doc.name = tab.name;
        doc.dirty = tab.dirty;
        // Only the path is recorded and nothing is written, so a test that needs the file on disk
        // has to create it, and a file found there later was written by the tested code.
        if (tab.titled) doc.file_path = folder.file(tab.name);
        app.documents.push_back(doc);
    }
    // The tab list has to be filled before this point, as index 0 must exist when load_tab runs;
    // an empty setup list would break that. Afterwards the active document is read through app.doc
    // and the others through app.documents.
    app.active_document = 0;
    load_tab(app, 0);
    app.tab_history = {0};
    app.browser_folder = folder.path.string();
    // Cleared last, so a status a test finds comes from the calls it makes itself.
    app.status.clear();
    return app;
}

// Keeps tab order, so one comparison checks both which tabs are left and where they stand.
std::vector<std::string> tab_names(const EditorApp& app) {
    std::vector<std::string> names;
    for (const Document& doc : app.documents) names.push_back(doc.name);
    return names;
}

}  // namespace

// One app and one folder serve all the steps, and later steps use what earlier ones wrote: Open
// and Import read the file that the save into "sub" made.
TEST(FileBrowserConfirm, EachModeRunsItsAction) {
    ScratchFolder folder;
    fs::create_directory(folder.file("sub"));
    EditorApp app = app_with_tabs(folder, {{"art.lx.png", true, false}});

    // No name.
    open_file_browser(app, BrowserMode::Save);
    // Blanks are trimmed before the name is judged, so two spaces count as no name at all.
    app.browser_file_name = "  ";
    EXPECT_FALSE(confirm_file_browser(app));
    EXPECT_EQ(app.status, "No file name given");
    EXPECT_TRUE(app.file_browser_visible);

    // A name without an extension is used as typed and written as the kind
    // the kind box shows for it: PNG.
    const std::vector<std::uint8_t> png_signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (BrowserMode mode : {BrowserMode::Save, BrowserMode::Export}) {
        // "exported." has a dot with nothing after it, so the two rounds cover both ways a name
        // can lack an extension.
        const std::string name = mode == BrowserMode::Save ? "plain" : "exported.";
        open_file_browser(app, mode);
        app.browser_file_name = name;
        EXPECT_TRUE(confirm_file_browser(app)) << app.status;
        const std::vector<std::uint8_t> bytes = read_bytes(folder.file(name));
        // The size is tested first, so std::equal never reads past the end of a short or empty
        // file.
        EXPECT_TRUE(bytes.size() > 8 && std::equal(png_signature.begin(), png_signature.end(), bytes.begin())) << name;
    }
    // The export ran after the save, so this also shows that exporting does not move the document
    // to the exported file.
    EXPECT_EQ(app.doc.file_path, folder.file("plain"));
    app.doc.dirty = true;
    save_document(app);
    EXPECT_EQ(app.status, "Saved " + folder.file("plain")) << "Save writes it the same way";

    // A name with folder parts goes below the folder.
    open_file_browser(app, BrowserMode::Save);
    // Trimming takes off the outer blanks only; the folder part is kept. "sub" was created at the
    // start, since a save into a folder that does not exist fails.
    app.browser_file_name = " sub/plain.lx.png ";
    EXPECT_TRUE(confirm_file_browser(app));
    EXPECT_TRUE(fs::exists(folder.file("sub") + "/plain.lx.png"));
    EXPECT_EQ(app.status, "Saved " + folder.file("sub/plain.lx.png"));
    EXPECT_FALSE(app.file_browser_visible);
    EXPECT_FALSE(app.doc.dirty);

    // An absolute name replaces the folder.
    ScratchFolder elsewhere;
    open_file_browser(app, BrowserMode::Export);
    app.browser_file_name = elsewhere.file("out.webp");
    EXPECT_TRUE(confirm_file_browser(app));
    EXPECT_TRUE(fs::exists(elsewhere.file("out.webp")));
    EXPECT_EQ(app.status, "Exported " + elsewhere.file("out.webp"));

    // Open adds a tab; Import adds the objects.
    open_file_browser(app, BrowserMode::Open);
    // The export to the other folder changed neither the document's path nor the folder the next
    // browser starts in.
    EXPECT_EQ(app.browser_folder, folder.file("sub")) << "the saved file's folder";
    app.browser_file_name = "plain.lx.png";
    EXPECT_TRUE(confirm_file_browser(app));
    // The file is the one the first tab was just saved to, and opening it still adds a second tab.
    EXPECT_EQ(app.documents.size(), 2u);
    EXPECT_EQ(app.status, "Opened " + folder.file("sub/plain.lx.png"));
    open_file_browser(app, BrowserMode::Import);
    app.browser_file_name = "plain.lx.png";
    EXPECT_TRUE(confirm_file_browser(app));
    EXPECT_EQ(app.status, "Imported " + folder.file("sub/plain.lx.png"));
}

// A file that was only partly read is refused at once, without first
// asking whether to replace it.
TEST(FileBrowserConfirm, OntoAPartlyReadFileItRefusesBeforeAsking) {
    const struct {
        BrowserMode mode;
        const char* status_start;
    } cases[] = {{BrowserMode::Save, "Save failed: "}, {BrowserMode::Export, "Export failed: "}};
    for (const auto& c : cases) {
        ScratchFolder folder;
        const std::vector<std::uint8_t> old_bytes = {'<', 's', 'v', 'g', '/', '>'};
        // The file exists with known bytes, so an ordinary save onto it would bring up the Replace
        // question, and a write would show in the comparison at the end.
        write_bytes_to(folder.file("logo.svg"), old_bytes);
        EditorApp app = app_with_tabs(folder, {{"draft.lx.png", true, false}});
        // This entry is what makes the difference: the refusal goes by the path being written,
        // although the tab being saved never read that file.
        app.partially_read_paths.push_back(folder.file("logo.svg"));
        open_file_browser(app, c.mode);
        app.browser_file_name = "logo.svg";
        EXPECT_FALSE(confirm_file_browser(app));
        EXPECT_FALSE(app.browser_replace) << "no Replace question";
        EXPECT_EQ(app.status, c.status_start + partly_read_refusal(folder.file("logo.svg")));
        EXPECT_TRUE(app.file_browser_visible);
        EXPECT_EQ(read_bytes(folder.file("logo.svg")), old_bytes);
    }
}

TEST(FileBrowserConfirm, WritingOverAFileAsksFirst) {
    for (BrowserMode mode : {BrowserMode::Save, BrowserMode::Export}) {
        ScratchFolder folder;
        // These bytes are no image, so whatever Save or Export writes must differ from them.
        const std::vector<std::uint8_t> old_bytes = {'o', 'l', 'd'};
        write_bytes_to(folder.file("shared.lx.png"), old_bytes);
        // The second tab is tied to the path about to be replaced, which gives the question a tab
        // to name.
        EditorApp app = app_with_tabs(folder, {{"draft.lx.png", true, false}, {"shared.lx.png", false, true}});
        open_file_browser(app, mode);
        app.browser_file_name = "shared.lx.png";

        EXPECT_FALSE(confirm_file_browser(app));
        // An ASSERT, because the next lines dereference the optional.
        ASSERT_TRUE(app.browser_replace);
        EXPECT_EQ(browser_replace_title(*app.browser_replace), "Replace \"shared.lx.png\"?");
        EXPECT_EQ(app.browser_replace->open_in, (std::vector<std::string>{"shared.lx.png"}));
        EXPECT_NE(browser_replace_detail(*app.browser_replace)
                      .find("It is open in the tab \"shared.lx.png\", which then keeps its content as an unsaved document."),
                  std::string::npos);
        EXPECT_EQ(read_bytes(folder.file("shared.lx.png")), old_bytes) << "nothing is written before the answer";

        // Cancel, and Escape as Cancel, write nothing and keep the browser.
        EXPECT_FALSE(answer_browser_replace(app, false));
        // The cancelled question is gone, so it has to be asked again before Escape has something
        // to cancel. Escape then takes away the question alone and leaves the browser behind it
        // open.
        EXPECT_FALSE(confirm_file_browser(app));
        escape_duties(app);
        EXPECT_FALSE(app.browser_replace);
        EXPECT_TRUE(app.file_browser_visible);
        EXPECT_EQ(read_bytes(folder.file("shared.lx.png")), old_bytes);

        // Replace writes; the other tab keeps its content, unsaved and untied.
        EXPECT_FALSE(confirm_file_browser(app));
        EXPECT_TRUE(answer_browser_replace(app, true)) << app.status;
        EXPECT_FALSE(app.file_browser_visible);
        EXPECT_NE(read_bytes(folder.file("shared.lx.png")), old_bytes);
        // If the other tab kept its path, two tabs would claim one file with different contents.
        // It is marked dirty because its content is no longer stored anywhere.
        EXPECT_FALSE(app.documents[1].file_path);
        EXPECT_TRUE(app.documents[1].dirty);
        EXPECT_EQ(app.active_document, 0u);
        // Only Save ties the active document to the file.
        if (mode == BrowserMode::Save) {
            EXPECT_EQ(app.doc.file_path, folder.file("shared.lx.png"));
        }

        // A file no tab holds asks without naming one; a new name asks nothing.
        open_file_browser(app, mode);
        app.browser_file_name = "shared.lx.png";
        // After a Save the active document holds this path twice, in its tab slot and in app.doc.
        // Both are cleared, and the other tab was untied above, so now no tab holds the file.
        app.documents[0].file_path.reset();
        app.doc.file_path.reset();
        EXPECT_FALSE(confirm_file_browser(app));
        ASSERT_TRUE(app.browser_replace);
        EXPECT_TRUE(app.browser_replace->open_in.empty());
        // The question about the old name is still unanswered here. Confirming another name goes
        // by the new path and drops that question.
        app.browser_file_name = "fresh.lx.png";
        EXPECT_TRUE(confirm_file_browser(app));
        EXPECT_FALSE(app.browser_replace);
    }
}

TEST(FileBrowserConfirm, AFailureSaysWhyAndKeepsTheBrowserOpen) {
    ScratchFolder folder;
    EditorApp app = app_with_tabs(folder, {{"art.lx.png", true, false}});
    struct Case {
        BrowserMode mode;
        const char* name;
        const char* status_start;
    };
    // The first four fail on a missing file or folder, which also shows that saving does not
    // create folders. The last one is refused for its kind.
    const Case cases[] = {
        {BrowserMode::Open, "missing.png", "Could not open: "},
        {BrowserMode::Import, "missing.png", "Could not import: "},
        {BrowserMode::Save, "no-such-folder/a.lx.png", "Save failed: "},
        {BrowserMode::Export, "no-such-folder/a.png", "Export failed: "},
        {BrowserMode::Export, "art.ai", "AI export is not supported yet"},
    };
    for (const Case& c : cases) {
        open_file_browser(app, c.mode);
        app.browser_file_name = c.name;
        // A marker, so a status left over from the case before cannot pass for this one's message.
        app.status = "before";
        EXPECT_FALSE(confirm_file_browser(app)) << c.name;
        // With position 0, rfind can match only at the very start, so this is a prefix test.
        EXPECT_EQ(app.status.rfind(c.status_start, 0), 0u) << app.status;
        EXPECT_TRUE(app.file_browser_visible);
        EXPECT_EQ(app.browser_file_name, c.name);
    }
    // None of the failed attempts may count as a save, and the refused kind must not leave a file
    // behind.
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_FALSE(fs::exists(folder.file("art.ai")));
}

// The road of one quit: an untitled and a saved document are modified;
// Save All & Quit names the untitled one in the browser, saves the other
// to its own path and closes the main window.
TEST(FileBrowserFlows, SaveAllAndQuitThroughTheBrowser) {
    ScratchFolder folder;
    EditorApp app = app_with_tabs(folder, {{"saved.lx.png", true, true}, {"Untitled-2.lx.png", true, false}});
    app.unsaved_changes_visible = true;
    EXPECT_FALSE(quit_prompt_save_all(app)) << "waits for the browser";
    EXPECT_FALSE(app.unsaved_changes_visible);
    EXPECT_TRUE(app.save_all_pending);
    EXPECT_TRUE(app.file_browser_visible);
    EXPECT_EQ(app.browser_mode, BrowserMode::Save);
    // The browser saves the active document, so the untitled one is made active although the first
    // tab was active before.
    EXPECT_EQ(app.active_document, 1u);
    EXPECT_EQ(app.browser_file_name, "Untitled-2.lx.png");

    app.browser_file_name = "named.lx.png";
    EXPECT_TRUE(confirm_file_browser(app));
    EXPECT_FALSE(app.save_all_pending);
    EXPECT_FALSE(app.file_browser_visible);
    EXPECT_TRUE(app.window_requests.close) << "nothing left to save: the window closes";
    EXPECT_TRUE(fs::exists(folder.file("named.lx.png")));
    // The setup gave this document a path but no file, so finding it proves that Save All wrote
    // it.
    EXPECT_TRUE(fs::exists(folder.file("saved.lx.png")));
    for (const Document& doc : app.documents) EXPECT_FALSE(doc.dirty) << doc.name;
}

TEST(FileBrowserFlows, SaveAllAsksAgainForTheNextUntitledDocument) {
    ScratchFolder folder;
    EditorApp app = app_with_tabs(folder, {{"Untitled-1.lx.png", true, false}, {"Untitled-2.lx.png", true, false}});
    EXPECT_FALSE(quit_prompt_save_all(app));
    app.browser_file_name = "one.lx.png";
    // True means this document was written, not that the browser is done: it is still open for the
    // next one.
    EXPECT_TRUE(confirm_file_browser(app));
    EXPECT_TRUE(app.file_browser_visible) << "the browser stays open for the next untitled document";
    EXPECT_TRUE(app.save_all_pending);
    EXPECT_EQ(app.active_document, 1u);
    EXPECT_FALSE(app.window_requests.close);

    // Closing the browser now ends Save All: the program keeps running.
    close_file_browser(app);
    EXPECT_FALSE(app.save_all_pending);
    // The second document is active now, so its flag may stand in its tab slot or in app.doc;
    // either will do.
    EXPECT_TRUE(app.documents[1].dirty || app.doc.dirty);
}

TEST(FileBrowserFlows, AnUntitledTabClosesAfterItsSave) {
    ScratchFolder folder;
    EditorApp app = app_with_tabs(folder, {{"keep.lx.png", false, true}, {"Untitled-2.lx.png", true, false}});
    // Set by hand as if the close question for tab 1 were showing; answering it clears the field.
    app.pending_close_tab = 1;
    close_tab_prompt_save(app, 1);
    EXPECT_EQ(app.active_document, 1u) << "made active first";
    EXPECT_EQ(app.close_after_save, 1u);
    EXPECT_FALSE(app.pending_close_tab);
    EXPECT_TRUE(app.file_browser_visible);
    EXPECT_EQ(app.documents.size(), 2u) << "the tab closes only after the save";

    app.browser_file_name = "banner.lx.png";
    EXPECT_TRUE(confirm_file_browser(app));
    EXPECT_EQ(tab_names(app), (std::vector<std::string>{"keep.lx.png"}));
    EXPECT_TRUE(fs::exists(folder.file("banner.lx.png")));
    EXPECT_FALSE(app.close_after_save);
}

TEST(FileBrowserFlows, ThreeTabsClosedAtOnce) {
    ScratchFolder folder;
    EditorApp app = app_with_tabs(folder, {{"base.lx.png", false, true},
                                           {"Untitled-2.lx.png", true, false},
                                           {"second.lx.png", true, true},
                                           {"third.lx.png", false, true}});
    // The front index moves to pending_close_tab and the rest stay queued: {1, 2, 3} becomes 1 and
    // {2, 3}. Tab 0 is not queued and must survive.
    app.tab_close_queue = {1, 2, 3};
    work_off_tab_close_queue(app);
    EXPECT_EQ(app.pending_close_tab, 1u);
    EXPECT_EQ(app.tab_close_queue, (std::vector<std::size_t>{2, 3}));

    close_tab_prompt_save(app, 1);
    app.browser_file_name = "first.lx.png";
    EXPECT_TRUE(confirm_file_browser(app));
    // The first closed; the second, now at index 1, asks.
    EXPECT_EQ(tab_names(app), (std::vector<std::string>{"base.lx.png", "second.lx.png", "third.lx.png"}));
    // Closing tab 1 moves the tabs behind it down by one, so the queue {2, 3} becomes {1, 2}. Its
    // front, the modified "second.lx.png", asks next, and {2} is left.
    EXPECT_EQ(app.pending_close_tab, 1u);
    EXPECT_EQ(app.tab_close_queue, (std::vector<std::size_t>{2}));

    // Dropping tab 1 turns the queue {2} into {1}. That tab has no changes, so it closes without a
    // question and the queue runs empty.
    close_tab_prompt_dont_save(app, 1);
    EXPECT_EQ(tab_names(app), (std::vector<std::string>{"base.lx.png"}));
    EXPECT_FALSE(app.pending_close_tab);
    EXPECT_TRUE(app.tab_close_queue.empty());
}

// The browser is not modal: what it does after a save must follow the
// document that was saved, not the tab that happens to be active.
TEST(FileBrowserFlows, PendingWorkFollowsTheSavedDocument) {
    ScratchFolder folder;
    {
        EditorApp app = app_with_tabs(folder, {{"other.lx.png", true, true}, {"Untitled-2.lx.png", true, false},
                                               {"queued.lx.png", false, true}});
        app.tab_close_queue = {2};
        // Written to the tab slot and not to app.doc, because tab 1 is not active until the next
        // call.
        app.documents[1].pages[0].width = 77.0f;  // tells the waiting document's file apart
        close_tab_prompt_save(app, 1);
        switch_document(app, 0);  // a tab switch while the browser is open
        app.browser_file_name = "untitled-copy.lx.png";
        EXPECT_TRUE(confirm_file_browser(app));
        // The browser wrote the document it was opened for, which then closed,
        // and the clean queued tab after it.
        auto written = default_file_service()->open(folder.file("untitled-copy.lx.png"));
        ASSERT_TRUE(written.ok());
        EXPECT_EQ(written->pages[0].width, 77.0f);
        EXPECT_EQ(tab_names(app), (std::vector<std::string>{"other.lx.png"}));
        EXPECT_TRUE(app.doc.dirty) << "the tab clicked meanwhile is left as it was";
        EXPECT_EQ(app.doc.file_path, folder.file("other.lx.png"));
        EXPECT_TRUE(app.tab_close_queue.empty());
        EXPECT_FALSE(app.close_after_save);
    }
    {
        // The document the browser was opened for was closed meanwhile: nothing is written.
        EditorApp app = app_with_tabs(folder, {{"kept.lx.png", true, false}, {"gone.lx.png", true, false}});
        // The browser remembers the document that is active when it opens, so the tab to be closed
        // is made active first.
        switch_document(app, 1);
        open_file_browser(app, BrowserMode::Export);
        close_document_tab(app, 1);
        app.browser_file_name = "gone.png";
        EXPECT_FALSE(confirm_file_browser(app));
        EXPECT_EQ(app.status, "The document this browser was opened for is closed; nothing was written");
        // The tab left over is modified too, and it must not be written under this name in place
        // of the closed one.
        EXPECT_FALSE(fs::exists(folder.file("gone.png")));
        EXPECT_TRUE(app.file_browser_visible);
    }
    {
        EditorApp app = app_with_tabs(folder, {{"Untitled-1.lx.png", true, false}, {"b.lx.png", true, true}});
        EXPECT_FALSE(quit_prompt_save_all(app));
        // Set by hand so that both kinds of waiting work, Save All and a tab close, are pending
        // when the browser is opened anew.
        app.close_after_save = 0;
        // Ctrl+O while the Save browser waits ends the waiting work.
        open_file_browser(app, BrowserMode::Open);
        EXPECT_FALSE(app.save_all_pending);
        EXPECT_FALSE(app.close_after_save);
        // Puts a known file at this path, so that Open has something to read whatever Save All has
        // done so far.
        ASSERT_TRUE(app.file_service->save(new_default_document(20, 20), folder.file("b.lx.png")).ok());
        app.browser_file_name = "b.lx.png";
        EXPECT_TRUE(confirm_file_browser(app));
        EXPECT_FALSE(app.window_requests.close) << "an Open never continues Save All";
        // Two tabs plus the opened one: nothing was closed by the dropped close_after_save either.
        EXPECT_EQ(app.documents.size(), 3u);
    }
}

TEST(FileBrowserFlows, ClosingTheBrowserDropsWhatWaitedForIt) {
    ScratchFolder folder;
    EditorApp app = app_with_tabs(folder, {{"a.lx.png", true, false}, {"b.lx.png", false, true}});
    // Tab 1 waits behind tab 0. Giving up the browser for tab 0 must empty the queue as well, or
    // closing would go on after the user backed out.
    app.tab_close_queue = {1};
    close_tab_prompt_save(app, 0);
    ASSERT_TRUE(app.file_browser_visible);
    close_file_browser(app);
    EXPECT_FALSE(app.file_browser_visible);
    EXPECT_TRUE(app.file_browser_recentre);
    EXPECT_FALSE(app.close_after_save);
    EXPECT_TRUE(app.tab_close_queue.empty());
    EXPECT_EQ(app.documents.size(), 2u);
}
