// A document remembers what its file was when it last read or wrote it, and
// the window never writes it over a file saved since without asking: another
// program, another tab of the file, another window or an earlier session.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/editor_app.h"
#include "app/files/disk_changes.h"
#include "app/files/document_files.h"
#include "app/files/document_tabs.h"
#include "app/files/tab_close_queue.h"
#include "app/files/unsaved_prompts.h"
#include "app/shell/launch.h"
#include "app/workspace/presets.h"
#include "app/workspace/workspace_hooks.h"
#include "doc/document.h"
#include "formats/file_service.h"

#include "../support/states.h"
#include "files_fixture.h"
#include "workspace_files_fixture.h"

namespace tavorline {
namespace {

constexpr const char* kQuestion = "plain.lx.png was changed on disk since this document was opened or saved.";

std::size_t object_count(const Document& doc) { return doc.pages[0].layers[0].objects.size(); }

void add_object(EditorApp& app) {
    app.doc.pages[0].layers[0].objects.push_back(red_box());
    app.doc.dirty = true;
}

FileActionResult ctrl_s(EditorApp& app) { return run_file_action(app, SaveFileAction{}).result; }

class DiskChanges : public WorkspaceFiles {
protected:
    void SetUp() override {
        WorkspaceFiles::SetUp();
        write("plain.lx.png", 1);
        write("other.lx.png", 1);
    }

    std::string path(const char* name) const { return files_.file(name); }

    // Another program saves the file, as the editor does: a new file renamed over it.
    void write(const char* name, std::size_t objects) {
        Document doc = new_default_document(60, 40);
        for (std::size_t i = 0; i < objects; ++i) doc.pages[0].layers[0].objects.push_back(red_box());
        ASSERT_TRUE(write_document_file(doc, path(name)).ok());
    }

    std::size_t objects_in(const char* name) const {
        Result<Document> doc = read_document_file(path(name));
        EXPECT_TRUE(doc.ok());
        return doc.ok() ? object_count(*doc) : 0;
    }

    std::vector<std::uint8_t> bytes_of(const char* name) const { return testing::read_bytes(path(name)); }

    // A session that ends without a save: plain.lx.png open in `tabs` tabs,
    // each with an object added, and the workspace written.
    void crash_with_edited_tabs(std::size_t tabs) {
        EditorApp crashed = test_app_state();
        for (std::size_t i = 0; i < tabs; ++i) {
            ASSERT_TRUE(open_document_path(crashed, path("plain.lx.png")).ok());
            add_object(crashed);
        }
        autosave_workspace(crashed);
    }

    const StartServices services_{open_document_path, restore_saved_workspace, apply_workspace_preset,
                                  claim_workspace, keep_last_session};
    testing::ScratchFolder files_;
};

// Whatever changed the file since the document read it, Ctrl+S asks first:
// Cancel writes nothing and leaves the tab modified, Replace writes, and the
// document's own save is no news to its next one.
TEST_F(DiskChanges, AFileChangedSinceIsNotWrittenOverUnasked) {
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"another program saved it", [&] { write("plain.lx.png", 3); }},
        {"written in place at the same size, later",
         [&] {
             std::vector<std::uint8_t> bytes = bytes_of("plain.lx.png");
             const auto before = fs::last_write_time(path("plain.lx.png"));
             testing::write_bytes_to(path("plain.lx.png"), bytes);
             fs::last_write_time(path("plain.lx.png"), before + std::chrono::seconds(1));
         }},
        {"removed and made anew", [&] {
             fs::remove(path("plain.lx.png"));
             write("other.lx.png", 3);
             fs::copy_file(path("other.lx.png"), path("plain.lx.png"));
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        write("plain.lx.png", 1);
        EditorApp app = test_app_state();
        ASSERT_TRUE(open_document_path(app, path("plain.lx.png")).ok());
        add_object(app);
        change.make();
        const std::vector<std::uint8_t> newer = bytes_of("plain.lx.png");

        EXPECT_EQ(ctrl_s(app), FileActionResult::ChangeOnDiskAsked);
        ASSERT_TRUE(app.disk_change_question);
        EXPECT_EQ(disk_change_question_text(*app.disk_change_question), kQuestion);
        EXPECT_EQ(app.status, kQuestion);
        answer_disk_change_cancel(app);
        EXPECT_FALSE(app.disk_change_question);
        EXPECT_EQ(bytes_of("plain.lx.png"), newer) << "Cancel leaves the newer file byte for byte";
        EXPECT_TRUE(app.doc.dirty);

        save_document(app);  // the menu's Save asks the same
        ASSERT_TRUE(app.disk_change_question);
        answer_disk_change_replace(app);
        EXPECT_FALSE(app.disk_change_question);
        EXPECT_FALSE(app.doc.dirty);
        EXPECT_EQ(objects_in("plain.lx.png"), 2u) << "Replace writes the document";

        add_object(app);
        EXPECT_EQ(ctrl_s(app), FileActionResult::Saved) << "its own save does not trip the next";
        EXPECT_EQ(objects_in("plain.lx.png"), 3u);
    }
}

// Saves, Save As and exports of the document itself, and a file that is
// gone, need no question.
TEST_F(DiskChanges, TheDocumentsOwnWritesAndAGoneFileDoNotAsk) {
    EditorApp app = test_app_state();
    ASSERT_TRUE(open_document_path(app, path("plain.lx.png")).ok());
    add_object(app);
    ASSERT_EQ(ctrl_s(app), FileActionResult::Saved);
    ASSERT_TRUE(export_with_document_settings(app, path("plain.lx.png")).ok());
    add_object(app);
    EXPECT_EQ(ctrl_s(app), FileActionResult::Saved) << "after its own export onto its file";
    ASSERT_TRUE(save_document_to_path(app, path("mine.lx.png")).ok());
    add_object(app);
    EXPECT_EQ(ctrl_s(app), FileActionResult::Saved) << "after Save As";
    fs::remove(path("mine.lx.png"));
    add_object(app);
    EXPECT_EQ(ctrl_s(app), FileActionResult::Saved) << "a file that is gone is simply written";
    EXPECT_EQ(objects_in("mine.lx.png"), 5u);
    EXPECT_FALSE(app.disk_change_question);
}

// Opening a file twice gives two tabs, each remembering its own read: the
// second one saved after the first asks, and Save As… saves it elsewhere.
TEST_F(DiskChanges, TwoTabsOfOneFileDoNotWriteOverEachOther) {
    EditorApp app = test_app_state();
    ASSERT_TRUE(open_document_path(app, path("plain.lx.png")).ok());
    ASSERT_TRUE(open_document_path(app, path("plain.lx.png")).ok());
    const std::size_t first = app.documents.size() - 2;
    const std::size_t second = app.documents.size() - 1;
    add_object(app);
    add_object(app);
    ASSERT_EQ(ctrl_s(app), FileActionResult::Saved);
    const std::vector<std::uint8_t> newer = bytes_of("plain.lx.png");

    switch_document(app, first);
    add_object(app);
    EXPECT_EQ(ctrl_s(app), FileActionResult::ChangeOnDiskAsked);
    answer_disk_change_save_as(app);
    EXPECT_TRUE(app.file_browser_visible);
    EXPECT_EQ(app.browser_mode, BrowserMode::Save);
    EXPECT_EQ(app.active_document, first);
    EXPECT_EQ(bytes_of("plain.lx.png"), newer);
    ASSERT_EQ(run_file_action(app, SaveAsFileAction{path("copy.lx.png")}).result, FileActionResult::Saved);
    EXPECT_EQ(objects_in("copy.lx.png"), 2u);
    EXPECT_EQ(objects_in("plain.lx.png"), 3u);
    EXPECT_FALSE(tab_document(app, second).dirty);
}

// A write through a link replaces the link's target, so the target is what
// is compared.
TEST_F(DiskChanges, ALinkIsComparedByItsTarget) {
    fs::create_symlink(path("plain.lx.png"), path("link.lx.png"));
    EditorApp app = test_app_state();
    ASSERT_TRUE(open_document_path(app, path("link.lx.png")).ok());
    add_object(app);
    ASSERT_EQ(ctrl_s(app), FileActionResult::Saved);
    ASSERT_TRUE(fs::is_symlink(path("link.lx.png")));
    write("plain.lx.png", 4);
    add_object(app);
    EXPECT_EQ(ctrl_s(app), FileActionResult::ChangeOnDiskAsked);
    EXPECT_EQ(objects_in("plain.lx.png"), 4u);
}

// Save All & Quit and the Save Changes? prompt ask before writing a file
// changed since; the answer goes on with what waited for it.
TEST_F(DiskChanges, SaveAllAndQuitAndTheClosePromptAskToo) {
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Replace" : "Cancel");
        write("plain.lx.png", 1);
        write("other.lx.png", 1);
        EditorApp app = test_app_state();
        ASSERT_TRUE(open_document_path(app, path("plain.lx.png")).ok());
        add_object(app);
        ASSERT_TRUE(open_document_path(app, path("other.lx.png")).ok());
        add_object(app);
        write("plain.lx.png", 5);

        app.unsaved_changes_visible = true;
        EXPECT_FALSE(quit_prompt_save_all(app));
        ASSERT_TRUE(app.disk_change_question);
        EXPECT_EQ(disk_change_question_text(*app.disk_change_question), kQuestion);
        EXPECT_EQ(objects_in("other.lx.png"), 1u) << "nothing is written before the answer";
        if (replace) answer_disk_change_replace(app);
        else answer_disk_change_cancel(app);
        EXPECT_EQ(objects_in("plain.lx.png"), replace ? 2u : 5u);
        EXPECT_EQ(objects_in("other.lx.png"), replace ? 2u : 1u);
        EXPECT_EQ(app.window_requests.close, replace);
    }

    write("plain.lx.png", 1);
    EditorApp app = test_app_state();
    ASSERT_TRUE(open_document_path(app, path("plain.lx.png")).ok());
    const std::size_t tabs = app.documents.size();
    add_object(app);
    write("plain.lx.png", 5);
    close_tab_prompt_save(app, app.active_document);
    ASSERT_TRUE(app.disk_change_question);
    EXPECT_EQ(app.documents.size(), tabs) << "the tab waits for the answer";
    answer_disk_change_replace(app);
    EXPECT_EQ(app.documents.size(), tabs - 1) << "saved, it closes";
    EXPECT_EQ(objects_in("plain.lx.png"), 2u);
}

// Two modified tabs of one file: each write of a batch compares just before
// it, so the first tab's save is news to the second. Save All & Quit and the
// Save Changes? queue write the first and ask before the second; Cancel
// leaves the first's save byte for byte and stops the quit or the closing,
// Replace writes and goes on.
TEST_F(DiskChanges, EachWriteOfABatchComparesJustBeforeIt) {
    for (bool replace : {false, true}) {
        for (bool quitting : {true, false}) {
            SCOPED_TRACE(fmt::format("{}, {}", quitting ? "Save All & Quit" : "closing both tabs",
                                     replace ? "Replace" : "Cancel"));
            write("plain.lx.png", 1);
            EditorApp app = test_app_state();
            ASSERT_TRUE(open_document_path(app, path("plain.lx.png")).ok());
            ASSERT_TRUE(open_document_path(app, path("plain.lx.png")).ok());
            const std::size_t first = app.documents.size() - 2;
            const std::size_t second = app.documents.size() - 1;
            switch_document(app, first);
            add_object(app);
            switch_document(app, second);
            add_object(app);
            add_object(app);

            // The tab written first: the first of Save All, the last of the
            // queue (which closes from the highest index down).
            const std::size_t written = quitting ? first : second;
            const std::size_t asked = quitting ? second : first;
            const std::size_t written_objects = quitting ? 2 : 3;
            if (quitting) {
                app.unsaved_changes_visible = true;
                EXPECT_FALSE(quit_prompt_save_all(app)) << "the window stays open";
            } else {
                close_tabs(app, {first, second});
                ASSERT_EQ(app.pending_close_tab, second);
                close_tab_prompt_save(app, second);
                ASSERT_EQ(app.pending_close_tab, first);
                close_tab_prompt_save(app, first);
            }
            ASSERT_TRUE(app.disk_change_question) << "the second write asks";
            EXPECT_EQ(disk_change_question_text(*app.disk_change_question), kQuestion);
            EXPECT_EQ(app.active_document, asked);
            EXPECT_EQ(objects_in("plain.lx.png"), written_objects) << "the first write is made";
            if (quitting) {
                EXPECT_FALSE(tab_document(app, written).dirty);
            }
            const std::vector<std::uint8_t> first_save = bytes_of("plain.lx.png");

            if (replace) {
                answer_disk_change_replace(app);
                EXPECT_EQ(objects_in("plain.lx.png"), quitting ? 3u : 2u) << "Replace writes it";
                EXPECT_EQ(app.window_requests.close, quitting) << "and goes on";
                if (!quitting) {
                    EXPECT_EQ(app.documents.size(), first) << "both tabs closed";
                }
            } else {
                answer_disk_change_cancel(app);
                EXPECT_EQ(bytes_of("plain.lx.png"), first_save) << "Cancel writes nothing more";
                EXPECT_FALSE(app.window_requests.close) << "and stops the quit";
                EXPECT_FALSE(app.save_all_pending);
                EXPECT_TRUE(app.tab_close_queue.empty());
                ASSERT_LT(asked, app.documents.size());
                EXPECT_TRUE(tab_document(app, asked).dirty);
                EXPECT_EQ(app.documents.size(), quitting ? second + 1 : second) << "the asked tab stays open";
            }
        }
    }
}

// Two restored tabs of one file saved again since: the start names it once.
TEST_F(DiskChanges, TwoKeptTabsOfOneChangedFileAreNamedOnce) {
    crash_with_edited_tabs(2);
    write("plain.lx.png", 4);
    EditorApp next = create_editor_state(*parse_launch_options({}), services_);
    EXPECT_EQ(next.status, "Restored previous session; plain.lx.png changed on disk since this copy was kept");
}

// The workspace keeps what each document's file was: a copy kept by a
// "--new" start (or restored after a crash) and saved after the file was
// saved again asks, and the start says which file changed.
TEST_F(DiskChanges, AKeptCopyRemembersWhatItsFileWas) {
    crash_with_edited_tabs(1);
    {
        EditorApp fresh = create_editor_state(*parse_launch_options({"--new"}), services_);
        ASSERT_EQ(fresh.kept_documents.size(), 1u);
        ASSERT_TRUE(open_document_path(fresh, path("plain.lx.png")).ok());
        add_object(fresh);
        add_object(fresh);
        ASSERT_EQ(ctrl_s(fresh), FileActionResult::Saved);
        autosave_workspace(fresh);
    }
    const std::vector<std::uint8_t> newer = bytes_of("plain.lx.png");
    EditorApp next = create_editor_state(*parse_launch_options({}), services_);
    EXPECT_EQ(next.status, "Restored previous session; plain.lx.png changed on disk since this copy was kept");
    std::size_t kept = next.documents.size();
    for (std::size_t i = 0; i < next.documents.size(); ++i) {
        if (tab_document(next, i).dirty) kept = i;
    }
    ASSERT_LT(kept, next.documents.size());
    switch_document(next, kept);
    EXPECT_EQ(object_count(next.doc), 2u);
    EXPECT_EQ(ctrl_s(next), FileActionResult::ChangeOnDiskAsked);
    answer_disk_change_cancel(next);
    EXPECT_EQ(bytes_of("plain.lx.png"), newer);
    EXPECT_EQ(objects_in("plain.lx.png"), 3u);
}

// What a file was reads back from the workspace's text as it was written,
// a time before the epoch too.
TEST(FileStampText, ReadsBackAsWritten) {
    WorkspaceSnapshot snapshot;
    for (std::int64_t modified : {std::int64_t{1'766'000'000'123'456'789}, std::int64_t{-5'000'000'001}}) {
        Document doc = new_default_document(10, 10);
        doc.file_path = "/art/plain.lx.png";
        doc.file_stamp = FileStamp{2049, 1u << 31, 5120, modified};
        snapshot.documents.push_back(std::move(doc));
    }
    snapshot.documents.push_back(new_default_document(10, 10));
    Result<std::string> text = serialize_workspace_snapshot(snapshot);
    ASSERT_TRUE(text.ok());
    Result<WorkspaceSnapshot> read = deserialize_workspace_snapshot(*text);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->documents, snapshot.documents);

    // Without any, the text is as an older editor wrote it.
    snapshot.documents.resize(2);
    for (Document& doc : snapshot.documents) doc.file_stamp.reset();
    Result<std::string> plain = serialize_workspace_snapshot(snapshot);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain->find("document_file_stamps"), std::string::npos);
}

}  // namespace
}  // namespace tavorline
