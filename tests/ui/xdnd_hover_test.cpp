/*
 * Replays timed XDND messages into a FileHover and checks what can be read back: whether files
 * hover at a given time, and how many seconds remain until the hover lapses by itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/xdnd_hover.h"

using namespace tavorline;

namespace {

struct Step {
    XdndMessage message;
    double at;
};

}  // namespace

// The XDND messages of a drag, in order, and whether files hover at a time
// after them.
TEST(XdndHover, EnterAndPositionHoverUntilLeaveDropOrSilence) {
    using M = XdndMessage;
    struct Case {
        const char* what;
        std::vector<Step> steps;
        double now;
        bool hovering;
    };
    // Times are in seconds. The limit is inclusive: a position at 1.1 still counts at 1.1 +
    // kFileHoverTimeout, but not 0.1 later.
    const Case cases[] = {
        {"nothing yet", {}, 1.0, false},
        {"entered", {{M::Enter, 1.0}}, 1.5, true},
        {"held still since the last position", {{M::Enter, 1.0}, {M::Position, 1.1}}, 1.1 + kFileHoverTimeout, true},
        {"a source gone quiet", {{M::Enter, 1.0}, {M::Position, 1.1}}, 1.2 + kFileHoverTimeout, false},
        {"a later position keeps it", {{M::Enter, 1.0}, {M::Position, 9.0}}, 1.5 + kFileHoverTimeout, true},
        {"left", {{M::Enter, 1.0}, {M::Position, 1.1}, {M::Leave, 1.2}}, 1.3, false},
        {"dropped", {{M::Enter, 1.0}, {M::Position, 1.1}, {M::Drop, 1.2}}, 1.3, false},
        {"a new drag after a drop", {{M::Enter, 1.0}, {M::Drop, 1.2}, {M::Enter, 3.0}}, 3.1, true},
    };
    for (const Case& c : cases) {
        // A fresh state per case, so no drag leaks into the next row.
        FileHover hover;
        for (const Step& step : c.steps) note_xdnd_message(hover, step.message, step.at);
        EXPECT_EQ(files_hover_at(hover, c.now), c.hovering) << c.what;
    }
}

TEST(XdndHover, AsksForAFrameWhenTheHoverTimesOut) {
    FileHover hover;
    EXPECT_EQ(seconds_until_hover_ends(hover, 1.0), 0.0);
    // A position with no Enter before it is enough to start the countdown.
    note_xdnd_message(hover, XdndMessage::Position, 10.0);
    EXPECT_DOUBLE_EQ(seconds_until_hover_ends(hover, 12.0), kFileHoverTimeout - 2.0);
    // The hover ended one second earlier, at 10 + kFileHoverTimeout; the result stays at zero, not
    // -1.
    EXPECT_EQ(seconds_until_hover_ends(hover, 11.0 + kFileHoverTimeout), 0.0);
}
