#pragma once

// A control held over many frames, as a drag through a slider or a colour
// wheel gives, for the tests that every gesture is one undo step.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/inspector/edit_gestures.h"

namespace tavorline::testing {

// Holds control `held` for `frames` frames from frame 10, calling
// change(app, i, gesture) in frame 10 + i; then checks that the whole drag
// is one step that marks the document modified, that undo gives back what
// read(app) gave before and redo the change. Returns what read(app) gives
// after the change.
template <typename Change, typename Read>
std::string expect_held_gesture_is_one_step(EditorApp& app, std::uint32_t held, int frames, Change&& change, Read&& read) {
    const std::string original = read(app);
    for (int i = 0; i < frames; ++i) {
        const auto frame = static_cast<std::uint64_t>(10 + i);
        release_edit_gesture(app, held, frame);
        change(app, i, EditGesture{held, frame});
    }
    EXPECT_EQ(app.undo_stack.size(), 1u);
    EXPECT_TRUE(app.doc.dirty);
    const std::string changed = read(app);
    EXPECT_NE(changed, original);
    undo(app);
    EXPECT_EQ(read(app), original);
    redo(app);
    EXPECT_EQ(read(app), changed);
    return changed;
}

}  // namespace tavorline::testing
