/*
 * Tests how the editor opens, saves, exports, imports, closes and switches documents, run against
 * an `EditorApp` with real files in a scratch folder and no window. The state under test is shared
 * between `app.doc`, the working copy of the active tab, and `app.documents`, the stored tabs;
 * `store_back` and `switch_document` move data between them, so a test must know which of the two
 * it sets or reads. Most checks look at what a user would notice: the returned result,
 * `app.status`, the recent list, the dirty flags and the bytes on disk. The helpers at the top
 * build the starting state, sample objects and saved files, and one substitute file service fakes
 * a partial read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/files/document_files.h"
#include "app/files/document_tabs.h"
#include "app/files/dropped_files.h"
#include "app/files/tab_strip.h"
#include "app/shell/launch.h"
#include "app/workspace/presets.h"
#include "base/path_name.h"
#include "doc/document.h"
#include "doc/document_json.h"
#include "files_fixture.h"
#include "formats/file_service.h"
#include "formats/image_decode.h"
#include "formats/image_encode.h"
#include "formats/layered_png.h"
#include "platform/theme_probe.h"
#include "../support/compressed_chunks.h"
#include "../support/damaged_jpegs.h"
#include "../support/states.h"
#include "app/edit/object_ops.h"

using namespace tavorline;
using namespace tavorline::testing;
namespace fs = std::filesystem;

namespace {

// The status is emptied so that a later check on `app.status` sees only what the test's own
// actions wrote.
EditorApp fresh_app() {
    EditorApp app = test_app_state();
    app.status.clear();
    return app;
}

// A filled rectangle without a stroke, 10 by 10 with its top left at (x, 0): `box(20, "I1")` runs
// from (20, 0) to (30, 10). The name is what the tests use to tell objects apart after they have
// moved between layers or files.
Obj box(float x, const std::string& name) {
    Obj object = new_object(Rect{{x, 0}, {x + 10, 10}, 0.0f, true}, opaque(10, 20, 30), std::nullopt);
    object.name = name;
    return object;
}

// A saved layered document holding the given objects on its first layer.
std::string saved_document(const ScratchFolder& folder, const std::string& name, std::vector<Obj> objects,
                           std::vector<Obj> web_objects = {}) {
    Document doc = new_default_document(100, 80);
    doc.name = name;
    // Layer 0 is the ordinary layer and layer 1 the web layer; a new default document has both, so
    // they can be filled by index.
    doc.pages[0].layers[0].objects = std::move(objects);
    doc.pages[0].layers[1].objects = std::move(web_objects);
    // A page's current state holds its own copy of the layers. Objects put straight into `layers`
    // bypass the editing calls, so the copy has to be brought level before the document is
    // written.
    sync_current_state(doc.pages[0]);
    std::string path = folder.file(name);
    // EXPECT rather than ASSERT, because an ASSERT returns without a value and so compiles only in
    // a function returning void. A failed write is reported here and the path is still returned.
    EXPECT_TRUE(write_document_file(doc, path).ok());
    return path;
}

// Reduces a layer to its names in stacking order, so a failed comparison prints a readable list
// instead of whole objects.
std::vector<std::string> names_of(const ObjectList& objects) {
    std::vector<std::string> names;
    for (const Obj& object : objects) names.push_back(object.name);
    return names;
}

// Answers every open with a fixed document read only in part, as an SVG is.
class PartialReadService final : public FormatFileService {
public:
    std::string_view diagnostic_name() const override { return "PartialReadService"; }
    // The path is ignored: whatever the file holds, the answer is an empty 50 by 50 document. A
    // test can therefore write arbitrary bytes and later check that they were left alone.
    Result<Document> open(const std::string&) const override { return new_default_document(50, 50); }
    // The `PartialImport` fidelity is what makes the editor treat the file as partly read; the
    // list of details stays empty.
    Result<OpenedFile> open_reporting(const std::string& path) const override {
        return OpenedFile{open(path).value(), OpenFidelity::PartialImport, {}};
    }
    // Writing goes to the real service, so a save that should have been held back would really
    // change the file on disk and be caught.
    Result<void> save(const Document& doc, const std::string& path) const override {
        return default_file_service()->save(doc, path);
    }
    Result<void> write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) const override {
        return default_file_service()->write_bytes(path, bytes);
    }
};

}  // namespace

// The same path is opened twice on purpose. Each open adds a tab, giving 1 + 2 = 3, while the
// recent list and the jump list hold the path once.
TEST(DocumentFiles, OpenAddsATabAndOneRecentEntry) {
    ScratchFolder folder;
    std::string path = saved_document(folder, "poster.lx.png", {box(0, "A")});
    EditorApp app = fresh_app();
    app.doc.dirty = true;  // the working copy must be stored back first
    // History and selection are given to the first document so that the checks below can show the
    // opened one starts with neither.
    push_history(app, "Earlier");
    app.selection = {4};

    ASSERT_TRUE(open_document_path(app, path).ok());
    ASSERT_TRUE(open_document_path(app, path).ok());
    EXPECT_EQ(app.documents.size(), 3u);
    // The dirty flag was set only on `app.doc`; finding it in the stored tab 0 proves the working
    // copy was put back before it was replaced.
    EXPECT_TRUE(app.documents[0].dirty);
    EXPECT_EQ(app.active_document, 2u);
    // Most recently used first: the second open is tab 2, the first open is tab 1, and the
    // starting tab 0 comes last.
    EXPECT_EQ(app.tab_history, (std::vector<std::size_t>{2, 1, 0}));
    EXPECT_EQ(app.doc.file_path, path);
    EXPECT_EQ(app.current_file_path, path);
    EXPECT_EQ(app.doc.name, "poster.lx.png");
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_TRUE(app.selection.empty());
    EXPECT_TRUE(app.view_reset_requested);
    EXPECT_EQ(app.recent_documents, (std::vector<std::string>{path}));
    EXPECT_EQ(app.status, "Opened " + path);
    ASSERT_EQ(app.jump_list.recent.size(), 1u);
    EXPECT_EQ(app.jump_list.recent[0].title, "poster.lx.png");

    // A failed open reports its error both in the result and, with a prefix, in the status, and
    // adds no tab.
    auto missing = open_document_path(app, folder.file("missing.lx.png"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "Could not read the file: No such file or directory");
    EXPECT_EQ(app.status, "Could not open: " + missing.error());
    EXPECT_EQ(app.documents.size(), 3u);
}

TEST(DocumentFiles, KeptPathsAreAbsoluteWithTheirBytes) {
    struct Case {
        const char* folder;
        const char* path;
        const char* kept;
    };
    // Empty and "." components are dropped and a doubled "/" collapses, but ".." is kept as
    // written. The single byte `\xe9` is not valid UTF-8 on its own, so that row shows that names
    // pass through as bytes and are not converted.
    const Case cases[] = {
        {"/work/art", "a.lx.png", "/work/art/a.lx.png"},
        {"/work/art", "./sub//./caf\xe9.lx.png", "/work/art/sub/caf\xe9.lx.png"},
        {"/work/art/", "b.png", "/work/art/b.png"},
        {"/", "c.png", "/c.png"},
        {"/work/art", "../d.png", "/work/art/../d.png"},  // a link before ".." decides where it leads
        {"/work/art", "/else/./e.png", "/else/./e.png"},  // already absolute: as it is
        {"", "f.png", "f.png"},                          // no known folder
    };
    for (const Case& c : cases) EXPECT_EQ(absolute_path_in(c.folder, c.path), c.kept) << c.path;
}

// Whichever way a relative name comes in (the command line, Open, Save As,
// a dropped file), the editor keeps the file by its absolute path: in the
// tab, the recent list and the jump list.
TEST(DocumentFiles, RelativeNamesAreKeptAbsoluteWhereverTheyComeIn) {
    ScratchFolder folder;
    saved_document(folder, "a.lx.png", {box(0, "A")});
    saved_document(folder, "dropped.lx.png", {box(0, "D")});
    // The current directory belongs to the whole process, so it is remembered here and put back
    // after each use; otherwise later tests in the same binary would run in the scratch folder.
    const fs::path before = fs::current_path();
    fs::current_path(folder.path);
    StartServices services{.open_document = open_document_path,
                           .restore_workspace = nullptr,
                           .apply_workspace_preset = apply_workspace_preset,
                           .claim_workspace = nullptr,
                           .keep_last_session = nullptr};
    EditorApp app = create_editor_state(*parse_launch_options({"--new", "a.lx.png"}), services);
    fs::current_path(before);  // the folder the program started in counts, not a later one
    EXPECT_EQ(app.start_folder, folder.path.string());
    EXPECT_EQ(app.current_file_path, folder.file("a.lx.png"));
    EXPECT_EQ(app.documents.back().file_path, folder.file("a.lx.png"));

    fs::current_path(folder.path);
    EXPECT_EQ(run_file_action(app, SaveAsFileAction{"./b.lx.png"}).result, FileActionResult::Saved);
    EXPECT_EQ(app.current_file_path, folder.file("b.lx.png"));
    EXPECT_EQ(app.documents[app.active_document].file_path, folder.file("b.lx.png"));
    handle_dropped_items(app, std::vector<DroppedItem>{{"dropped.lx.png", std::nullopt}}, false);
    EXPECT_EQ(app.current_file_path, folder.file("dropped.lx.png"));
    fs::current_path(before);

    // The recent list grows at the end: the file from the command line, then the Save As name,
    // then the dropped file. Each appears in its absolute form although all three were given as
    // relative names.
    EXPECT_EQ(app.recent_documents, (std::vector<std::string>{folder.file("a.lx.png"), folder.file("b.lx.png"),
                                                              folder.file("dropped.lx.png")}));
    ASSERT_EQ(app.jump_list.recent.size(), 3u);
    // The jump list passes the path as a command line argument, hence the quotes around it.
    EXPECT_EQ(app.jump_list.recent[1].arguments, "\"" + folder.file("b.lx.png") + "\"");
}

// Only "/" separates: a "\" is part of a name, so "d\x.lx.png" is one
// file in the folder and "d/x.lx.png" another in "d".
TEST(DocumentFiles, RecentListComparesPathsByComponent) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Repeated slashes, "." and a trailing slash make no difference, but a missing leading slash
    // does, since that path is relative. In these literals `\\` is one backslash character, so
    // `"/d\\x.lx.png"` names a single file directly under the root.
    const Case cases[] = {
        {"/home//me/a.png", "/home/me/a.png", true},
        {"/home/./me/a.png/", "/home/me/a.png", true},
        {"/d\\x.lx.png", "//d\\x.lx.png", true},
        {"home/a.png", "/home/a.png", false},
        {"C:\\X\\A.lx.png", "C:\\x\\a.lx.png", false},  // letter case counts
        {"C:/x/a.lx.png", "C:\\x\\a.lx.png", false},
        {"/tmp/d\\x.lx.png", "/tmp/d/x.lx.png", false},
        {"\\home\\a.png", "/home/a.png", false},
        {"/tmp/d\\", "/tmp/d", false},
    };
    // Each pair is compared both ways round, since the answer must not depend on which path is
    // given first.
    for (const Case& c : cases) {
        EXPECT_EQ(same_document_path(c.a, c.b), c.same) << c.a << " and " << c.b;
        EXPECT_EQ(same_document_path(c.b, c.a), c.same) << c.b << " and " << c.a;
    }

    EditorApp app = fresh_app();
    EXPECT_TRUE(add_recent_document(app, "d/x.lx.png"));
    // The emptied task list serves as a probe. Adding a path already listed returns false and
    // leaves it empty, so nothing was rebuilt; adding a new path rebuilds the jump list and its 2
    // tasks return.
    app.jump_list.tasks.clear();  // a rebuild would bring the tasks back
    EXPECT_FALSE(add_recent_document(app, "d//x.lx.png"));
    EXPECT_TRUE(app.jump_list.tasks.empty());
    EXPECT_TRUE(add_recent_document(app, "d\\x.lx.png"));
    EXPECT_EQ(app.jump_list.tasks.size(), 2u);
    EXPECT_EQ(app.recent_documents.size(), 2u);
}

TEST(DocumentFiles, SaveRecordsPathNameAndCleanState) {
    ScratchFolder folder;
    EditorApp app = fresh_app();
    app.doc.dirty = true;
    std::string status_before = app.status = "unchanged";

    // Without a path, saving only opens the browser in Save mode. Nothing has been written yet, so
    // the document stays dirty and the status is untouched.
    save_document(app);  // no path yet: the browser asks
    EXPECT_TRUE(app.file_browser_visible);
    EXPECT_EQ(app.browser_mode, BrowserMode::Save);
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_EQ(app.status, status_before);

    std::string path = folder.file("poster.lx.png");
    ASSERT_TRUE(save_document_to_path(app, path).ok());
    // The document takes its name from the last component of the path it was saved under.
    EXPECT_EQ(app.doc.name, "poster.lx.png");
    EXPECT_FALSE(app.doc.dirty);
    EXPECT_FALSE(app.documents[0].dirty);
    EXPECT_EQ(app.documents[0].file_path, path);
    EXPECT_EQ(app.current_file_path, path);
    EXPECT_EQ(app.status, "Saved " + path);
    EXPECT_EQ(app.recent_documents, (std::vector<std::string>{path}));

    // A failing save keeps the document dirty and says why.
    app.doc.dirty = true;
    // The folder `gone` is never created, so the write itself fails. Setting the path directly
    // keeps `save_document` from asking in the browser, as it did above.
    app.current_file_path = folder.file("gone/poster.lx.png");
    save_document(app);
    EXPECT_EQ(app.status, "Save failed: Could not write the file: No such file or directory");
    EXPECT_TRUE(app.doc.dirty);
    // A failed save adds nothing to the recent list; the one entry is from the save that worked.
    EXPECT_EQ(app.recent_documents.size(), 1u);
}

TEST(DocumentFiles, SaveAllAsksForEachUntitledTabThenWritesTheRest) {
    ScratchFolder folder;
    EditorApp app = fresh_app();
    std::string titled = saved_document(folder, "titled.lx.png", {box(0, "T")});
    ASSERT_TRUE(open_document_path(app, titled).ok());
    app.doc.dirty = true;
    // Tab 0 is not the active one, so its stored copy is marked directly. `store_back` then copies
    // the working copy into tab 1 only, which leaves both tabs dirty.
    app.documents[0].dirty = true;  // the first, untitled tab
    store_back(app);

    auto first = save_all_documents(app);
    ASSERT_TRUE(first.ok());
    // True means the run stopped to ask for a name. It has switched to tab 0, the untitled one,
    // because the browser's Save As acts on the active document.
    EXPECT_TRUE(first.value());
    EXPECT_EQ(app.active_document, 0u);
    EXPECT_TRUE(app.save_all_pending);
    EXPECT_TRUE(app.file_browser_visible);

    // The browser's confirm saves under the chosen name and continues.
    EXPECT_EQ(run_file_action(app, SaveAsFileAction{folder.file("first.lx.png")}).result, FileActionResult::Saved);
    // The test plays the browser's part here: after the confirmed save it clears the pending flag
    // and starts the run again. The second run finds a path for every dirty tab, so it returns
    // false, with nothing left to ask.
    app.save_all_pending = false;
    auto rest = save_all_documents(app);
    ASSERT_TRUE(rest.ok()) << rest.error();
    EXPECT_FALSE(rest.value());
    for (const Document& tab : app.documents) EXPECT_FALSE(tab.dirty);
    EXPECT_FALSE(app.doc.dirty);
    EXPECT_TRUE(fs::exists(folder.file("first.lx.png")));

    // A failing tab stops the run and leaves the working copy dirty.
    app.doc.dirty = true;
    // Save All goes by the path kept in the document, so this is the field to change here, whereas
    // the single save above was steered through `current_file_path`.
    app.doc.file_path = folder.file("gone/first.lx.png");
    auto failed = save_all_documents(app);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "Could not write the file: No such file or directory");
    EXPECT_TRUE(app.doc.dirty);
}

TEST(DocumentFiles, ClosingTabsMovesTheActiveTab) {
    struct Case {
        std::size_t active, closed, expected_active;
        std::vector<std::size_t> floating, expected_floating;
    };
    // Three tabs, T0 to T2, are open in each case. In the third, tab 0 closes while 2 is active:
    // the active index drops to 1, floating entry 0 disappears with its tab, and floating entry 2
    // becomes 1. In the last, only the entry for the closed tab 2 goes, because indices before it
    // do not shift.
    const Case cases[] = {
        {1, 1, 1, {}, {}},          // the tab that followed takes its place
        {2, 2, 1, {}, {}},          // the last tab: the new last one
        {2, 0, 1, {0, 2}, {1}},     // a tab before the active one
        {0, 2, 0, {1, 2}, {1}},     // a tab after it
    };
    for (const Case& c : cases) {
        EditorApp app = fresh_app();
        // The name is set on the working copy and stored back, so that tab 0 can be recognised by
        // name in `app.documents` as well.
        app.doc.name = "T0";
        store_back(app);
        for (const char* name : {"T1", "T2"}) {
            Document doc = new_default_document(10, 10);
            doc.name = name;
            app.documents.push_back(doc);
        }
        // Switching has to come before `push_history`: the undo stack belongs to the active
        // document, and a step pushed earlier would be parked with the tab being left.
        switch_document(app, c.active);
        app.floating_docs = c.floating;
        push_history(app, "Edit");
        close_document_tab(app, c.closed);
        EXPECT_EQ(app.documents.size(), 2u);
        EXPECT_EQ(app.active_document, c.expected_active);
        EXPECT_EQ(app.floating_docs, c.expected_floating);
        EXPECT_EQ(app.tab_history.front(), c.expected_active);
        // Indices alone could match by accident; comparing names shows that the working copy was
        // loaded from the tab that is now active.
        EXPECT_EQ(app.doc.name, app.documents[c.expected_active].name);
        // The closed document's history goes with it; closing another tab
        // leaves the active one's alone.
        EXPECT_EQ(app.undo_stack.empty(), c.closed == c.active) << c.closed << " closed, " << c.active << " active";
    }

    EditorApp app = fresh_app();
    // Closing the only tab leaves no empty list: a new untitled document, 1920 wide and without a
    // path, takes its place, so Save has to ask for a name again.
    close_document_tab(app, 0);
    EXPECT_EQ(app.status, "Document closed");
    EXPECT_EQ(app.documents.size(), 1u);
    EXPECT_EQ(app.doc.name, "Untitled-1.lx.png");
    EXPECT_EQ(app.doc.pages[0].width, 1920.0f);
    EXPECT_FALSE(app.current_file_path);
    EXPECT_EQ(run_file_action(app, SaveFileAction{}).result, FileActionResult::BrowserOpened);
}

TEST(DocumentFiles, EachOpenDocumentKeepsItsHistoryAndSelectionAcrossSwitches) {
    EditorApp app = fresh_app();
    Document other = new_default_document(10, 10);
    other.name = "poster.lx.png";
    app.documents.push_back(other);
    // The history step is pushed before the object is added, so undoing it returns to the state
    // without the object. `add_object` gives the new object's index, which becomes the selection.
    auto edit = [&app](const char* name) {
        push_history(app, name);
        app.selection = {add_object(app, box(0, name))};
        app.primary_selection = app.selection.front();
    };
    auto objects = [&app] { return app.doc.pages[0].layers[app.active_layer].objects.size(); };
    edit("A1");
    edit("A2");
    // From here document 0 has one step to undo (A1), one to redo (A2) and one object. This is the
    // state that must come back after the switches below.
    undo(app);  // A2 waits to be redone
    app.selection = {0};
    switch_document(app, 1);
    EXPECT_EQ(app.status, "Switched to poster.lx.png");
    EXPECT_EQ(app.tab_history, (std::vector<std::size_t>{1, 0}));
    EXPECT_TRUE(app.undo_stack.empty()) << "the other document has none of the first's steps";
    EXPECT_TRUE(app.redo_stack.empty());
    EXPECT_TRUE(app.selection.empty());
    edit("B1");

    switch_document(app, 0);
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack[0].label, "A1");
    ASSERT_EQ(app.redo_stack.size(), 1u);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0}));
    switch_document(app, 0);
    EXPECT_EQ(app.undo_stack.size(), 1u) << "making the active tab active again keeps its history";
    // Redoing A2 brings the count from 1 to 2, and two undos take it to 0. That also leaves both
    // steps on the redo stack, which the check for 2 near the end relies on.
    redo(app);
    EXPECT_EQ(objects(), 2u);
    undo(app);
    undo(app);
    EXPECT_EQ(objects(), 0u) << "the steps undo this document, not the other";

    // A new tab and an opened file leave the document's state parked too.
    add_document_tab(app);
    ScratchFolder folder;
    ASSERT_TRUE(open_document_path(app, saved_document(folder, "opened.lx.png", {})).ok());
    switch_document(app, 1);
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack[0].label, "B1");
    // The stored tab 0 has no objects either, so the undone state was what got put back, not an
    // earlier copy.
    EXPECT_EQ(app.documents[0].pages[0].layers[0].objects.size(), 0u);

    close_document_tab(app, 1);
    switch_document(app, 0);
    EXPECT_EQ(app.redo_stack.size(), 2u) << "document 0's own steps, still parked";
    // Parked states are matched to documents by `open_id` and not by tab index. Closing tab 1
    // shifts the later tabs down, so an index would then point at another document's history.
    for (const ParkedWorkingState& parked : app.parked_working_states) {
        bool open = false;
        for (const Document& doc : app.documents) open = open || doc.open_id.value == parked.document_id;
        EXPECT_TRUE(open) << "a closed document's state is dropped";
    }
    app.status.clear();
    // An index one past the last tab is ignored: the active tab stays and no message is written.
    switch_document(app, app.documents.size());
    EXPECT_EQ(app.active_document, 0u);
    EXPECT_TRUE(app.status.empty());
}

TEST(DocumentFiles, CloseAndQuitActionsAskWhenDirty) {
    EditorApp app = fresh_app();
    app.documents.push_back(new_default_document(10, 10));
    // The active tab counts as dirty through its working copy; the stored copy in `documents[0]`
    // has not been told yet. The close is only noted in `pending_close_tab`, and both tabs remain.
    app.doc.dirty = true;
    EXPECT_EQ(run_file_action(app, CloseTabAction{}).result, FileActionResult::ClosePending);
    EXPECT_EQ(app.pending_close_tab, 0u);
    EXPECT_EQ(app.documents.size(), 2u);

    app.doc.dirty = false;
    // Now only a tab in the background is dirty, which is still enough to hold up quitting.
    app.documents[1].dirty = true;
    // A confirmation left from before must not carry over: asking to quit again clears it, so the
    // user has to answer for the changes there are now.
    app.quit_confirmed = true;
    EXPECT_EQ(run_file_action(app, QuitAction{}).result, FileActionResult::QuitPending);
    EXPECT_TRUE(app.unsaved_changes_visible);
    EXPECT_FALSE(app.quit_confirmed);

    app.documents[1].dirty = false;
    EXPECT_EQ(run_file_action(app, QuitAction{}).result, FileActionResult::Quitting);
    EXPECT_TRUE(app.window_requests.close);
    EXPECT_EQ(run_file_action(app, CloseTabAction{}).result, FileActionResult::TabClosed);
    EXPECT_EQ(app.documents.size(), 1u);
}

// Imported objects land as `add_object` places them, and the selection then
// names exactly them, never objects of a layer that was active before.
TEST(DocumentFiles, ImportSelectsWhatCameIn) {
    ScratchFolder folder;
    // A slice belongs on the web layer, so importing it changes the active layer halfway through
    // the file's objects.
    Obj slice = new_object(Slice{{0, 0}, {5, 5}, "", "", "", "", false}, std::nullopt, std::nullopt);
    slice.name = "S";
    std::string path = saved_document(folder, "parts.lx.png", {box(0, "I0"), slice, box(20, "I1")}, {box(40, "Web")});
    EditorApp app = fresh_app();
    // This reference is used for the checks after the import too, which works because the import
    // changes the page in place and does not replace the document.
    Page& page = current_page_mut(app.doc);
    page.layers[0].objects = {box(0, "A"), box(1, "B"), box(2, "C")};
    app.selection = {0, 1, 2};
    app.primary_selection = 2;

    ASSERT_TRUE(import_file(app, path).ok());
    EXPECT_EQ(app.undo_stack.back().label, "Import");
    EXPECT_EQ(names_of(page.layers[0].objects), (std::vector<std::string>{"A", "B", "C", "I0"}));
    // The slice went to the web layer, which then became active for the rest.
    EXPECT_EQ(names_of(page.layers[1].objects), (std::vector<std::string>{"S", "I1"}));
    EXPECT_EQ(app.active_layer, 1u);
    EXPECT_EQ(app.primary_selection, 1u);
    // Selection indices count within the active layer, here the web layer, so 0 and 1 are S and
    // I1. I0 landed at index 3 of layer 0 and cannot be named from here; the old selection 0, 1, 2
    // is gone, and the last object to arrive is the primary one.
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0, 1}));
    // The current state's copy of the layers must match the page after an import.
    EXPECT_EQ(page.states[page.current_state].layers, page.layers);
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_EQ(app.status, "Imported " + path);

    // Only web-layer content: nothing comes in, the step and the status stay.
    std::string web_only = saved_document(folder, "web.lx.png", {}, {box(0, "Web")});
    ASSERT_TRUE(import_file(app, web_only).ok());
    EXPECT_EQ(app.undo_stack.size(), 2u);
    EXPECT_EQ(app.status, "Imported " + web_only);
    EXPECT_TRUE(app.selection.empty());

    // A failed import pushes no history step and leaves the earlier status standing, unlike a
    // failed open, which writes its error there.
    auto missing = import_file(app, folder.file("missing.png"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(app.undo_stack.size(), 2u);
    EXPECT_EQ(app.status, "Imported " + web_only);
}

// A document with a page no save could draw is refused by the window's open
// and import as by the command line, the open documents left as they were.
TEST(DocumentFiles, APagePastThePictureLimitIsNotOpened) {
    ScratchFolder folder;
    Document doc = new_default_document(100, 80);
    // One row over the limit: 65536 × 4096 is exactly 268435456 pixels, and 65536 × 4097 is
    // 268500992. The oversized page is the second one, so checking only the first would miss it.
    doc.pages.push_back(new_page("Page 2", 65536, 4097));
    // The file is put together by hand from a 1 by 1 white picture and the serialized document,
    // because the normal save would have to draw the page.
    auto png = encode_png(RgbaImage{1, 1, {255, 255, 255, 255}}).value();
    const std::string path = folder.file("long.lx.png");
    write_bytes_to(path, embed_document_chunk(png, serialize_document(doc).value()).value());
    const std::string refusal = "The document has a page of 65536×4097 pixels, more than the 268435456 pixels a page "
                                "may hold; it was not opened";

    EditorApp app = fresh_app();
    const std::size_t tabs = app.documents.size();
    // A full copy of the document, so the last check covers every compared field and not just the
    // page count.
    const Document before = app.doc;
    auto opened = open_document_path(app, path);
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error(), refusal);
    EXPECT_EQ(app.status, "Could not open: " + refusal);
    EXPECT_EQ(app.documents.size(), tabs);
    auto imported = import_file(app, path);
    ASSERT_FALSE(imported.ok());
    EXPECT_EQ(imported.error(), refusal);
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_EQ(app.doc, before);
}

TEST(DocumentFiles, ExportClampsItsOptions) {
    ScratchFolder folder;
    EditorApp app = fresh_app();
    app.doc = new_default_document(200, 100);
    app.doc.dirty = true;
    // An undecodable file gives 0 by 0, so the size check fails with a readable difference and no
    // missing image is dereferenced.
    auto size_of = [&](const std::string& path) {
        FileBytes bytes = read_bytes(path);
        auto image = decode_image({bytes.data(), bytes.size()});
        return image.ok() ? std::pair{image->width, image->height} : std::pair{0u, 0u};
    };
    // The last argument is a percentage kept within 1 to 400. For this 200 by 100 page, 0 becomes
    // 1% and gives 2 by 1, while 1000 becomes 400% and gives 800 by 400.
    ASSERT_TRUE(export_document(app, folder.file("tiny.png"), 90, false, 0).ok());
    EXPECT_EQ(size_of(folder.file("tiny.png")), (std::pair{2u, 1u}));
    ASSERT_TRUE(export_document(app, folder.file("big.png"), 90, false, 1000).ok());
    EXPECT_EQ(size_of(folder.file("big.png")), (std::pair{800u, 400u}));
    EXPECT_EQ(app.status, "Exported " + folder.file("big.png"));
    // An export is not a save, so the document stays dirty.
    EXPECT_TRUE(app.doc.dirty);

    // JPEG quality is kept within 10 to 100. Since the page is the same each time, identical bytes
    // for 5 and 10, and for 200 and 100, show that the limits were applied.
    ASSERT_TRUE(export_document(app, folder.file("q5.jpg"), 5, false, 100).ok());
    ASSERT_TRUE(export_document(app, folder.file("q10.jpg"), 10, false, 100).ok());
    ASSERT_TRUE(export_document(app, folder.file("q200.jpg"), 200, false, 100).ok());
    ASSERT_TRUE(export_document(app, folder.file("q100.jpg"), 100, false, 100).ok());
    EXPECT_EQ(read_bytes(folder.file("q5.jpg")), read_bytes(folder.file("q10.jpg")));
    EXPECT_EQ(read_bytes(folder.file("q200.jpg")), read_bytes(folder.file("q100.jpg")));

    // Transparency is the export's choice; the document keeps its own.
    ASSERT_TRUE(export_document(app, folder.file("clear.png"), 90, true, 100).ok());
    FileBytes clear = read_bytes(folder.file("clear.png"));
    // Index 3 is the alpha of the first pixel, as pixels are stored as RGBA.
    EXPECT_EQ(decode_image({clear.data(), clear.size()})->pixels[3], 0);
    EXPECT_FALSE(current_page_ref(app.doc).transparent_bg);

    auto refused = export_document(app, folder.file("art.ai"), 90, false, 100);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(),
              "AI export is not supported yet; choose PNG, JPEG, GIF, WebP, TIFF, BMP, ICO, SVG or HTML.");
    EXPECT_EQ(app.status, refused.error());
    EXPECT_FALSE(fs::exists(folder.file("art.ai")));

    // An unknown extension fails through the result alone and leaves the status as it was, unlike
    // the `.ai` refusal above, which is also shown there.
    app.status = "kept";
    EXPECT_FALSE(export_document(app, folder.file("x.svgz"), 90, false, 100).ok());
    EXPECT_EQ(app.status, "kept");
}

// A file whose document chunk another tool recompressed (which the reader
// does not read) opens as a picture but says so, and Save then asks for a
// name instead of destroying the layers still in it; Save As and export
// onto it are refused. Both compressed forms are one case.
TEST(DocumentFiles, CompressedDocumentChunkProtectsTheFile) {
    for (CompressedChunk form : {CompressedChunk::FlaggedITxt, CompressedChunk::ZTxt}) {
        SCOPED_TRACE(compressed_chunk_name(form));
        ScratchFolder folder;
        std::string path = saved_document(folder, "poster.lx.png", {box(0, "A"), box(20, "B")});
        // The file is saved normally, its document chunk is rewritten in the compressed form, and
        // the result goes back to the same path. `bytes` is then the reference for every later
        // check that the file was not touched.
        const FileBytes saved = read_bytes(path);
        const std::string text = with_compressed_document_chunk(std::string(saved.begin(), saved.end()), form);
        const FileBytes bytes(text.begin(), text.end());
        write_bytes_to(path, bytes);

        EditorApp app = fresh_app();
        ASSERT_TRUE(open_document_path(app, path).ok());
        // The chunk is whole, only compressed: the window says so as info and convert do.
        EXPECT_EQ(app.status, fmt::format("Opened {} as a flat picture: the document chunk is compressed. Save will "
                                          "ask for a new name",
                                          path));
        // Two objects were saved but one comes back: the whole picture as a single flat object.
        EXPECT_EQ(app.doc.pages[0].layers[0].objects.size(), 1u);

        app.doc.dirty = true;
        save_document(app);
        EXPECT_TRUE(app.file_browser_visible);
        // The file already ends in `.lx.png`, so changing the extension would suggest the same
        // file again; "-copy" is added to keep the two apart.
        EXPECT_EQ(app.browser_file_name, "poster-copy.lx.png");
        EXPECT_EQ(read_bytes(path), bytes);
        EXPECT_EQ(run_file_action(app, SaveFileAction{}).result, FileActionResult::BrowserOpened);
        EXPECT_EQ(read_bytes(path), bytes);

        // Save As onto it is refused as convert and export refuse it.
        FileActionOutcome refused = run_file_action(app, SaveAsFileAction{path});
        EXPECT_EQ(refused.result, FileActionResult::Failed);
        EXPECT_EQ(refused.text, partly_read_refusal(path));
        EXPECT_EQ(app.status, "Save failed: " + partly_read_refusal(path));
        EXPECT_NE(app.status.find("(suggested: poster-copy.lx.png)"), std::string::npos) << app.status;
        EXPECT_EQ(read_bytes(path), bytes);
        EXPECT_TRUE(app.doc.dirty);
        EXPECT_TRUE(export_document(app, path, 90, false, 100).error() == partly_read_refusal(path));
        EXPECT_EQ(read_bytes(path), bytes);
    }
}

TEST(DocumentFiles, PartlyReadFilesAreSavedUnderALayeredName) {
    ScratchFolder folder;
    EditorApp app = fresh_app();
    // The service has to be replaced before the open, since that is when the file is marked as
    // partly read.
    app.file_service = std::make_shared<PartialReadService>();
    std::string path = folder.file("logo.svg");
    write_bytes_to(path, {'<', 's', 'v', 'g', '/', '>'});
    ASSERT_TRUE(open_document_path(app, path).ok());
    EXPECT_NE(app.status.find("only partly read"), std::string::npos) << app.status;

    app.doc.dirty = true;
    auto asked = save_all_documents(app);
    ASSERT_TRUE(asked.ok());
    // The tab does have a path, yet Save All stops to ask as it does for an untitled one, because
    // writing to that path would lose what was not read.
    EXPECT_TRUE(asked.value());
    EXPECT_EQ(app.active_document, 1u);
    EXPECT_EQ(app.browser_file_name, "logo.lx.png");
    EXPECT_EQ(read_bytes(path), (FileBytes{'<', 's', 'v', 'g', '/', '>'}));
    EXPECT_EQ(layered_save_name("/a/b/photo.tiff"), "photo.lx.png");
    // `.lx.png` is recognised in any letter case and replaced as a whole; taking off only the last
    // extension would give "Poster.LX.lx.png".
    EXPECT_EQ(layered_save_name("/a/b/Poster.LX.PNG"), "Poster.lx.png");
}

// The editor's own SVG, translucent colours and a transparent page
// included, reopens whole: not marked as read in part, its page still
// transparent, and Save As onto it writes it (as the picture SVG holds).
TEST(DocumentFiles, TheEditorsOwnSvgReopensWhole) {
    ScratchFolder folder;
    const std::string path = folder.file("badge.svg");
    EditorApp source = fresh_app();
    Page& page = current_page_mut(source.doc);
    page.transparent_bg = true;
    // The fill and stroke have an alpha of 128 while the object has its own opacity of 0.5. The
    // two must come back as separate values; multiplied together they would look alike but fail
    // the checks below.
    Obj box = new_object(Rect{{10, 10}, {60, 40}, 0.0f, true}, Rgba{128, 51, 102, 128}, Rgba{0, 0, 128, 128});
    box.opacity = 0.5f;
    page.layers[0].objects.push_back(box);
    ASSERT_TRUE(source.file_service->save(source.doc, path).ok());

    EditorApp app = fresh_app();
    ASSERT_TRUE(open_document_path(app, path).ok()) << app.status;
    EXPECT_EQ(app.status, "Opened " + path);
    EXPECT_FALSE(is_partially_read(app, path));
    EXPECT_TRUE(current_page_ref(app.doc).transparent_bg);
    ASSERT_EQ(current_page_ref(app.doc).layers[0].objects.size(), 1u);
    const Obj& read = current_page_ref(app.doc).layers[0].objects[0];
    EXPECT_EQ(read.fill, box.fill);
    EXPECT_EQ(read.stroke, box.stroke);
    EXPECT_FLOAT_EQ(read.opacity, 0.5f);
    // `SavedFlat` and not `Saved`: the write is allowed, but SVG does not keep the layered
    // document.
    EXPECT_EQ(run_file_action(app, SaveAsFileAction{path}).result, FileActionResult::SavedFlat);
}

// A picture cut short and an SVG the reader takes only some of open with
// what was not read in the status, are marked partly read (so nothing is
// written over them), and an import says the same.
TEST(DocumentFiles, FilesReadInPartSayWhatWasNotRead) {
    ScratchFolder folder;
    // The two `path` elements account for "2 elements skipped (path)", and the `style` on the
    // `rect` for the attribute not applied. The `rect` itself is read, so the file still opens.
    const std::string svg = R"(<svg width="24" height="24"><path d="M0 0h9"/><rect width="4" height="4" style="fill:red"/><path d="M1 1h2"/></svg>)";
    struct Case {
        const char* name;
        FileBytes bytes;
        const char* unread;
    };
    const Case cases[] = {
        {"cut.jpg", cut_jpeg(), "Premature end of JPEG file"},
        {"icon.svg", FileBytes(svg.begin(), svg.end()), "2 elements skipped (path); attributes not applied: style"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder.file(c.name);
        write_bytes_to(path, c.bytes);
        EditorApp app = fresh_app();
        ASSERT_TRUE(open_document_path(app, path).ok()) << app.status;
        EXPECT_EQ(app.status, fmt::format("Opened {} (only partly read: {}). Save will ask for a .lx.png name", path,
                                          c.unread));
        EXPECT_TRUE(is_partially_read(app, path));
        FileActionOutcome refused = run_file_action(app, SaveAsFileAction{path});
        EXPECT_EQ(refused.result, FileActionResult::Failed);
        EXPECT_EQ(refused.text, partly_read_refusal(path));
        EXPECT_EQ(read_bytes(path), c.bytes);

        // Importing goes into the same app after the refused save; the message carries the same
        // reason but no hint about Save, since an import does not tie the document to the file.
        ASSERT_TRUE(import_file(app, path).ok());
        EXPECT_EQ(app.status, fmt::format("Imported {} (only partly read: {})", path, c.unread));
    }
    EditorApp app = fresh_app();
    // A dropped item may carry bytes and no path, as here. With no file name to show, the status
    // gives the picture's size, and it still says what was not read.
    handle_dropped_items(app, std::vector<DroppedItem>{{std::nullopt, cut_jpeg()}}, false);
    EXPECT_EQ(app.status, "Imported dropped image (64×256) (only partly read: Premature end of JPEG file)");
}
