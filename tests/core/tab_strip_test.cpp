/*
 * Checks how the tab strip is laid out, labelled and driven, on small states whose documents are
 * named D0, D1 and so on, so a test can see which document ended at which index. Layout, label,
 * wheel and menu tests look at returned values. Request tests fill a TabStripRequests, hand it to
 * process_tab_requests and inspect the order, the floating list, the waiting closes and the
 * status. The active document is edited in app.doc, a working copy, so its name and dirty flag are
 * read there and not from its list entry.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/files/document_tabs.h"
#include "app/files/tab_strip.h"
#include "doc/document.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// A state with `count` open documents named "D0", "D1", ..., the first active.
EditorApp app_with_documents(std::size_t count) {
    EditorApp app = test_app_state();
    app.documents.clear();
    for (std::size_t i = 0; i < count; ++i) {
        Document doc = new_default_document(100, 100);
        doc.name = fmt::format("D{}", i);
        app.documents.push_back(std::move(doc));
    }
    // From here on the code names document 0, so callers pass a count of at least 1. The status is
    // cleared at the end so that a message seen in a test comes from the call under test.
    app.active_document = 0;
    app.tab_history = {0};
    load_tab(app, 0);
    ensure_document_ids(app);
    app.status.clear();
    return app;
}

std::vector<std::string> names(const EditorApp& app) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < app.documents.size(); ++i) {
        // The list entry of the active document may lag behind its working copy, so that name is
        // taken from app.doc.
        result.push_back(i == app.active_document ? app.doc.name : app.documents[i].name);
    }
    return result;
}

}  // namespace

TEST(TabStripLayout, SlotsWidthsAndMetrics) {
    struct Case {
        std::size_t documents;
        std::vector<std::size_t> floating;
        float available;
        std::size_t shown;
        float width;
        bool overflows;
        bool narrow;
    };
    // Here w is the available width less a reserve of 60, or 142 when a document floats. The
    // overflowing rows agree with (w - 26) / shown - 2: (340 - 26) / 4 - 2 = 76.5 and (556 - 26) /
    // 8 - 2 = 64.25. Without overflow the 26 falls away: 258 / 2 - 2 = 127. The two-document row
    // stops at the cap of 210.
    const Case cases[] = {
        {8, {}, 400.0f, 4, 76.5f, true, true},          // w 340, 5 slots, one for "…"
        {10, {}, 616.0f, 8, 64.25f, true, true},        // w 556, 9 slots, one for "…"
        {2, {}, 1000.0f, 2, 210.0f, false, false},      // as wide as a tab gets
        {3, {1}, 400.0f, 2, 127.0f, false, false},      // a floating document: reserve 142, w 258
        {1, {}, 10.0f, 1, 62.0f, false, true},          // w is never below 64
    };
    for (const Case& c : cases) {
        EditorApp app = app_with_documents(c.documents);
        app.floating_docs = c.floating;
        TabStripLayout layout = tab_strip_layout(app, c.available);
        EXPECT_EQ(layout.shown.size(), c.shown) << c.documents << " in " << c.available;
        EXPECT_FLOAT_EQ(layout.tab_width, c.width) << c.documents << " in " << c.available;
        EXPECT_EQ(layout.overflows, c.overflows) << c.documents << " in " << c.available;
        EXPECT_EQ(layout.narrow, c.narrow) << c.documents << " in " << c.available;
    }
    EditorApp app = app_with_documents(8);
    TabStripLayout layout = tab_strip_layout(app, 400.0f);
    EXPECT_EQ(layout.hidden, 4u) << "the \"…\" hover text counts the docked documents without a tab";
    EXPECT_EQ(layout.pad, 5.0f);
    EXPECT_EQ(layout.close_half, 6.0f);
    EXPECT_EQ(layout.label_size, 10.5f);
}

TEST(TabStripLayout, ShownSetIsActiveThenRecentThenIndexOrderDrawnByIndex) {
    EditorApp app = app_with_documents(6);
    // Switching puts a document at the front of the history, so the order of use becomes 3, 1, 4,
    // 0. Three tabs fit, which leaves 0 out, and the rest are drawn by index as 1, 3, 4.
    for (std::size_t index : {4u, 1u, 3u}) switch_document(app, index);  // A, B, C = 4, 1, 3
    TabStripLayout layout = tab_strip_layout(app, 300.0f);               // w 240: 4 slots, one for "…"
    EXPECT_EQ(layout.shown, (std::vector<std::size_t>{1, 3, 4}));

    app.floating_docs = {3};
    app.tab_history.push_back(99);  // out of range: skipped
    // The reserve is now 142, and 382 - 142 = 240. Five docked documents compete for three tabs,
    // and the active one floats, so the history fills them: 1, 4, then 0, which goes ahead of 2
    // and 5 because they were not used.
    layout = tab_strip_layout(app, 382.0f);  // w 240 again
    EXPECT_EQ(layout.shown, (std::vector<std::size_t>{0, 1, 4})) << "floating documents never get a tab";
    for (std::size_t index : layout.shown) EXPECT_NE(index, 3u);
}

TEST(TabStripLabels, DirtyMarkAndShortening) {
    EditorApp app = app_with_documents(2);
    app.doc.name = std::string(40, 'n');
    TabStripLayout wide = tab_strip_layout(app, 2000.0f);
    ASSERT_EQ(wide.tab_width, 210.0f);
    EXPECT_EQ(shortened_tab_label(tab_label(app, 0), wide), std::string(29, 'n') + "…") << "30 characters allowed";

    app.doc.dirty = true;  // the working copy speaks for the active tab
    EXPECT_EQ(tab_label(app, 0), "*" + std::string(40, 'n'));
    // The star and the ellipsis both count towards the 30 characters: 1 + 28 + 1.
    EXPECT_EQ(shortened_tab_label(tab_label(app, 0), wide), "*" + std::string(28, 'n') + "…");
    app.documents[1].dirty = true;
    EXPECT_EQ(tab_label(app, 1), "*D1");

    TabStripLayout narrow = tab_strip_layout(app, 100.0f);
    ASSERT_TRUE(narrow.narrow);
    // The narrowest tab: 58 − 12 − 3 − 5 − 4 = 34 → 5 characters; characters, not bytes.
    ASSERT_EQ(narrow.tab_width, 58.0f);
    // Each é takes two bytes in UTF-8, so cutting by bytes would keep fewer letters or split one.
    // Four letters and the ellipsis make the five allowed.
    EXPECT_EQ(shortened_tab_label("ééééééééé", narrow), "éééé…");
    EXPECT_EQ(shortened_tab_label("short", narrow), "short");
}

TEST(TabStripInput, WheelSwitchesOneDockedPlaceAndWraps) {
    EditorApp one = app_with_documents(2);
    one.floating_docs = {1};
    EXPECT_FALSE(wheel_switch_target(one, 0.0f, 1.0f)) << "one docked document: nothing to switch to";

    EditorApp app = app_with_documents(3);
    EXPECT_EQ(wheel_switch_target(app, 0.0f, 1.0f), 2u) << "positive: one to the left, wrapping";
    EXPECT_EQ(wheel_switch_target(app, 0.0f, -1.0f), 1u);
    // The sums point opposite ways: -2 sideways outweighs 1 upwards, so the step goes right, from
    // 0 to 1.
    EXPECT_EQ(wheel_switch_target(app, -2.0f, 1.0f), 1u) << "the larger horizontal sum decides";
    EXPECT_FALSE(wheel_switch_target(app, 0.0f, 0.5f)) << "0.5 is not beyond the threshold";
    app.active_document = 1;
    app.floating_docs = {1};  // the active document is not docked: position 0
    // The docked documents are 0 and 2. Counting from position 0, one step right reaches position
    // 1, which is document 2.
    EXPECT_EQ(wheel_switch_target(app, 0.0f, -1.0f), 2u);
}

TEST(TabStripInput, ClickDistanceGhostAndFloatBand) {
    EXPECT_TRUE(tab_drag_is_click({10, 10}, {16, 10}));
    EXPECT_FALSE(tab_drag_is_click({10, 10}, {19, 10}));

    // The strip spans y 100 to 121, with a margin around it that still counts as reordering: 15
    // above the top stays inside, while 25 above or 21 below floats the tab. The first move, of
    // (5, 2), is about 5.4 long and too short to show a ghost.
    const float top = 100.0f, bottom = 121.0f;
    EXPECT_EQ(tab_drag_ghost(Vec2f{50, 110}, {55, 112}, top, bottom), TabDragGhost::None) << "within 7 px";
    EXPECT_EQ(tab_drag_ghost(Vec2f{50, 110}, {50, top - 15}, top, bottom), TabDragGhost::Reorder);
    EXPECT_EQ(tab_drag_ghost(Vec2f{50, 110}, {50, top - 25}, top, bottom), TabDragGhost::Float);
    EXPECT_EQ(tab_drag_ghost(Vec2f{50, 110}, {50, bottom + 21}, top, bottom), TabDragGhost::Float);
    EXPECT_EQ(tab_drag_ghost(std::nullopt, {51, 110}, top, bottom), TabDragGhost::Reorder) << "press unknown";
}

TEST(TabStripRequests, DragPastACentreExchangesTwoPlaces) {
    EditorApp app = app_with_documents(5);
    std::vector<DrawnTab> drawn;
    // Tabs are 98 wide with a gap of 2, so the first one's centre is at x = 49. A pointer at 20
    // lies left of it and picks place 0. The result is an exchange of places 0 and 2; moving D2 in
    // front would have given D2, D0, D1.
    for (std::size_t i = 0; i < 5; ++i) drawn.push_back({i, 100.0f * i, 100.0f * i + 98.0f});
    TabStripRequests requests;
    requests.drag_reorder = std::pair{std::size_t{2}, 20.0f};  // left of the first tab's centre
    process_tab_requests(app, requests, drawn, false);
    EXPECT_EQ(names(app), (std::vector<std::string>{"D2", "D1", "D0", "D3", "D4"}));
    EXPECT_EQ(app.active_document, 2u) << "the working copy stays the active document under its new index";
    EXPECT_EQ(app.doc.name, "D0");
}

TEST(TabStripRequests, LaterRequestsFollowTheFramesSwap) {
    // The menu's "Move Tab Right" on D1 and, in the same frame, a click on D2.
    EditorApp app = app_with_documents(4);
    TabStripRequests requests;
    // Indices in a request mean the order before the swap. The swap gives D0, D2, D1, D3, so
    // switch_to 2 has to be carried over to index 1, where D2 now is. Index 3 is untouched by the
    // swap, and D3 is closed.
    requests.swap = std::pair{std::size_t{1}, std::size_t{2}};
    requests.switch_to = 2;
    requests.close_one = 3;
    process_tab_requests(app, requests, {}, false);
    EXPECT_EQ(app.doc.name, "D2") << "the switch names the document that was clicked, not the one moved there";
    EXPECT_EQ(names(app), (std::vector<std::string>{"D0", "D2", "D1"}));

    EditorApp floating = app_with_documents(3);
    TabStripRequests drag_out;
    drag_out.swap = std::pair{std::size_t{0}, std::size_t{2}};
    // Index 2 means D2 as it stood before the swap, so the floating list ends up holding 0.
    drag_out.float_doc = 2;
    process_tab_requests(floating, drag_out, {}, false);
    EXPECT_EQ(floating.floating_docs, (std::vector<std::size_t>{0}));
    EXPECT_EQ(floating.documents[0].name, "D2");
    EXPECT_EQ(floating.status, "Opened D2 in a movable workspace window");
}

TEST(TabStripRequests, FloatSwitchAndCloseQueue) {
    EditorApp app = app_with_documents(3);
    app.doc.dirty = true;
    TabStripRequests requests;
    requests.float_doc = 0;
    process_tab_requests(app, requests, {}, true);
    EXPECT_EQ(app.floating_docs, (std::vector<std::size_t>{0}));
    EXPECT_TRUE(app.documents[0].dirty) << "the working copy is stored before the float";
    EXPECT_EQ(app.status, "Floated D0 to a movable OS window (drag to any monitor)");
    // Cleared so that a second message would show.
    app.status.clear();
    process_tab_requests(app, requests, {}, true);
    EXPECT_EQ(app.floating_docs.size(), 1u);
    EXPECT_TRUE(app.status.empty()) << "an index already floating changes nothing";

    // "Close Tabs to the Right" of D0 over D1..D3, D2 dirty.
    EditorApp closing = app_with_documents(4);
    closing.documents[2].dirty = true;
    TabStripRequests close;
    // The list holds a duplicate and an index out of range, and neither closes an extra document.
    // Going from the highest down keeps the lower indices valid after a removal. D3 closes at
    // once, dirty D2 becomes the pending close, and 1 waits in the queue, so D1 is still open.
    close.close_many = std::vector<std::size_t>{1, 2, 3, 3, 9};
    process_tab_requests(closing, close, {}, false);
    EXPECT_EQ(names(closing), (std::vector<std::string>{"D0", "D1", "D2"})) << "the highest first";
    EXPECT_EQ(closing.pending_close_tab, 2u);
    EXPECT_EQ(closing.tab_close_queue, (std::vector<std::size_t>{1}));

    TabStripRequests one;
    one.close_one = 1;
    EditorApp dirty = app_with_documents(2);
    dirty.documents[1].dirty = true;
    process_tab_requests(dirty, one, {}, false);
    EXPECT_EQ(dirty.pending_close_tab, 1u) << "a dirty document waits for the Save changes? answer";
    EXPECT_EQ(dirty.documents.size(), 2u);
}

TEST(TabStripRequests, HeldIndicesFollowClosesAndSwaps) {
    EditorApp app = app_with_documents(5);
    app.floating_docs = {4};
    app.pending_close_tab = 3;
    app.tab_close_queue = {2, 1};
    app.close_after_save = 4;
    // The order becomes D0, D3, D2, D1, D4. Held index 3 turns into 1 and held index 1 into 3,
    // while 2 and 4 stay.
    swap_document_tabs(app, 1, 3);
    EXPECT_EQ(app.pending_close_tab, 1u) << "the waiting close follows its document";
    EXPECT_EQ(app.tab_close_queue, (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(app.close_after_save, 4u);

    // Removing D2 leaves D0, D3, D1, D4. Held indices above 2 drop by one, so 3 becomes 2 in the
    // queue and 4 becomes 3 for the save and the floating document.
    close_document_tab(app, 2);
    EXPECT_EQ(app.pending_close_tab, 1u);
    EXPECT_EQ(app.tab_close_queue, (std::vector<std::size_t>{2})) << "the closed one dropped, the later one lowered";
    EXPECT_EQ(app.close_after_save, 3u);
    EXPECT_EQ(app.floating_docs, (std::vector<std::size_t>{3}));
    EXPECT_EQ(app.documents[*app.pending_close_tab].name, "D3") << "a Save Changes? answer closes the right one";

    close_document_tab(app, 1);
    EXPECT_FALSE(app.pending_close_tab) << "a waiting close of a closed document lapses";
    // The close before this one lowered the save's index from 3 to 2, so this call removes the
    // document it was waiting on.
    close_document_tab(app, 2);
    EXPECT_FALSE(app.close_after_save);
}

TEST(TabStripButtons, NewTabAndDockAll) {
    EditorApp app = app_with_documents(2);
    app.floating_docs = {1};
    // History and selection are filled first, so the empty checks below show that the new tab
    // started without them.
    push_history(app, "Edit");
    app.selection = {0};
    app.primary_selection = 0;
    add_document_tab(app);
    EXPECT_EQ(app.doc.name, "Untitled-3.lx.png") << "floating documents count too";
    EXPECT_EQ(app.active_document, 2u);
    EXPECT_EQ(app.documents[2].name, "Untitled-3.lx.png");
    EXPECT_EQ(app.tab_history.front(), 2u);
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_TRUE(app.selection.empty());
    EXPECT_FALSE(app.primary_selection);
    EXPECT_EQ(app.status, "New document tab: Untitled-3.lx.png");
    EXPECT_EQ(app.doc.width, 1920.0f);
    EXPECT_NE(app.doc.open_id.value, 0u);
    EXPECT_NE(app.doc.open_id.value, app.documents[1].open_id.value);

    // Two documents remain, one of them already named Untitled-3, and the next number is again the
    // count plus one.
    close_document_tab(app, 0);
    add_document_tab(app);
    EXPECT_EQ(app.doc.name, "Untitled-3.lx.png") << "the count decides, so a name can come twice";

    app.status = "kept";
    dock_all_documents(app);
    EXPECT_TRUE(app.floating_docs.empty());
    EXPECT_EQ(app.status, "kept");
}

TEST(TabContextMenu, EnablingMovesAndLabels) {
    auto enabled = [](const EditorApp& app, std::size_t index) {
        std::vector<bool> result;
        for (const TabMenuItem& item : tab_context_menu(app, index, false)) result.push_back(item.enabled);
        return result;
    };
    EditorApp single = app_with_documents(2);
    // With document 0 floating, the tab at index 1 has no docked neighbour, so the commands that
    // close several tabs are off.
    single.floating_docs = {0};
    // Close, Others, Left, Right, All, Move Left, Move Right, Float.
    EXPECT_EQ(enabled(single, 1), (std::vector<bool>{true, false, false, false, false, true, false, true}))
        << "a single docked document; Move Left still exchanges with the floating one before it";

    EditorApp app = app_with_documents(3);
    EXPECT_EQ(enabled(app, 0), (std::vector<bool>{true, true, false, true, true, false, true, true}));
    EXPECT_STREQ(tab_context_menu(app, 0, true).back().label, "Float in New Window (Multi-Monitor)");
    EXPECT_STREQ(tab_context_menu(app, 0, false).back().label, "Open in Movable Workspace Window");

    app.floating_docs = {1};
    // One request object is used for three choices. A later choice replaces close_many, so the
    // last check sees 0 and 2 and nothing left from CloseOthers.
    TabStripRequests requests;
    choose_tab_menu_command(app, 2, TabMenuCommand::CloseOthers, requests);
    EXPECT_EQ(requests.close_many, (std::vector<std::size_t>{0})) << "floating documents are never closed here";
    choose_tab_menu_command(app, 2, TabMenuCommand::MoveLeft, requests);
    // Document 1 floats, yet it is still the place that document 2 is exchanged with.
    EXPECT_EQ(requests.swap, (std::pair<std::size_t, std::size_t>{2, 1})) << "places in the open-document list";
    choose_tab_menu_command(app, 2, TabMenuCommand::CloseAll, requests);
    EXPECT_EQ(requests.close_many, (std::vector<std::size_t>{0, 2}));
}

TEST(TabOverflowList, HeadingAndRows) {
    EditorApp app = app_with_documents(3);
    app.floating_docs = {1};
    app.documents[2].dirty = true;
    EXPECT_EQ(overflow_heading(app), "Open Documents (3)");
    // The number in brackets is the index plus one, counted over floating documents too, as is the
    // total in the heading.
    EXPECT_EQ(overflow_row_label(app, 2), "*D2  [3]");
    app.doc.dirty = true;
    EXPECT_EQ(overflow_row_label(app, 0), "*D0  [1]") << "the working copy's dirty flag";
}
