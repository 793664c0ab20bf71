/*
 * Covers the prompts for unsaved work, both on quitting and on closing a tab, together with the
 * tab indices that have to stay right while tabs close or swap. The app holds an active document
 * twice, as app.doc, the working copy, and as its entry in app.documents, so the tests set or
 * check the dirty flag and the path on the side that matters. A close request puts a tab in
 * pending_close_tab, the button functions answer it, and the remaining tab_close_queue is then
 * worked off until another dirty tab stops it. Files are written to a scratch folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "app/files/document_tabs.h"
#include "app/files/tab_close_queue.h"
#include "app/files/unsaved_prompts.h"
#include "app/layout/window_flags.h"
#include "doc/document.h"
#include "files_fixture.h"
#include "../support/states.h"

using namespace tavorline;
using namespace tavorline::testing;
namespace fs = std::filesystem;

namespace {

// Tabs T0..Tn-1 (dirty as given, with paths under the folder when titled), T0 active.
EditorApp tabs(const ScratchFolder& folder, std::vector<bool> dirty, std::vector<bool> titled = {}) {
    EditorApp app = test_app_state();
    app.documents.clear();
    for (std::size_t i = 0; i < dirty.size(); ++i) {
        Document doc = new_default_document(30, 20);
        doc.name = "T" + std::to_string(i) + ".lx.png";
        doc.dirty = dirty[i];
        // titled may be shorter than dirty; tabs beyond its end get no path. A path alone creates
        // no file, so a file found later proves that a save took place.
        if (i < titled.size() && titled[i]) doc.file_path = folder.file(doc.name);
        app.documents.push_back(doc);
    }
    // The list must be filled before this, as it makes tab 0 the working copy. History and status
    // are set afterwards so that each test starts from known values.
    load_tab(app, 0);
    app.tab_history = {0};
    app.browser_folder = folder.path.string();
    app.status.clear();
    return app;
}

// Reads the stored tabs in tab order, which shows both closing and swapping.
std::vector<std::string> names(const EditorApp& app) {
    std::vector<std::string> result;
    for (const Document& doc : app.documents) result.push_back(doc.name);
    return result;
}

}  // namespace

TEST(UnsavedPrompts, QuitPromptTexts) {
    ScratchFolder folder;
    EditorApp app = tabs(folder, {false, true, true});
    UnsavedChangesPrompt facts = unsaved_changes_prompt(app);
    EXPECT_EQ(facts.count, 2u);
    EXPECT_EQ(facts.names, (std::vector<std::string>{"T1.lx.png", "T2.lx.png"}));
    // With several names the line shows only the first.
    EXPECT_EQ(quit_prompt_name_line(app, facts.names), "T1.lx.png");
    EXPECT_EQ(quit_prompt_count_line(2), "There are 2 documents with unsaved changes.");
    EXPECT_EQ(quit_prompt_subtitle(2), "Several documents have edits that are not on disk.");

    // Only the working copy is dirty: the count is 1 and its name shows.
    EditorApp only = tabs(folder, {false});
    only.doc.dirty = true;
    UnsavedChangesPrompt single = unsaved_changes_prompt(only);
    EXPECT_EQ(single.count, 1u);
    EXPECT_EQ(quit_prompt_name_line(only, single.names), "T0.lx.png");
    // Without names the line falls back to the document being worked on.
    EXPECT_EQ(quit_prompt_name_line(only, {}), "T0.lx.png");
    EXPECT_EQ(quit_prompt_count_line(1), "There is 1 document with unsaved changes.");
    EXPECT_EQ(quit_prompt_subtitle(1), "One document has edits that are not on disk.");
}

TEST(UnsavedPrompts, QuitPromptButtons) {
    ScratchFolder folder;
    {
        // Only titled documents: all saved and quitting in the same frame.
        EditorApp app = tabs(folder, {true, true}, {true, true});
        app.unsaved_changes_visible = true;
        UnsavedChangesPrompt prompt = unsaved_changes_prompt(app);
        // The save reports whether quitting may go on. That answer is carried in prompt.quit to
        // finish_unsaved_changes, after which the quit is confirmed and the window asked to close.
        prompt.quit = quit_prompt_save_all(app);
        EXPECT_TRUE(prompt.quit);
        finish_unsaved_changes(app, prompt, true);
        EXPECT_TRUE(app.quit_confirmed);
        EXPECT_TRUE(app.window_requests.close);
        // T1 is not the active tab, so its file shows that tabs in the background are saved too.
        EXPECT_TRUE(fs::exists(folder.file("T1.lx.png")));
    }
    {
        // A failed save: its text in the status, the program keeps running.
        EditorApp app = tabs(folder, {true}, {true});
        // The folder "gone" does not exist, so the write fails. The path is changed in both places
        // that hold it for the active document, so that they agree.
        app.doc.file_path = folder.file("gone/T0.lx.png");
        app.current_file_path = app.doc.file_path;
        app.unsaved_changes_visible = true;
        EXPECT_FALSE(quit_prompt_save_all(app));
        EXPECT_FALSE(app.unsaved_changes_visible);
        EXPECT_EQ(app.status, "Could not write the file: No such file or directory");
        EXPECT_FALSE(app.window_requests.close);
    }
    {
        EditorApp app = tabs(folder, {true});
        app.unsaved_changes_visible = true;
        app.save_all_pending = true;
        quit_prompt_discard(app);
        UnsavedChangesPrompt prompt;
        // The answer is set by hand because quit_prompt_discard is used here without a result.
        prompt.quit = true;
        finish_unsaved_changes(app, prompt, true);
        EXPECT_TRUE(app.quit_confirmed);
        EXPECT_FALSE(app.save_all_pending);
        EXPECT_TRUE(app.doc.dirty) << "nothing is saved";

        EditorApp cancelled = tabs(folder, {true});
        cancelled.unsaved_changes_visible = true;
        cancelled.save_all_pending = true;
        // Cancelling takes effect at once, with no call to finish_unsaved_changes: the prompt
        // hides and the pending save is dropped.
        quit_prompt_cancel(cancelled);
        EXPECT_FALSE(cancelled.unsaved_changes_visible);
        EXPECT_FALSE(cancelled.save_all_pending);
        EXPECT_FALSE(cancelled.quit_confirmed);
    }
}

TEST(UnsavedPrompts, SaveChangesTextsAndAnIndexNamingNoTab) {
    ScratchFolder folder;
    EditorApp app = tabs(folder, {true, true}, {false, true});
    // The pending index decides which tab the prompt describes. T1 has a path, so the question
    // does not mention asking for a filename.
    app.pending_close_tab = 1;
    SaveChangesPrompt titled = save_changes_prompt(app);
    EXPECT_EQ(close_tab_prompt_subtitle(titled.name), "\"T1.lx.png\" has unsaved edits.");
    EXPECT_EQ(close_tab_prompt_question(titled.has_path), "Save the document before closing this tab?");
    // There are only two tabs, so index 7 yields a placeholder name and no path instead of reading
    // past the list.
    app.pending_close_tab = 7;
    SaveChangesPrompt gone = save_changes_prompt(app);
    EXPECT_EQ(gone.name, "Untitled");
    EXPECT_EQ(close_tab_prompt_question(gone.has_path),
              "This document has not been saved yet. Save will ask for a filename.");

    // An answer for a tab that no longer exists does nothing to the others.
    for (bool save : {true, false}) {
        // The remaining tab is dirty and has no path. A Save aimed at it by mistake would open the
        // file browser, and a Don't Save would lose its edits, which is what the checks below look
        // for.
        EditorApp late = tabs(folder, {true});
        late.pending_close_tab = 3;
        if (save) close_tab_prompt_save(late, 3);
        else close_tab_prompt_dont_save(late, 3);
        EXPECT_EQ(late.documents.size(), 1u);
        EXPECT_EQ(late.doc.name, "T0.lx.png") << "the only document is kept";
        EXPECT_TRUE(late.doc.dirty);
        EXPECT_FALSE(late.file_browser_visible);
        EXPECT_FALSE(late.pending_close_tab);
    }
}

TEST(UnsavedPrompts, SaveChangesButtons) {
    ScratchFolder folder;
    {
        // A titled tab is saved and closed; the queue goes on.
        EditorApp app = tabs(folder, {false, true, false}, {true, true, true});
        app.pending_close_tab = 1;
        app.tab_close_queue = {2};
        // Saving T1 closes it and moves T2 from index 2 to 1. Its queue entry moves along, and as
        // T2 is clean it closes without a prompt, leaving T0.
        close_tab_prompt_save(app, 1);
        EXPECT_TRUE(fs::exists(folder.file("T1.lx.png")));
        EXPECT_EQ(names(app), (std::vector<std::string>{"T0.lx.png"}));
        EXPECT_FALSE(app.pending_close_tab);
    }
    {
        // A failed save leaves the tab open with the reason.
        EditorApp app = tabs(folder, {true, true}, {true, true});
        // Tab 1 is not active, so the path is changed on its stored entry; the working copy
        // belongs to tab 0.
        app.documents[1].file_path = folder.file("gone/T1.lx.png");
        app.pending_close_tab = 1;
        close_tab_prompt_save(app, 1);
        EXPECT_EQ(app.documents.size(), 2u);
        // rfind with position 0 tests whether the status starts with this text.
        EXPECT_EQ(app.status.rfind("Save failed: ", 0), 0u) << app.status;
    }
    {
        // Closing three tabs of which the second queued one is dirty.
        EditorApp app = tabs(folder, {false, false, true, false});
        app.tab_close_queue = {1, 2, 3};
        // T1 is clean and closes, which moves T2 to index 1 and T3 to 2. T2 is dirty, so the work
        // stops there with T3 still queued.
        work_off_tab_close_queue(app);
        EXPECT_EQ(names(app), (std::vector<std::string>{"T0.lx.png", "T2.lx.png", "T3.lx.png"}));
        EXPECT_EQ(app.pending_close_tab, 1u) << "follows its tab to its new index";
        EXPECT_EQ(app.tab_close_queue, (std::vector<std::size_t>{2}));
        // Closing T2 moves T3 from index 2 to 1; the queue resumes and closes it, since it is
        // clean.
        close_tab_prompt_dont_save(app, 1);
        EXPECT_EQ(names(app), (std::vector<std::string>{"T0.lx.png"}));
    }
    {
        EditorApp app = tabs(folder, {false, true, false});
        app.pending_close_tab = 1;
        app.tab_close_queue = {2};
        // The queued T2 is clean and would have closed if the queue had gone on.
        close_tab_prompt_cancel(app);
        EXPECT_FALSE(app.pending_close_tab);
        EXPECT_TRUE(app.tab_close_queue.empty());
        EXPECT_EQ(app.documents.size(), 3u) << "Cancel drops the whole queue";
    }
}

TEST(UnsavedPrompts, APartlyReadFileTakesTheUntitledRoad) {
    ScratchFolder folder;
    EditorApp app = tabs(folder, {false, true}, {true, true});
    // The tab has a path, but being listed here is enough to keep Save from writing to it.
    app.partially_read_paths.push_back(folder.file("T1.lx.png"));
    app.pending_close_tab = 1;
    close_tab_prompt_save(app, 1);
    EXPECT_TRUE(app.file_browser_visible) << "its Save asks for a new name";
    // The index is kept until the browser's save is done, and the tab stays open meanwhile.
    EXPECT_EQ(app.close_after_save, 1u);
    EXPECT_EQ(app.documents.size(), 2u);
    EXPECT_FALSE(fs::exists(folder.file("T1.lx.png")));
}

TEST(DocumentTabIndices, EveryCloseAndSwapMapsEveryHeldIndex) {
    ScratchFolder folder;
    EditorApp app = tabs(folder, {false, false, false, false, false});
    switch_document(app, 3);
    app.floating_docs = {1, 4};
    app.tab_close_queue = {4, 1, 2};
    app.pending_close_tab = 4;
    app.close_after_save = 2;
    // Index 1 disappears from the lists that hold it, and higher ones drop by one: the queue {4,
    // 1, 2} becomes {3, 1}, the pending tab goes from 4 to 3 and the active one from 3 to 2.
    close_document_tab(app, 1);
    EXPECT_EQ(app.floating_docs, (std::vector<std::size_t>{3}));
    EXPECT_EQ(app.tab_close_queue, (std::vector<std::size_t>{3, 1}));
    EXPECT_EQ(app.pending_close_tab, 3u);
    EXPECT_EQ(app.close_after_save, 1u);
    EXPECT_EQ(app.active_document, 2u);
    EXPECT_EQ(app.doc.name, "T3.lx.png");

    // Now T0 T2 T3 T4; swapping T2 and T4 (indices 1 and 3).
    app.doc.dirty = true;  // the working copy goes with its tab
    // Indices 1 and 3 trade places wherever they are held, so the queue {3, 1} becomes {1, 3}. The
    // active tab at 2 is not involved.
    swap_document_tabs(app, 1, 3);
    EXPECT_EQ(names(app), (std::vector<std::string>{"T0.lx.png", "T4.lx.png", "T3.lx.png", "T2.lx.png"}));
    EXPECT_EQ(app.floating_docs, (std::vector<std::size_t>{1}));
    EXPECT_EQ(app.tab_close_queue, (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(app.pending_close_tab, 1u);
    EXPECT_EQ(app.close_after_save, 3u);
    EXPECT_EQ(app.active_document, 2u);
    // Only app.doc was marked dirty, so the flag here shows that the working copy was stored back
    // in its tab.
    EXPECT_TRUE(app.documents[2].dirty);
    // This time the active tab itself moves, from 2 to 0. It stays the active document, and the
    // history follows it.
    swap_document_tabs(app, 0, 2);
    EXPECT_EQ(app.active_document, 0u);
    EXPECT_EQ(app.doc.name, "T3.lx.png");
    EXPECT_EQ(app.tab_history.front(), 0u);
    // Index 9 is past the last tab, so the call changes nothing.
    swap_document_tabs(app, 0, 9);  // nothing
    EXPECT_EQ(app.active_document, 0u);

    // Closing the tab a prompt or the browser waits for drops that wait.
    close_document_tab(app, 1);
    EXPECT_FALSE(app.pending_close_tab);
}
