/*
 * Checks the history and info panels through the plain functions behind them, without drawing a
 * window. The history cases share one app with five recorded edits and watch how a chosen row
 * moves entries from the undo stack to the redo stack while the page's objects follow. The info
 * cases read a struct of ready-made strings, so they pin down both which value is chosen and how
 * it is rounded. Each case builds its own app, so no state passes from one to the next.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/edit/history.h"
#include "app/panels/history_panel.h"
#include "app/panels/info_panel.h"
#include "panels_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Five steps, each adding one object to layer 0.
EditorApp five_steps() {
    EditorApp app = three_layer_app();
    for (int i = 0; i < 5; ++i) {
        // The step is recorded before the edit, so its entry holds the layers as they were: layer
        // 0 starts with three objects, so "Step 5" holds seven and the finished page has eight.
        push_history(app, "Step " + std::to_string(i + 1));
        page_of(app).layers[0].objects.push_back(panel_rect("S"));
    }
    return app;
}

}  // namespace

TEST(HistoryPanel, RowsNumberTheStepsOldestFirst) {
    EditorApp app = five_steps();
    EXPECT_EQ(history_row_labels(app), (std::vector<std::string>{"1. Step 1", "2. Step 2", "3. Step 3", "4. Step 4",
                                                                 "5. Step 5"}));
    EXPECT_FALSE(history_is_empty(app));
}

TEST(HistoryPanel, ARowUndoesItsStepAndEveryLaterOne) {
    EditorApp newest = five_steps();
    // Row 4 is the newest of five, so one undo runs and eight objects become seven.
    jump_to_history_row(newest, 4);
    EXPECT_EQ(newest.undo_stack.size(), 4u);
    EXPECT_EQ(newest.redo_stack.size(), 1u);
    EXPECT_EQ(page_of(newest).layers[0].objects.size(), 7u);
    EXPECT_EQ(newest.status, "Undo: Step 5");

    EditorApp oldest = five_steps();
    jump_to_history_row(oldest, 0);
    EXPECT_TRUE(oldest.undo_stack.empty());
    EXPECT_EQ(oldest.redo_stack.size(), 5u);
    EXPECT_EQ(page_of(oldest).layers[0].objects.size(), 3u);
    EXPECT_EQ(oldest.status, "Undo: Step 1");
    // Everything undone: the list is empty but the history is not.
    EXPECT_TRUE(history_row_labels(oldest).empty());
    // The five redo entries still count as history.
    EXPECT_FALSE(history_is_empty(oldest));

    EditorApp past = five_steps();
    // Rows run from 0 to 4, so 5 is the first index past the list and must undo nothing.
    jump_to_history_row(past, 5);
    EXPECT_EQ(past.undo_stack.size(), 5u);
}

TEST(HistoryPanel, ClearDropsBothStacksAndLeavesTheDocument) {
    EditorApp app = five_steps();
    // Undoes steps 5 and 4, leaving three undo and two redo entries, so the clear has something to
    // drop from both stacks.
    jump_to_history_row(app, 3);
    app.doc.dirty = false;
    const std::vector<Layer> layers = page_of(app).layers;
    clear_history(app);
    EXPECT_TRUE(app.undo_stack.empty());
    EXPECT_TRUE(app.redo_stack.empty());
    EXPECT_TRUE(history_is_empty(app));
    EXPECT_EQ(app.status, "History cleared");
    EXPECT_FALSE(app.doc.dirty);
    EXPECT_EQ(page_of(app).layers, layers);

    EditorApp empty = three_layer_app();
    EXPECT_TRUE(history_is_empty(empty));
    clear_history(empty);
    EXPECT_EQ(empty.status, "History cleared");
}

TEST(InfoPanel, ChannelsPositionAndSize) {
    EditorApp app = test_app_state();
    app.pointer_doc_pos.reset();
    InfoReadout readout = info_readout(app);
    EXPECT_EQ(readout.r, "232");
    EXPECT_EQ(readout.g, "163");
    EXPECT_EQ(readout.b, "61");
    EXPECT_EQ(readout.a, "255");
    EXPECT_EQ(readout.x, "—");
    EXPECT_EQ(readout.y, "—");
    EXPECT_EQ(readout.w, "1920");
    EXPECT_EQ(readout.h, "1080");

    // Channels as stored; the fill well, not the selected object's fill.
    app.fill_color = Rgba{100, 50, 0, 128};
    // The width is 110.4 - 10 = 100.4, shown as 100, and the height 60.6 - 10 = 50.6, shown as 51.
    Obj box = new_object(Rect{{10.0f, 10.0f}, {110.4f, 60.6f}, 0.0f, true}, opaque(1, 2, 3), std::nullopt);
    current_page_mut(app.doc).layers[0].objects.push_back(box);
    app.active_layer = 0;
    app.primary_selection = 0;
    app.pointer_doc_pos = Vec2f{12.5f, -0.3f};
    readout = info_readout(app);
    EXPECT_EQ(readout.r, "100");
    EXPECT_EQ(readout.a, "128");
    EXPECT_EQ(readout.x, "12");
    EXPECT_EQ(readout.y, "-0");
    EXPECT_EQ(readout.w, "100");
    EXPECT_EQ(readout.h, "51");

    // A stale primary falls back to the page; a page size no whole number
    // of pixels gives is not shown as one.
    app.primary_selection = 5;
    EXPECT_EQ(info_readout(app).w, "1920");
    // One infinite side turns both sizes into dashes, though the height is still finite.
    current_page_mut(app.doc).width = std::numeric_limits<float>::infinity();
    EXPECT_EQ(info_readout(app).w, "—");
    EXPECT_EQ(info_readout(app).h, "—");
}

TEST(InfoPanel, NumbersRoundTiesToEven) {
    const std::pair<float, const char*> cases[] = {
        {12.5f, "12"}, {13.5f, "14"}, {-0.4f, "-0"}, {0.0f, "0"}, {99.6f, "100"}, {-2.5f, "-2"}, {1919.5f, "1920"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(info_number(value), text) << value;
}
