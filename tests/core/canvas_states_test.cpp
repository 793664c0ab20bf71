/*
 * Checks moving between a page's animation states by hand and by timed playback. The page's own
 * layers are the working copy, while each state keeps stored layers; leaving a state writes the
 * working copy back before the next state is loaded. Playback takes the current time as an
 * argument, so the tests choose exact moments instead of waiting. The number of objects on the
 * page tells which state is showing.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "app/canvas/state_controls.h"
#include "app/object/pages.h"
#include "test_support.h"

using namespace tavorline;
using tavorline::testing::active_objects;
using tavorline::testing::rect_object;

namespace {

// A page with `count` states; state i holds i + 1 objects.
EditorApp app_with_states(std::size_t count, std::uint32_t delay_cs = 7) {
    EditorApp app = test_app_state();
    Page& page = current_page_mut(app.doc);
    page.states.clear();
    for (std::size_t i = 0; i < count; ++i) {
        AnimationState state = new_state(fmt::format("State {}", i + 1));
        state.delay_cs = delay_cs;
        // Each state starts from the page's own layers, so the object counts hold only while the
        // first of those layers exists and is empty.
        state.layers = page.layers;
        for (std::size_t k = 0; k <= i; ++k) state.layers[0].objects.push_back(rect_object(0, 0, 1, 1));
        page.states.push_back(std::move(state));
    }
    page.current_state = 0;
    // The working copy must match state 0, or leaving that state would store the wrong layers in
    // it. With no states there is nothing to copy.
    if (count > 0) page.layers = page.states[0].layers;
    return app;
}

}  // namespace

TEST(CanvasStates, NavigationFacts) {
    EditorApp app = app_with_states(3);
    StateNavigation nav = state_navigation(app.doc);
    EXPECT_TRUE(nav.shown());
    EXPECT_EQ(nav.count, 3u);
    EXPECT_FALSE(nav.has_previous);
    EXPECT_TRUE(nav.has_next);
    current_page_mut(app.doc).current_state = 9;  // read clamped to the last state
    nav = state_navigation(app.doc);
    EXPECT_EQ(nav.current, 2u);
    EXPECT_FALSE(nav.has_next);
    EXPECT_TRUE(nav.has_previous);
    EXPECT_FALSE(state_navigation(app_with_states(1).doc).shown());
}

TEST(CanvasStates, FirstAndLastKeepTheWorkAndClearTheSelection) {
    EditorApp app = app_with_states(3);
    // The edit goes to the working copy only; the stored state still has one object until it is
    // left.
    active_objects(app).push_back(rect_object(5, 5, 6, 6));  // an edit to state 1
    app.primary_selection = 0;
    // These indices refer to objects of the state being left, so they must not survive the move.
    app.selection = {0, 1};
    app.status = "before";
    go_to_state(app, 2);
    Page& page = current_page_mut(app.doc);
    EXPECT_EQ(page.current_state, 2u);
    EXPECT_EQ(page.layers[0].objects.size(), 3u);
    // One original object plus the edit shows that the work was stored on leaving.
    EXPECT_EQ(page.states[0].layers[0].objects.size(), 2u);
    EXPECT_FALSE(app.primary_selection);
    EXPECT_TRUE(app.selection.empty());
    EXPECT_EQ(app.status, "before");
    EXPECT_EQ(app.undo_stack.size(), 0u);
    go_to_state(app, 0);
    EXPECT_EQ(current_page_ref(app.doc).layers[0].objects.size(), 2u);
}

TEST(CanvasStates, DelayHasAFloorOfFiftyMilliseconds) {
    struct Case {
        std::uint32_t delay_cs;
        double seconds;
    };
    // Delays are in hundredths of a second: 4 is raised to 0.05, 5 is exactly the floor and 7
    // passes through as 0.07.
    const Case cases[] = {{0, 0.05}, {4, 0.05}, {5, 0.05}, {50, 0.5}, {7, 0.07}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(state_delay_seconds(c.delay_cs), c.seconds);
}

TEST(CanvasStates, PlaybackAdvancesAfterEachDelayAndLoops) {
    EditorApp app = app_with_states(2, 50);
    // Cleared here so that the later check shows whether playback itself marks the document as
    // changed.
    app.doc.dirty = false;
    toggle_playback(app, 10.0);
    EXPECT_TRUE(app.playing);
    // The result says that playback is still running, not that the state changed: only 0.3 of the
    // 0.5 seconds have passed.
    EXPECT_TRUE(advance_playback(app, 10.3));
    EXPECT_EQ(current_page_ref(app.doc).current_state, 0u);
    EXPECT_TRUE(advance_playback(app, 10.5));
    EXPECT_EQ(current_page_ref(app.doc).current_state, 1u);
    EXPECT_EQ(current_page_ref(app.doc).layers[0].objects.size(), 2u);
    // The next delay runs from the frame of the change.
    EXPECT_TRUE(advance_playback(app, 10.9));
    EXPECT_EQ(current_page_ref(app.doc).current_state, 1u);
    // The last change was at 10.5, so 0.5 seconds are up again and state 1 wraps round to state 0.
    EXPECT_TRUE(advance_playback(app, 11.0));
    EXPECT_EQ(current_page_ref(app.doc).current_state, 0u);
    EXPECT_FALSE(app.doc.dirty);
    EXPECT_TRUE(app.undo_stack.empty());

    toggle_playback(app, 12.0);
    EXPECT_FALSE(app.playing);
    EXPECT_FALSE(advance_playback(app, 20.0));
    EXPECT_EQ(current_page_ref(app.doc).current_state, 0u);
}

TEST(CanvasStates, PlaybackStopsOnAPageWithOneState) {
    EditorApp app = app_with_states(1);
    // Set directly rather than through toggle_playback, so advance_playback itself has to notice
    // the single state and stop.
    app.playing = true;
    EXPECT_FALSE(advance_playback(app, 1.0));
    EXPECT_FALSE(app.playing);
}

TEST(CanvasStates, PlayOnTheLastStateShowsTheFirstAfterItsDelay) {
    EditorApp app = app_with_states(3, 10);
    go_to_state(app, 2);
    toggle_playback(app, 0.0);
    // Starting does not jump to the first state; the last one stays for its full 0.1 seconds.
    advance_playback(app, 0.05);
    EXPECT_EQ(current_page_ref(app.doc).current_state, 2u);
    advance_playback(app, 0.1);
    EXPECT_EQ(current_page_ref(app.doc).current_state, 0u);
}
