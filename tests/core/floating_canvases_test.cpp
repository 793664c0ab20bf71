/*
 * Runs scripted frames against the canvases of several open documents and checks that edits, undo
 * steps, selection and file path stay with the right one. One working copy (app.doc with its undo
 * stack, selection and path) stands for the active document, and a window borrows it while it is
 * drawn. A test sets floating_docs, fills a ScriptedWindows with actions and outcomes, and passes
 * its drawer to show_floating_canvases or show_main_tab_canvas. The drawer checks that the swap
 * has happened, runs the scripted edit and returns the outcome; the test then reads what was put
 * back. Open document ids are tested last.
 */
#include <gtest/gtest.h>

#include <map>

#include <fmt/format.h>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/files/document_tabs.h"
#include "app/files/floating_canvases.h"
#include "app/files/tab_strip.h"
#include "doc/document.h"
#include "../support/states.h"
#include "app/edit/object_ops.h"

using namespace tavorline;

namespace {

// Builds tabs D0, D1 and so on with matching paths, D0 active and alone in the tab history. Needs
// a count of at least 1, since tab 0 is loaded. Ids are given after the load, and the id test
// expects the working copy to have its tab's id too.
EditorApp app_with_documents(std::size_t count) {
    EditorApp app = test_app_state();
    app.documents.clear();
    for (std::size_t i = 0; i < count; ++i) {
        Document doc = new_default_document(100, 100);
        doc.name = fmt::format("D{}", i);
        doc.file_path = fmt::format("/work/d{}.lx.png", i);
        app.documents.push_back(std::move(doc));
    }
    app.active_document = 0;
    app.tab_history = {0};
    load_tab(app, 0);
    ensure_document_ids(app);
    return app;
}

// Counts the first layer of the current page only, which is where add_box's objects are expected
// to land.
std::size_t object_count(const Document& doc) { return current_page_ref(doc).layers[0].objects.size(); }

// Adds one labelled object to the working copy as an undoable edit.
void add_box(EditorApp& app, const std::string& label) {
    // The step is pushed before the object is added, so undo goes back to the page without it.
    push_history(app, label);
    Obj box = new_object(Rect{{0, 0}, {10, 10}, 0.0f, true}, opaque(1, 2, 3), std::nullopt);
    box.name = label;
    add_object(app, std::move(box));
    // Set by hand, so a check of a tab's dirty flag tests that the flag was carried over, not that
    // editing raises it.
    app.doc.dirty = true;
}

// A scripted frame of the floating step: per document index what the
// window does and reports.
struct ScriptedWindows {
    // Keyed by document index, not by drawing order. Entries stay for later frames until a test
    // clears them, so an edit left here would run again.
    std::map<std::size_t, std::function<void(EditorApp&)>> actions;
    std::map<std::size_t, FloatingWindowOutcome> outcomes;
    // Filled in step with paths: entry n of both describes the nth window drawn.
    std::vector<std::size_t> drawn;
    std::vector<std::optional<std::string>> paths;

    // The returned function holds a pointer to this object, so the object must outlive it. Actions
    // and outcomes are looked up at the call, not when the drawer is made.
    FloatingWindowDrawer drawer() {
        return [this](EditorApp& app, std::size_t index) {
            drawn.push_back(index);
            paths.push_back(app.current_file_path);
            EXPECT_EQ(app.active_document, index);
            // Names match indices only while the tabs keep the order app_with_documents gave them.
            EXPECT_EQ(app.doc.name, fmt::format("D{}", index)) << "the window's document is the working copy";
            if (auto action = actions.find(index); action != actions.end()) action->second(app);
            auto outcome = outcomes.find(index);
            // A window without a scripted outcome reports a default one: it neither docks nor
            // takes the pointer.
            return outcome == outcomes.end() ? FloatingWindowOutcome{} : outcome->second;
        };
    }
};

}  // namespace

TEST(FloatingCanvases, EditsReachTheirDocumentsInTheSameFrameWithTheirOwnPaths) {
    EditorApp app = app_with_documents(3);
    app.floating_docs = {0, 2};
    ScriptedWindows windows;
    windows.actions[2] = [](EditorApp& app) { add_box(app, "In D2"); };
    show_floating_canvases(app, windows.drawer());
    EXPECT_EQ(windows.drawn, (std::vector<std::size_t>{0, 2}));
    // Entry 1 is the second window drawn, which is document 2, not document 1.
    EXPECT_EQ(windows.paths[1], "/work/d2.lx.png") << "Save in a window writes that document to its own path";
    EXPECT_EQ(object_count(app.documents[2]), 1u);
    EXPECT_TRUE(app.documents[2].dirty);
    EXPECT_EQ(app.active_document, 0u);
    EXPECT_EQ(app.doc.name, "D0");
    EXPECT_EQ(app.current_file_path, "/work/d0.lx.png");
    EXPECT_TRUE(app.undo_stack.empty()) << "D2's step stays with D2";
}

TEST(FloatingCanvases, EachDocumentKeepsItsOwnHistoryAndSelection) {
    EditorApp app = app_with_documents(3);
    // D0 is docked and not drawn by the floating step, so its undo stack and selection must be put
    // aside for the windows and brought back afterwards.
    add_box(app, "In D0");  // the docked active document's own step
    app.selection = {0};
    app.floating_docs = {1, 2};
    ScriptedWindows windows;
    windows.actions[1] = [](EditorApp& app) {
        EXPECT_TRUE(app.undo_stack.empty()) << "no other document's step is undone here";
        EXPECT_TRUE(app.selection.empty());
        add_box(app, "In D1");
        app.selection = {0};
    };
    windows.actions[2] = [](EditorApp& app) {
        EXPECT_TRUE(app.undo_stack.empty());
        add_box(app, "In D2");
        add_box(app, "Again in D2");
    };
    show_floating_canvases(app, windows.drawer());
    // Three steps were pushed in the windows during that frame, yet only D0's own is here.
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack[0].label, "In D0");

    // Next frame: undo in D2's window restores D2's page, and only D2's.
    windows.actions.clear();
    windows.actions[2] = [](EditorApp& app) {
        // Both steps from the previous frame must have come back with D2. Undo takes off "Again in
        // D2", leaving one object.
        ASSERT_EQ(app.undo_stack.size(), 2u);
        undo(app);
    };
    show_floating_canvases(app, windows.drawer());
    EXPECT_EQ(object_count(app.documents[2]), 1u);
    EXPECT_EQ(object_count(app.documents[1]), 1u);
    EXPECT_EQ(object_count(app.doc), 1u);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{0}));

    // The pointer over D1's window makes D1 active with its own state.
    windows.actions.clear();
    windows.outcomes[1].pointer_inside = true;
    show_floating_canvases(app, windows.drawer());
    EXPECT_EQ(app.active_document, 1u);
    EXPECT_EQ(app.doc.name, "D1");
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack[0].label, "In D1");
    // Undo acts on the working copy. D1's tab is checked only after the switch to D0, by which
    // time the change must have been stored.
    undo(app);
    EXPECT_EQ(object_count(app.doc), 0u);

    // Back to the docked D0 by its tab: its step was kept through the hover.
    switch_document(app, 0);
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack[0].label, "In D0");
    EXPECT_EQ(object_count(app.documents[1]), 0u) << "the undo in D1 reached its tab";
}

TEST(FloatingCanvases, HoverRestoreLastWindowWinsAndStays) {
    EditorApp app = app_with_documents(3);
    app.floating_docs = {0, 2};
    ScriptedWindows windows;
    windows.outcomes[0].pointer_inside = true;
    windows.outcomes[2].pointer_inside = true;
    show_floating_canvases(app, windows.drawer());
    EXPECT_EQ(app.active_document, 2u) << "overlapping windows: the last one in floating order";
    EXPECT_EQ(app.doc.name, "D2");
    EXPECT_EQ(app.current_file_path, "/work/d2.lx.png");

    windows.outcomes.clear();
    show_floating_canvases(app, windows.drawer());
    EXPECT_EQ(app.active_document, 2u) << "it stays active after the pointer left";

    // A gesture held on the active document keeps it active.
    app.drag = CanvasDrag{};
    // D0 is the only window reporting the pointer, so without the drag it would become active.
    windows.outcomes[0].pointer_inside = true;
    show_floating_canvases(app, windows.drawer());
    EXPECT_EQ(app.active_document, 2u);
    EXPECT_TRUE(app.drag) << "the gesture stays with its document";
}

// Floating the active document left the main canvas area without a page.
TEST(FloatingCanvases, TheMainAreaShowsTheMainTabWhileTheActiveDocumentFloats) {
    EditorApp app = app_with_documents(3);
    // The order of these switches matters: D2 is visited after D0 and before D1, so once D1
    // floats, D2 is the latest docked document rather than D0.
    switch_document(app, 2);
    switch_document(app, 1);
    add_box(app, "In D1");
    app.floating_docs = {1};
    EXPECT_EQ(main_tab_document(app), std::optional<std::size_t>(2)) << "the docked one made active last";

    ScriptedWindows area;
    area.actions[2] = [](EditorApp& app) {
        EXPECT_TRUE(app.undo_stack.empty()) << "D2's own history while its page is drawn";
        add_box(app, "In D2");
    };
    show_main_tab_canvas(app, area.drawer());
    EXPECT_EQ(area.drawn, (std::vector<std::size_t>{2}));
    EXPECT_EQ(app.active_document, 1u) << "the floating document stays active while the pointer is elsewhere";
    EXPECT_EQ(app.doc.name, "D1");
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack[0].label, "In D1");
    EXPECT_EQ(object_count(app.documents[2]), 1u) << "the edit reached D2's tab";

    // The pointer over the area makes its document active, with its own history.
    area.actions.clear();
    area.outcomes[2].pointer_inside = true;
    show_main_tab_canvas(app, area.drawer());
    EXPECT_EQ(app.active_document, 2u);
    EXPECT_EQ(app.doc.name, "D2");
    EXPECT_EQ(app.current_file_path, "/work/d2.lx.png");
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack[0].label, "In D2");
    area.drawn.clear();
    show_main_tab_canvas(app, area.drawer());
    EXPECT_TRUE(area.drawn.empty()) << "a docked active document draws itself";

    // Back in D1's window, its step is still there.
    ScriptedWindows windows;
    // D1 is still in floating_docs. Its step was put aside when the pointer made D2 active, and
    // must return with it.
    windows.outcomes[1].pointer_inside = true;
    show_floating_canvases(app, windows.drawer());
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack[0].label, "In D1");

    // Every document floating: no main tab.
    app.floating_docs = {0, 1, 2};
    EXPECT_EQ(main_tab_document(app), std::nullopt);
    area.drawn.clear();
    show_main_tab_canvas(app, area.drawer());
    EXPECT_TRUE(area.drawn.empty());
}

TEST(FloatingCanvases, ReturnedWindowsDockAndOutOfRangeIndicesGo) {
    EditorApp app = app_with_documents(3);
    // With three documents, 7 is out of range: it must be dropped without reaching the drawer,
    // whose name check would fail. As 2 docks in the same frame, only 1 remains.
    app.floating_docs = {1, 7, 2};
    ScriptedWindows windows;
    windows.actions[2] = [](EditorApp& app) { add_box(app, "Kept"); };
    windows.outcomes[2].returned = true;
    windows.outcomes[2].pointer_inside = true;
    show_floating_canvases(app, windows.drawer());
    EXPECT_EQ(app.floating_docs, (std::vector<std::size_t>{1}));
    EXPECT_EQ(app.active_document, 2u);
    EXPECT_EQ(app.status, "Canvas returned to the main workspace");
    ASSERT_EQ(app.undo_stack.size(), 1u) << "a document docking from under the pointer keeps its history";
    EXPECT_EQ(app.tab_history.front(), 2u);

    // Clears the scripted edit too, so "Kept" is not added a second time.
    windows = {};
    // No pointer is reported here, so docking alone has to make D1 active in place of D2.
    windows.outcomes[1].returned = true;
    show_floating_canvases(app, windows.drawer());
    EXPECT_TRUE(app.floating_docs.empty());
    EXPECT_EQ(app.active_document, 1u) << "the returned document is made active";
    EXPECT_EQ(app.doc.name, "D1");

    EditorApp stale = app_with_documents(2);
    stale.floating_docs = {5};
    // Emptied so that the message checked below can only come from this frame.
    stale.status.clear();
    windows = {};
    show_floating_canvases(stale, windows.drawer());
    EXPECT_TRUE(stale.floating_docs.empty());
    EXPECT_TRUE(windows.drawn.empty());
    EXPECT_EQ(stale.active_document, 0u) << "no document is made active for it";
    EXPECT_EQ(stale.status, "Canvas returned to the main workspace");
}

TEST(FloatingCanvases, TitlesPlacesAndSeparateWindowBookkeeping) {
    EditorApp app = app_with_documents(3);
    EXPECT_EQ(floating_canvas_title(app.documents[1]), "D1 — Tavorline Canvas");
    // Arguments 0 and 2 lie 360 across and 56 down from each other, or 180 and 28 a place if
    // evenly spaced.
    EXPECT_EQ(floating_canvas_first_position(0), (Vec2f{250.0f, 120.0f}));
    EXPECT_EQ(floating_canvas_first_position(2), (Vec2f{610.0f, 176.0f}));

    app.floating_docs = {0, 1};
    floating_canvas_bookkeeping(app, false);
    EXPECT_EQ(app.active_document, 0u) << "inside the main window a floating active document stays active";
    // The flag is the only change from the call above. Now the active document may not be a
    // floating one, and with 0 and 1 floating the first docked index is 2.
    floating_canvas_bookkeeping(app, true);
    EXPECT_EQ(app.active_document, 2u) << "the docked document with the lowest index";
}

TEST(OpenDocumentIds, EveryOpenDocumentHasItsOwnAndTabsFollowThem) {
    EditorApp app = app_with_documents(3);
    std::uint64_t first = app.documents[0].open_id.value;
    // The copy brings its id along, so two tabs share one until ensure_document_ids gives the
    // later holder a new id.
    app.documents.push_back(app.documents[0]);  // a copy of an open document
    app.documents.push_back(new_default_document(10, 10));
    ensure_document_ids(app);
    std::vector<std::uint64_t> ids;
    for (const Document& doc : app.documents) ids.push_back(doc.open_id.value);
    // Sorting comes first because std::unique finds only neighbouring equals; it returns the end
    // when there are none.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end()) << "no two open documents share an id";
    EXPECT_EQ(app.documents[0].open_id.value, first) << "the first holder keeps its id";
    EXPECT_EQ(app.doc.open_id.value, first) << "the working copy carries its tab's id";

    std::uint64_t moved = app.documents[2].open_id.value;
    swap_document_tabs(app, 2, 0);
    EXPECT_EQ(app.documents[0].open_id.value, moved) << "the id travels with its document";
    EXPECT_EQ(app.documents[0], app.documents[0]);
    Document copy = app.documents[1];
    // The id is the only difference made, so equality below shows that comparison ignores it.
    copy.open_id.value = 999;
    EXPECT_EQ(copy, app.documents[1]) << "the id is no part of the document's value";
}
