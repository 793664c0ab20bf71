/*
 * Drives the undo and redo stacks through real edits on a test app and checks what each step
 * restores: objects, page, page size and selection. Each edit records its step before it changes
 * the document, and undo puts that recorded state back. Steps name their page by index, so code
 * that adds or removes pages has to tell the history afterwards.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "test_support.h"

using namespace tavorline;
using tavorline::testing::active_objects;
using tavorline::testing::rect_object;

namespace {

// Recording must come first, since a step holds the state before the change. Each call adds one
// object and one step, so the object count shows how many edits are in force.
void edit(EditorApp& app, const std::string& label) {
    push_history(app, label);
    add_object(app, rect_object(0, 0, 10, 10));
}

}  // namespace

TEST(History, KeepsThirtyTwoStepsAndDropsTheOldest) {
    EditorApp app = test_app_state();
    for (int i = 1; i <= 33; ++i) edit(app, fmt::format("Edit {}", i));
    ASSERT_EQ(app.undo_stack.size(), 32u);
    EXPECT_EQ(app.undo_stack.front().label, "Edit 2");
    EXPECT_EQ(app.undo_stack.back().label, "Edit 33");
}

TEST(History, UndoAndRedoRestoreLayersAndReport) {
    EditorApp app = test_app_state();
    for (const char* label : {"One", "Two", "Three"}) edit(app, label);
    undo(app);
    undo(app);
    EXPECT_EQ(app.status, "Undo: Two");
    EXPECT_EQ(active_objects(app).size(), 1u);
    EXPECT_EQ(app.redo_stack.size(), 2u);
    // The page's layers and those of its first state must be restored together, or they would
    // disagree after an undo.
    EXPECT_EQ(current_page_ref(app.doc).states[0].layers, current_page_ref(app.doc).layers);

    redo(app);
    EXPECT_EQ(app.status, "Redo: Two");
    EXPECT_EQ(active_objects(app).size(), 2u);

    // A new edit after an undo drops the steps that could have been redone, as they no longer
    // follow from the document.
    edit(app, "Four");
    EXPECT_TRUE(app.redo_stack.empty());
}

TEST(History, EmptyStacksChangeNothing) {
    EditorApp app = test_app_state();
    app.status = "unchanged";
    undo(app);
    redo(app);
    EXPECT_EQ(app.status, "unchanged");
    EXPECT_FALSE(app.doc.dirty);
}

TEST(History, UndoReturnsToThePageOfTheStep) {
    EditorApp app = test_app_state();
    app.doc.pages.push_back(new_page("Page 2", 640, 480));
    app.doc.current_page = 1;
    edit(app, "On page 2");
    app.doc.current_page = 0;
    undo(app);
    EXPECT_EQ(app.doc.current_page, 1u);
    EXPECT_TRUE(app.doc.pages[1].layers[0].objects.empty());
    EXPECT_EQ(app.doc.width, 640.0f);
    EXPECT_EQ(app.doc.height, 480.0f);
    EXPECT_TRUE(app.doc.dirty);
}

TEST(History, UndoClearsTheTextureCache) {
    EditorApp app = test_app_state();
    edit(app, "One");
    app.texture_cache.textures[1] = 7;
    // The cached entry is emptied, but its value 7 moves to the released list and is not simply
    // forgotten.
    undo(app);
    EXPECT_TRUE(app.texture_cache.empty());
    EXPECT_EQ(app.texture_cache.released, (std::vector<std::uint64_t>{7}));
}

TEST(History, SelectionIsClampedAfterUndo) {
    struct Case {
        std::optional<std::size_t> primary;
        std::vector<std::size_t> selection;
        std::size_t objects_left;
        std::optional<std::size_t> primary_after;
        std::vector<std::size_t> selection_after;
    };
    // A primary index past the end moves to the last object, 5 to 2 with three left, while
    // selected indices past the end are dropped. If that leaves the selection empty, the primary
    // fills it; otherwise it is not added, as in the third case.
    const Case cases[] = {
        {5, {}, 3, 2, {2}},
        {5, {5}, 0, std::nullopt, {}},
        {2, {0, 4, 1}, 3, 2, {0, 1}},
        {std::nullopt, {7, 8}, 3, std::nullopt, {}},
        {4, {4}, 3, 2, {2}},
    };
    for (const Case& c : cases) {
        EditorApp app = test_app_state();
        // These objects are added without a step, so the undo removes just the one from "More".
        for (std::size_t i = 0; i < c.objects_left; ++i) add_object(app, rect_object(0, 0, 1, 1));
        edit(app, "More");
        app.primary_selection = c.primary;
        app.selection = c.selection;
        undo(app);
        EXPECT_EQ(app.primary_selection, c.primary_after);
        EXPECT_EQ(app.selection, c.selection_after);
    }
}

TEST(History, StepsFollowTheirPageWhenPagesChange) {
    EditorApp app = test_app_state();
    app.doc.pages.push_back(new_page("Page 2", 300, 200));
    app.doc.pages.push_back(new_page("Page 3", 300, 200));
    app.doc.current_page = 2;
    edit(app, "On page 3");
    app.doc.current_page = 0;
    edit(app, "On page 1");

    // Page 2 goes: the step of page 3 now names index 1.
    app.doc.pages.erase(app.doc.pages.begin() + 1);
    // Called after the page has gone, with the index it had: steps above that index move down by
    // one, and steps on it are dropped.
    history_page_removed(app, 1);
    ASSERT_EQ(app.undo_stack.size(), 2u);
    EXPECT_EQ(app.undo_stack[0].page_index, 1u);

    // Page 1 goes: its step is dropped instead of landing on another page.
    app.doc.pages.erase(app.doc.pages.begin());
    history_page_removed(app, 0);
    ASSERT_EQ(app.undo_stack.size(), 1u);
    EXPECT_EQ(app.undo_stack[0].label, "On page 3");
    EXPECT_EQ(app.undo_stack[0].page_index, 0u);

    // A page inserted before it moves the step along.
    app.doc.pages.insert(app.doc.pages.begin(), new_page("New", 10, 10));
    history_page_inserted(app, 0);
    EXPECT_EQ(app.undo_stack[0].page_index, 1u);
    app.doc.current_page = 0;
    undo(app);
    EXPECT_EQ(app.doc.current_page, 1u);
    EXPECT_EQ(app.doc.pages[1].name, "Page 3");
    // The undo landed on the moved page and left the inserted one alone.
    EXPECT_TRUE(app.doc.pages[0].layers[0].objects.empty());
}
