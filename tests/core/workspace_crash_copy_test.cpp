// The crash copy follows what the user did: after a save, Save As, open,
// close, tab switch or rename the workspace holds what the window shows;
// "Discard & Quit" keeps nothing it threw away; "--new" keeps the unsaved
// documents for the next start; one window at a time owns the workspace.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "app/files/document_tabs.h"
#include "app/files/unsaved_prompts.h"
#include "app/shell/frame_hooks.h"
#include "app/shell/launch.h"
#include "app/workspace/workspace_hooks.h"
#include "doc/document.h"
#include "formats/file_service.h"
#include "platform/file_lock.h"

#include "../support/states.h"
#include "files_fixture.h"
#include "json_document_fixture.h"
#include "workspace_files_fixture.h"

namespace tavorline {
namespace {

const WorkspaceSaver kSaver{workspace_signature, workspace_documents_change, autosave_workspace};

// The snapshot in the workspace file.
WorkspaceSnapshot saved_snapshot(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Result<WorkspaceSnapshot> read = deserialize_workspace_snapshot(text.str());
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error());
    return read.ok() ? std::move(*read) : WorkspaceSnapshot{};
}

std::size_t object_count(const Document& doc) { return doc.pages[0].layers[0].objects.size(); }

void add_object(EditorApp& app) {
    app.doc.pages[0].layers[0].objects.push_back(red_box());
    app.doc.dirty = true;
}

// A modified document holding one grey picture of side × side pixels.
Document picture(const char* name, float side) {
    Bitmap bitmap;
    bitmap.size = bitmap.pixel_size = {side, side};
    bitmap.pixels.write().assign(static_cast<std::size_t>(side * side * 4), 200);
    Document doc = new_default_document(100, 100);
    doc.name = name;
    doc.dirty = true;
    doc.pages[0].layers[0].objects.push_back(fixture_object(bitmap, "Photo"));
    return doc;
}

// Opens the document in a tab of its own and makes it the active one.
void show(EditorApp& app, Document doc) {
    app.documents.push_back(std::move(doc));
    load_tab(app, app.documents.size() - 1);
    app.active_document = app.documents.size() - 1;
}

class CrashCopy : public WorkspaceFiles {
protected:
    void SetUp() override {
        WorkspaceFiles::SetUp();
        write("plain.lx.png", 1);
        write("template.lx.png", 1);
        write("other.lx.png", 2);
    }

    std::string path(const char* name) const { return files_.file(name); }

    void write(const char* name, std::size_t objects) {
        Document doc = new_default_document(60, 40);
        for (std::size_t i = 0; i < objects; ++i) doc.pages[0].layers[0].objects.push_back(red_box());
        ASSERT_TRUE(write_document_file(doc, path(name)).ok());
    }

    // Frames until nothing is pending, at most a few seconds on: the save
    // the rule makes of what the step changed. Gives the seconds it took.
    double settle(EditorApp& app) {
        const double from = now_;
        for (int frame = 0; frame < 20; ++frame) {
            std::optional<double> delay = run_autosave_rule(app, now_, kSaver);
            if (!delay) break;
            now_ += *delay;
        }
        return now_ - from;
    }

    testing::ScratchFolder files_;
    double now_ = 100.0;
};

// Each step the user takes reaches the workspace within a quarter of a
// second, and a start from it shows the document as the window did.
TEST_F(CrashCopy, EachStepIsWrittenAtOnceAsTheWindowShowsIt) {
    EditorApp app = test_app_state();
    ASSERT_TRUE(open_document_path(app, path("plain.lx.png")).ok());
    settle(app);
    add_object(app);
    now_ += 3.0;
    settle(app);  // the auto-save of the edit
    ASSERT_TRUE(saved_snapshot(file()).documents.back().dirty);

    struct Step {
        const char* what;
        std::function<void(EditorApp&)> take;
        // What the workspace's active document shows after it.
        std::function<void(const WorkspaceSnapshot&)> check;
    };
    const Step steps[] = {
        {"an edit, then Ctrl+S at once",
         [&](EditorApp& app) {
             add_object(app);
             save_document(app);
         },
         [&](const WorkspaceSnapshot& saved) {
             const Document& doc = saved.documents[saved.active_doc];
             EXPECT_FALSE(doc.dirty);
             EXPECT_EQ(object_count(doc), 3u);
             EXPECT_EQ(doc.file_path, path("plain.lx.png"));
         }},
        {"Save As",
         [&](EditorApp& app) {
             add_object(app);
             ASSERT_TRUE(save_document_to_path(app, path("mywork.lx.png")).ok());
         },
         [&](const WorkspaceSnapshot& saved) {
             const Document& doc = saved.documents[saved.active_doc];
             EXPECT_FALSE(doc.dirty);
             EXPECT_EQ(doc.file_path, path("mywork.lx.png")) << "tied to the file saved to, not the first";
         }},
        {"an open", [&](EditorApp& app) { ASSERT_TRUE(open_document_path(app, path("other.lx.png")).ok()); },
         [&](const WorkspaceSnapshot& saved) {
             ASSERT_EQ(saved.documents.size(), 3u);
             EXPECT_EQ(saved.documents[saved.active_doc].file_path, path("other.lx.png"));
         }},
        {"a tab switch", [&](EditorApp& app) { switch_document(app, 1); },
         [&](const WorkspaceSnapshot& saved) { EXPECT_EQ(saved.active_doc, 1u); }},
        {"a rename", [&](EditorApp& app) { app.doc.name = "Renamed"; },
         [&](const WorkspaceSnapshot& saved) { EXPECT_EQ(saved.documents[1].name, "Renamed"); }},
        {"a close", [&](EditorApp& app) { close_document_tab(app, 2); },
         [&](const WorkspaceSnapshot& saved) { EXPECT_EQ(saved.documents.size(), 2u); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        now_ += 0.1;  // soon after the last save
        step.take(app);
        EXPECT_LE(settle(app), kSessionSaveSpacing);
        step.check(saved_snapshot(file()));
        EXPECT_EQ(run_autosave_rule(app, now_ + 20.0, kSaver), std::nullopt) << "nothing more to write";
    }

    // The start after a crash shows the tabs as they were, and their files.
    EditorApp restarted = test_app_state();
    ASSERT_TRUE(restore_saved_workspace(restarted));
    ASSERT_EQ(restarted.documents.size(), 2u);
    EXPECT_EQ(restarted.documents[0].name, "Untitled-1.lx.png");
    EXPECT_EQ(restarted.doc.name, "Renamed");
    EXPECT_EQ(restarted.current_file_path, path("mywork.lx.png"));
    EXPECT_FALSE(restarted.doc.dirty);
    EXPECT_EQ(object_count(*read_document_file(path("plain.lx.png"))), 3u);
}

// A dirty document the workspace holds already asks for no frames: an idle
// window draws nothing, and nothing is written again.
TEST_F(CrashCopy, AWrittenDirtyDocumentIsNotWrittenAgain) {
    EditorApp app = test_app_state();
    add_object(app);
    settle(app);
    const fs::file_time_type written = fs::last_write_time(file());
    for (double later : {2.5, 10.0, 60.0}) EXPECT_EQ(run_autosave_rule(app, now_ + later, kSaver), std::nullopt);
    EXPECT_EQ(fs::last_write_time(file()), written);
    EXPECT_EQ(workspace_documents_change(app), DocumentsChange::None);
    app.doc.zoom = 2.0f;
    EXPECT_EQ(workspace_documents_change(app), DocumentsChange::Edited);
}

// A clean document dragged and put back turns modified and clean again
// with each gesture: its flag goes at the edits' pace, while a save, which
// leaves its file another, is written at once.
TEST_F(CrashCopy, AModifiedFlagThatFollowsEditsGoesAtTheEditsPace) {
    EditorApp app = test_app_state();
    ASSERT_TRUE(open_document_path(app, path("plain.lx.png")).ok());
    settle(app);
    int writes = 0;
    const WorkspaceSaver counting{workspace_signature, workspace_documents_change, [&](EditorApp& state) {
                                      ++writes;
                                      autosave_workspace(state);
                                  }};
    app.doc.dirty = true;
    EXPECT_EQ(workspace_documents_change(app), DocumentsChange::Edited);
    const double start = now_;
    for (; now_ < start + 15.0; now_ += 0.2) {
        app.doc.dirty = !app.doc.dirty;  // a drag, then its put-back
        (void)run_autosave_rule(app, now_, counting);
    }
    EXPECT_LE(writes, 7) << "at most one write in 2.5 s";

    app.doc.dirty = true;
    settle(app);
    save_document(app);
    EXPECT_EQ(workspace_documents_change(app), DocumentsChange::Session);
}

// "Discard & Quit", and "Don't Save" as a tab closes: the next start brings
// back the files' own state, or no tab, never the edits thrown away.
TEST_F(CrashCopy, DiscardedEditsDoNotComeBack) {
    EditorApp app = test_app_state();
    ASSERT_TRUE(open_document_path(app, path("plain.lx.png")).ok());
    ASSERT_TRUE(open_document_path(app, path("other.lx.png")).ok());
    add_object(app);
    switch_document(app, 1);
    add_object(app);
    settle(app);
    ASSERT_EQ(saved_snapshot(file()).documents.size(), 3u);

    // Don't Save on plain.lx.png's tab.
    now_ += 0.1;
    close_tab_prompt_dont_save(app, 1);
    settle(app);
    WorkspaceSnapshot saved = saved_snapshot(file());
    ASSERT_EQ(saved.documents.size(), 2u);
    EXPECT_EQ(saved.documents[1].file_path, path("other.lx.png"));

    // Discard & Quit: the shell's last save follows.
    quit_prompt_discard(app);
    run_save_hook(app, kSaver);
    saved = saved_snapshot(file());
    ASSERT_EQ(saved.documents.size(), 1u) << "only the tab without unsaved changes";
    EXPECT_EQ(saved.documents[0].name, "Untitled-1.lx.png");
    EXPECT_FALSE(saved.documents[0].dirty);

    EditorApp restarted = test_app_state();
    ASSERT_TRUE(restore_saved_workspace(restarted));
    EXPECT_EQ(restarted.documents.size(), 1u);
    EXPECT_FALSE(some_document_dirty(restarted));
}

// "--new" shows a new session but keeps the last one's unsaved documents,
// which the next start without it brings back; a second "--new" keeps them too.
TEST_F(CrashCopy, NewKeepsTheUnsavedDocumentsForTheNextStart) {
    {
        EditorApp crashed = test_app_state();
        ASSERT_TRUE(open_document_path(crashed, path("plain.lx.png")).ok());
        add_object(crashed);
        ASSERT_TRUE(open_document_path(crashed, path("other.lx.png")).ok());
        autosave_workspace(crashed);
    }
    StartServices services{nullptr, restore_saved_workspace, apply_workspace_preset, claim_workspace,
                           keep_last_session};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EditorApp fresh = create_editor_state(*parse_launch_options({"--new"}), services);
        EXPECT_EQ(fresh.documents.size(), 1u) << "nothing of the last session shown";
        EXPECT_EQ(fresh.status,
                  "New session; the last session's unsaved plain.lx.png is kept for the next start without --new");
        ASSERT_EQ(fresh.kept_documents.size(), 1u);
        if (run == 1) add_object(fresh);
        autosave_workspace(fresh);
        EXPECT_EQ(saved_snapshot(file()).documents.size(), 2u) << "this run's tab and the one kept";
    }
    EditorApp next = create_editor_state(*parse_launch_options({}), services);
    ASSERT_EQ(next.documents.size(), 2u) << "the second --new run's tab, and plain.lx.png kept by both";
    const Document& kept = next.documents[1];
    EXPECT_EQ(kept.file_path, path("plain.lx.png"));
    EXPECT_EQ(object_count(kept), 2u);
    EXPECT_TRUE(kept.dirty);
    EXPECT_TRUE(next.kept_documents.empty());
}

// One window owns the workspace: a second one on the same settings folder
// neither restores nor writes it, and says so.
TEST_F(CrashCopy, ASecondWindowLeavesTheWorkspaceToTheFirst) {
    StartServices services{nullptr, restore_saved_workspace, apply_workspace_preset, claim_workspace,
                           keep_last_session};
    auto first = std::make_unique<EditorApp>(create_editor_state(*parse_launch_options({}), services));
    add_object(*first);
    autosave_workspace(*first);
    ASSERT_TRUE(fs::exists(file()));

    for (const char* arguments : {"", "--new"}) {
        SCOPED_TRACE(arguments);
        std::vector<std::string> args;
        if (*arguments) args.push_back(arguments);
        EditorApp second = create_editor_state(*parse_launch_options(args), services);
        EXPECT_TRUE(second.workspace_elsewhere);
        EXPECT_EQ(second.status, kWorkspaceElsewhereStatus);
        EXPECT_FALSE(some_document_dirty(second)) << "the first window's documents are not restored";
        EXPECT_TRUE(second.kept_documents.empty());
        add_object(second);
        EXPECT_EQ(run_autosave_rule(second, 50.0, kSaver), std::nullopt);
        run_save_hook(second, kSaver);
        EXPECT_TRUE(saved_snapshot(file()).documents[0].dirty) << "the first window's copy stays";
    }

    first.reset();  // the first window ends: the workspace is free again
    EditorApp third = create_editor_state(*parse_launch_options({}), services);
    EXPECT_FALSE(third.workspace_elsewhere);
    EXPECT_EQ(third.status, kRestoredSessionStatus);
    EXPECT_EQ(object_count(third.doc), 1u);
}

// Whatever stands at the lock's name and cannot be locked is moved aside
// (a link as the link, its target untouched) and a new lock is taken, so a
// second window still finds the workspace owned.
TEST_F(CrashCopy, WhatStandsAtTheLockIsMovedAsideAndTheLockTaken) {
    StartServices services{nullptr, restore_saved_workspace, apply_workspace_preset, claim_workspace,
                           keep_last_session};
    const fs::path lock = folder() / "workspace.lock";
    const fs::path aside = folder() / "workspace.refused.lock";
    const fs::path target = root_ / "target.txt";
    struct Entry {
        const char* what;
        std::function<void()> make;
        std::function<bool(const fs::path&)> is_it;
    };
    const Entry entries[] = {
        {"a folder",
         [&] {
             fs::create_directories(lock);
             std::ofstream(lock / "inside") << "x";
         },
         [](const fs::path& at) { return fs::is_directory(fs::symlink_status(at)); }},
        {"a link", [&] { fs::create_symlink(target, lock); },
         [](const fs::path& at) { return fs::is_symlink(at); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
         [](const fs::path& at) { return fs::is_fifo(fs::symlink_status(at)); }},
        {"a file that cannot be opened",
         [&] {
             std::ofstream(lock) << "";
             fs::permissions(lock, fs::perms::none);
         },
         [](const fs::path& at) { return fs::is_regular_file(fs::symlink_status(at)); }},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.what);
        // Root opens any file whatever its permissions.
        if (std::string_view(entry.what) == "a file that cannot be opened" && ::geteuid() == 0) continue;
        std::error_code ignored;
        for (const fs::path& at : {lock, aside}) fs::remove_all(at, ignored);
        fs::create_directories(folder());
        std::ofstream(target) << "the link's target";
        entry.make();

        auto first = std::make_unique<EditorApp>(create_editor_state(*parse_launch_options({}), services));
        EXPECT_EQ(first->status, fmt::format("workspace.lock was {}, not the workspace's lock; it is kept as "
                                             "workspace.refused.lock",
                                             entry.what));
        EXPECT_TRUE(first->workspace_lock);
        EXPECT_TRUE(entry.is_it(aside)) << "kept as it was";
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock)));
        EXPECT_EQ(testing::read_bytes(target).size(), std::string("the link's target").size());

        EditorApp second = create_editor_state(*parse_launch_options({}), services);
        EXPECT_TRUE(second.workspace_elsewhere);
        EXPECT_EQ(second.status, kWorkspaceElsewhereStatus);
        fs::permissions(aside, fs::perms::owner_all, ignored);
    }
}

// The window that owns the workspace keeps it whatever happens to the lock
// file's name while it idles: a window started after is the second one,
// restores nothing and writes nothing, and the owner's next write makes the
// lock file again and goes on.
TEST_F(CrashCopy, TheOwnerKeepsTheWorkspaceWhateverHappensToTheLocksName) {
    StartServices services{nullptr, restore_saved_workspace, apply_workspace_preset, claim_workspace,
                           keep_last_session};
    const fs::path lock = folder() / "workspace.lock";
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"removed", [&] { fs::remove(lock); }},
        {"moved", [&] { fs::rename(lock, folder() / "moved.lock"); }},
        {"replaced by an empty file",
         [&] {
             fs::remove(lock);
             std::ofstream(lock) << "";
         }},
        {"replaced by a folder",
         [&] {
             fs::remove(lock);
             fs::create_directory(lock);
         }},
        {"replaced by a link", [&] {
             fs::remove(lock);
             fs::create_symlink(root_ / "elsewhere.lock", lock);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        std::error_code ignored;
        fs::remove_all(folder(), ignored);
        auto first = std::make_unique<EditorApp>(create_editor_state(*parse_launch_options({}), services));
        ASSERT_TRUE(first->workspace_lock);
        add_object(*first);
        autosave_workspace(*first);
        const std::string written = file_text();

        change.make();
        EditorApp second = create_editor_state(*parse_launch_options({}), services);
        EXPECT_TRUE(second.workspace_elsewhere);
        EXPECT_EQ(second.status, kWorkspaceElsewhereStatus);
        EXPECT_FALSE(some_document_dirty(second)) << "the first window's edits are not restored here";
        add_object(second);
        autosave_workspace(second);
        EXPECT_EQ(file_text(), written) << "nor written over";

        add_object(*first);
        autosave_workspace(*first);
        EXPECT_FALSE(first->workspace_elsewhere);
        EXPECT_NE(file_text(), written) << "the owner goes on writing";
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock))) << "its lock file made again";
        EXPECT_TRUE(create_editor_state(*parse_launch_options({}), services).workspace_elsewhere);

        first.reset();
        EXPECT_FALSE(create_editor_state(*parse_launch_options({}), services).workspace_elsewhere)
            << "free once the owner is gone";
    }
}

// A settings folder reached through a link is the folder the owner locked:
// it holds both locks across its writes, so that no claimant that keeps
// trying finds a moment between them to take the workspace.
TEST_F(CrashCopy, TheOwnerHoldsALinkedSettingsFolderAcrossItsWrites) {
    StartServices services{nullptr, restore_saved_workspace, apply_workspace_preset, claim_workspace,
                           keep_last_session};
    fs::create_directories(root_ / "settings");
    fs::create_symlink(root_ / "settings", folder());
    auto first = std::make_unique<EditorApp>(create_editor_state(*parse_launch_options({}), services));
    ASSERT_TRUE(first->workspace_lock);
    ASSERT_TRUE(first->workspace_folder_lock);
    EXPECT_TRUE(first->workspace_folder_lock->still_in_place());
    const FileLock* folder_lock = first->workspace_folder_lock.get();
    const FileLock* file_lock = first->workspace_lock.get();
    for (int write = 0; write < 3; ++write) {
        add_object(*first);
        autosave_workspace(*first);
        EXPECT_FALSE(first->workspace_elsewhere);
        EXPECT_EQ(first->workspace_folder_lock.get(), folder_lock) << "the folder's lock was let go at write " << write;
        EXPECT_EQ(first->workspace_lock.get(), file_lock) << "the lock file's lock was let go at write " << write;
    }
    EXPECT_EQ(object_count(saved_snapshot(root_ / "settings" / "workspace.json").documents[0]), 3u);
    EXPECT_TRUE(try_lock_folder(folder().string()).held_elsewhere);
    EXPECT_TRUE(create_editor_state(*parse_launch_options({}), services).workspace_elsewhere);

    // The link turned to another folder is a folder moved away: the owner
    // takes the one the name leads to now.
    fs::create_directories(root_ / "other");
    fs::remove(folder());
    fs::create_symlink(root_ / "other", folder());
    EXPECT_FALSE(first->workspace_folder_lock->still_in_place());
    add_object(*first);
    autosave_workspace(*first);
    EXPECT_FALSE(first->workspace_elsewhere);
    EXPECT_TRUE(fs::exists(root_ / "other" / "workspace.json"));
}

// A read-only settings folder is still held by its own lock, though no lock
// file can be made there: a second window is refused. Where neither can be
// had, the workspace is this window's, and the line says that nothing guards
// it, also after an auto-save failed.
TEST_F(CrashCopy, NoLockToBeHadIsSaid) {
    if (::geteuid() == 0) GTEST_SKIP() << "root makes files in any folder";
    StartServices services{nullptr, restore_saved_workspace, apply_workspace_preset, claim_workspace,
                           keep_last_session};
    fs::create_directories(folder());
    fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        EditorApp app = create_editor_state(*parse_launch_options({}), services);
        EXPECT_FALSE(app.workspace_elsewhere);
        EXPECT_TRUE(app.workspace_folder_lock);
        EXPECT_EQ(app.status.find("not guarded"), std::string::npos) << app.status;
        EXPECT_TRUE(create_editor_state(*parse_launch_options({}), services).workspace_elsewhere);
    }

    fs::permissions(folder(), fs::perms::owner_exec);
    EditorApp app = create_editor_state(*parse_launch_options({}), services);
    EXPECT_FALSE(app.workspace_elsewhere);
    EXPECT_EQ(app.status,
              "This window's crash copy is not guarded against a second window (no lock: Permission denied)");
    add_object(app);
    autosave_workspace(app);
    EXPECT_EQ(app.status,
              "Auto-save failed: Could not write workspace snapshot: Permission denied; not guarded against a second "
              "window (no lock: Permission denied)");
}

// Over the limit, documents their file holds go before modified ones, even
// smaller ones; of those, the largest first.
TEST_F(CrashCopy, DocumentsOnDiskAreLeftOutBeforeModifiedOnes) {
    auto photo = [](float side) {
        Bitmap bitmap;
        bitmap.size = bitmap.pixel_size = {side, side};
        bitmap.pixels.write().assign(static_cast<std::size_t>(side * side * 4), 200);  // "200," a channel
        return fixture_object(bitmap, "Photo");
    };
    EditorApp app = test_app_state();
    app.documents.clear();
    struct Tab {
        const char* name;
        float side;
        bool dirty;
    };
    // About 2.4, 1.2, 0.8 and 0.4 MB of text: one must go.
    for (const Tab& tab : {Tab{"edited", 387, true}, Tab{"clean-large", 274, false}, Tab{"clean-small", 224, false},
                           Tab{"edited-small", 158, true}}) {
        Document doc = new_default_document(100, 100);
        doc.name = tab.name;
        doc.dirty = tab.dirty;
        if (!tab.dirty) doc.file_path = "/art/" + std::string(tab.name) + ".lx.png";
        doc.pages[0].layers[0].objects.push_back(photo(tab.side));
        app.documents.push_back(std::move(doc));
    }
    load_tab(app, 0);
    app.status = "Moved 1 object";
    autosave_workspace(app);
    WorkspaceSnapshot saved = saved_snapshot(file());
    std::vector<std::string> kept;
    for (const Document& doc : saved.documents) kept.push_back(doc.name);
    EXPECT_EQ(kept, (std::vector<std::string>{"edited", "clean-small", "edited-small"}));
    ASSERT_EQ(saved.left_out_documents.size(), 1u);
    EXPECT_EQ(saved.left_out_documents[0].name, "clean-large");
    EXPECT_EQ(app.status, "Moved 1 object") << "what its file holds needs no warning";
}

// A document kept from an earlier session and left out for size is named
// as what it is, and the names of those left out outlive "--new" starts
// until a start without it tells of every one.
TEST_F(CrashCopy, KeptDocumentsLeftOutForSizeAreNamedTruly) {
    StartServices services{nullptr, restore_saved_workspace, apply_workspace_preset, claim_workspace,
                           keep_last_session};
    {
        EditorApp crashed = test_app_state();
        show(crashed, picture("poster", 400));  // about 2.6 MB of text
        autosave_workspace(crashed);
    }
    {
        EditorApp fresh = create_editor_state(*parse_launch_options({"--new"}), services);
        ASSERT_EQ(fresh.kept_documents.size(), 1u);
        show(fresh, picture("banner", 380));  // about 2.3 MB: the kept poster is the larger
        autosave_workspace(fresh);
        EXPECT_EQ(fresh.status, "Auto-save left out poster, an unsaved document kept from an earlier session, too "
                                "large for the crash copy");
        ASSERT_EQ(saved_snapshot(file()).left_out_documents.size(), 1u);
    }
    {
        EditorApp again = create_editor_state(*parse_launch_options({"--new"}), services);
        autosave_workspace(again);
        const WorkspaceSnapshot saved = saved_snapshot(file());
        ASSERT_EQ(saved.left_out_documents.size(), 1u) << "still named";
        EXPECT_EQ(saved.left_out_documents[0].name, "poster");
    }
    EditorApp next = create_editor_state(*parse_launch_options({}), services);
    EXPECT_EQ(next.status, "Restored previous session; not restored: poster (too large for the workspace)");
}

// A file's document left out, opened again in a "--new" start and left out
// once more is named once, in the workspace and at the next start.
TEST_F(CrashCopy, ADocumentLeftOutTwiceIsNamedOnce) {
    auto photo = [] {
        Document doc = picture("P1", 560);  // about 5 MB of text: over the limit alone
        doc.file_path = "/art/P1.png";
        return doc;
    };
    StartServices services{nullptr, restore_saved_workspace, apply_workspace_preset, claim_workspace,
                           keep_last_session};
    {
        EditorApp crashed = test_app_state();
        show(crashed, photo());
        autosave_workspace(crashed);
    }
    {
        EditorApp fresh = create_editor_state(*parse_launch_options({"--new"}), services);
        show(fresh, photo());
        autosave_workspace(fresh);
        ASSERT_EQ(saved_snapshot(file()).left_out_documents.size(), 1u);
    }
    EditorApp next = create_editor_state(*parse_launch_options({}), services);
    EXPECT_EQ(next.status, "Restored previous session; not restored: P1.png (too large for the workspace)");
}

// A kept path names the file itself, whatever folder the program started
// in: "." and ".." resolved, the folder's links followed, the file's own
// name kept (a link as the file is not followed).
TEST(KeptFilePath, NamesTheFileItselfAndNotTheWayToIt) {
    testing::ScratchFolder root;
    const fs::path real = fs::canonical(root.path);
    fs::create_directories(real / "sub");
    fs::create_directories(real / "x");
    fs::create_directory_symlink(real / "x", real / "linked");
    fs::create_symlink("doc.lx.png", real / "x" / "alias.lx.png");
    EditorApp app = test_app_state();
    app.start_folder = (real / "sub").string();
    const std::string file = (real / "x" / "doc.lx.png").string();
    struct Case {
        const char* given;
        std::string kept;
    };
    const Case cases[] = {
        {"../x/doc.lx.png", file},
        {"./../x/./doc.lx.png", file},
        {"../linked/doc.lx.png", file},
        {"../linked/alias.lx.png", (real / "x" / "alias.lx.png").string()},
        {"../x/caf\xe9.lx.png", (real / "x" / "caf\xe9.lx.png").string()},
        {"../gone/doc.lx.png", (real / "sub" / ".." / "gone" / "doc.lx.png").string()},
    };
    for (const Case& c : cases) EXPECT_EQ(kept_file_path(app, c.given), c.kept) << c.given;
}

}  // namespace
}  // namespace tavorline
