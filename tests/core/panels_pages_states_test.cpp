/*
 * Checks the panels for pages and for the states within a page: their labels, what a click does,
 * and deleting, duplicating and setting delays. A page keeps its working layers beside a stored
 * copy for each state, so changing state has to store the working layers before it loads the
 * others. Moving to another page or state empties the selection, whose indices would otherwise
 * name objects in different layers. Choosing, deleting and duplicating leave the undo history
 * alone, while a changed delay adds a step.
 */
#include <gtest/gtest.h>

#include "app/edit/history.h"
#include "app/object/pages.h"
#include "app/panels/pages_states.h"
#include "panels_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

EditorApp three_page_app() {
    EditorApp app = three_layer_app();
    add_page(app);
    add_page(app);
    // A half pixel, so the label has to round: the tie goes to the even 1920, while the stored
    // width keeps its fraction.
    app.doc.pages[1].width = 1920.5f;
    app.doc.pages[1].height = 1080.0f;
    // Set back by hand so that each case starts from the first page and an unmarked document,
    // whatever adding pages did to them.
    app.doc.current_page = 0;
    app.doc.dirty = false;
    return app;
}

}  // namespace

TEST(PagesPanel, RowAndCountLabels) {
    EditorApp app = three_page_app();
    EXPECT_EQ(page_row_label(app, 0), "01  Page 1 (800×600)");
    EXPECT_EQ(page_row_label(app, 1), "02  Page 2 (1920×1080)");
    EXPECT_EQ(page_row_label(app, 2), "03  Page 3 (800×600)");
    // The rows are 0 to 2, so 3 has no page and gives an empty label.
    EXPECT_EQ(page_row_label(app, 3), "");
    EXPECT_EQ(page_count_label(3), "3 Pages");
    // Only a count of one takes the singular; zero is plural.
    EXPECT_EQ(page_count_label(1), "1 Page");
    EXPECT_EQ(page_count_label(0), "0 Pages");
    app.doc.pages[0].name = "50% ##x";
    EXPECT_EQ(page_row_label(app, 0), "01  50% ##x (800×600)");
}

TEST(PagesPanel, ChoosingAPageEmptiesTheSelection) {
    EditorApp app = three_page_app();
    app.active_layer = 1;
    app.primary_selection = 0;
    app.selection = {0, 1};
    app.selected_points = {2};
    app.cross_layer_selection = {{0, 1}};
    click_page_row(app, 2);
    EXPECT_EQ(app.doc.current_page, 2u);
    EXPECT_EQ(app.active_layer, 0u);
    EXPECT_FALSE(app.primary_selection);
    EXPECT_TRUE(app.selection.empty());
    EXPECT_TRUE(app.selected_points.empty());
    EXPECT_TRUE(app.cross_layer_selection.empty());
    EXPECT_TRUE(app.undo_stack.empty());
    // No page has this index, so the current page stays.
    click_page_row(app, 7);
    EXPECT_EQ(app.doc.current_page, 2u);
}

TEST(PagesPanel, DeleteAndDuplicate) {
    // Deleting page 0 while current leaves the former second page current.
    EditorApp first = three_page_app();
    first.doc.pages[1].name = "Second";
    first.primary_selection = 1;
    first.selection = {1};
    first.cross_layer_selection = {{1, 0}};
    delete_page_from_panel(first);
    ASSERT_EQ(first.doc.pages.size(), 2u);
    EXPECT_EQ(first.doc.current_page, 0u);
    EXPECT_EQ(first.doc.pages[0].name, "Second");
    EXPECT_TRUE(first.doc.dirty);
    EXPECT_FALSE(first.primary_selection);
    EXPECT_TRUE(first.selection.empty());
    EXPECT_TRUE(first.cross_layer_selection.empty());
    // Deleting a page adds no undo step.
    EXPECT_TRUE(first.undo_stack.empty());

    // Deleting the last page while current makes the page before it current.
    EditorApp last = three_page_app();
    last.doc.current_page = 2;
    // Index 2 no longer exists among the two pages left, so the current page has to move down to
    // 1.
    delete_page_from_panel(last);
    EXPECT_EQ(last.doc.pages.size(), 2u);
    EXPECT_EQ(last.doc.current_page, 1u);

    // One page: dimmed and inert.
    EditorApp single = three_layer_app();
    EXPECT_FALSE(can_delete_page(single));
    delete_page_from_panel(single);
    EXPECT_EQ(single.doc.pages.size(), 1u);
    EXPECT_FALSE(single.doc.dirty);

    // Duplicating Page 2 appends "Page 2 copy" and makes it current.
    EditorApp copy = three_page_app();
    copy.doc.current_page = 1;
    // One entry put in beforehand shows that duplicating neither adds to the history nor clears
    // it.
    push_history(copy, "Earlier");
    duplicate_page_from_panel(copy);
    ASSERT_EQ(copy.doc.pages.size(), 4u);
    EXPECT_EQ(copy.doc.pages[3].name, "Page 2 copy");
    EXPECT_EQ(copy.doc.pages[3].width, 1920.5f);
    EXPECT_EQ(copy.doc.current_page, 3u);
    EXPECT_EQ(copy.undo_stack.size(), 1u);
    EXPECT_TRUE(copy.doc.dirty);
}

TEST(StatesPanel, LabelsCountTheObjectsOfAllTheStatesLayers) {
    EditorApp app = three_layer_app();
    // A hidden layer still counts, so the label gives 3 + 2 + 0 = 5.
    page_of(app).layers[0].visible = false;
    // The hidden flag is copied into the stored state, so that the state's own layers carry it
    // when the label is made.
    sync_current_state(page_of(app));
    EXPECT_EQ(state_number_label(2), "03");
    EXPECT_EQ(state_row_label(app, 0), "State 1 (5)");
    EXPECT_EQ(state_row_label(app, 1), "");
}

TEST(StatesPanel, ChoosingAStateStoresTheWorkingLayersFirst) {
    EditorApp app = three_layer_app();
    add_state(app);
    add_state(app);
    // Goes back to the first of the three states, since the edit below is meant for it.
    click_state_row(app, 0);
    ASSERT_EQ(page_of(app).current_state, 0u);
    // Edit state 1's working layers, go to state 3 and back.
    page_of(app).layers[0].objects.push_back(panel_rect("Edited"));
    app.active_layer = 0;
    app.primary_selection = 0;
    app.selection = {0, 3};
    app.selected_points = {1};
    app.cross_layer_selection = {{1, 0}};
    click_state_row(app, 2);
    EXPECT_EQ(page_of(app).current_state, 2u);
    EXPECT_EQ(page_of(app).layers[0].objects.size(), 0u);
    EXPECT_FALSE(app.primary_selection);
    EXPECT_TRUE(app.selection.empty());
    EXPECT_TRUE(app.selected_points.empty());
    EXPECT_TRUE(app.cross_layer_selection.empty());
    // Coming back loads the stored copy: the three objects from the start and the added one make
    // four.
    click_state_row(app, 0);
    EXPECT_EQ(page_of(app).layers[0].objects.size(), 4u);
    EXPECT_EQ(page_of(app).layers[0].objects.back().name, "Edited");
    EXPECT_TRUE(app.undo_stack.empty());

    // The current state again, or a state that does not exist: only the
    // primary selection clears.
    app.primary_selection = 1;
    // This list must outlive both clicks, because the layers it points into do not change.
    app.selection = {1, 2};
    click_state_row(app, 0);
    click_state_row(app, 9);
    EXPECT_EQ(page_of(app).current_state, 0u);
    EXPECT_FALSE(app.primary_selection);
    EXPECT_EQ(app.selection, (std::vector<std::size_t>{1, 2}));
}

TEST(StatesPanel, DelaysAreHeldToTheirRangeAndMarkTheDocument) {
    EditorApp app = three_layer_app();
    add_state(app);
    app.doc.dirty = false;
    // Typed values are held to 1 to 1000. Of the six, -40 and 5000 end on the value already stored
    // and add no step. The changes to 1, 1000 and 250 make the three steps counted below, so the
    // first 7 has to match the delay the state starts with.
    const struct {
        std::int64_t typed;
        std::uint32_t stored;
    } cases[] = {{7, 7}, {0, 1}, {-40, 1}, {1000, 1000}, {5000, 1000}, {250, 250}};
    for (const auto& c : cases) {
        set_state_delay(app, 0, c.typed);
        EXPECT_EQ(page_of(app).states[0].delay_cs, c.stored) << c.typed;
    }
    EXPECT_TRUE(app.doc.dirty);
    EXPECT_EQ(app.undo_stack.size(), 3u);  // one for each value that changed the delay
    app.doc.dirty = false;
    // 250 is already stored, and state 5 does not exist, so neither call may mark the document.
    set_state_delay(app, 0, 250);
    set_state_delay(app, 5, 30);
    EXPECT_FALSE(app.doc.dirty);
}
