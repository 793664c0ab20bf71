#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/layout/window_reach.h"

using namespace tavorline;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The main window at 1360 × 860 and 960 × 640, and their rooms below the
// menu bar, toolbar and document tab row (79 points).
const Bounds kLarge{{0, 0}, {1360, 860}};
const Bounds kLargeOpening{{0, 79}, {1360, 860}};
const Bounds kSmall{{0, 0}, {960, 640}};
const Bounds kSmallOpening{{0, 79}, {960, 640}};

}  // namespace

// Failures name the place as (x, y) w × h; found by the test framework beside the type.
namespace tavorline {
void PrintTo(const WindowPlace& place, std::ostream* out) {
    *out << "(" << place.pos.x << ", " << place.pos.y << ") " << place.size.x << " × " << place.size.y;
}
}  // namespace tavorline

TEST(WindowReach, KeepsTheTopRowAndCloseBoxInsideAndShortensWhatIsTooTall) {
    struct Case {
        const char* what;
        WindowPlace place;
        Bounds room;
        ReachRule rule;
        WindowPlace kept;
    };
    const Case cases[] = {
        {"the third floating canvas at 1360 × 860 ends at the right edge", {{610, 176}, {860, 620}}, kLargeOpening,
         ReachRule::Whole, {{500, 176}, {860, 620}}},
        {"the second at 960 × 640 is shortened to the room and moved up", {{430, 148}, {860, 620}}, kSmallOpening,
         ReachRule::Whole, {{100, 79}, {860, 561}}},
        {"a window wholly inside stays", {{300, 200}, {400, 300}}, kLarge, ReachRule::Whole, {{300, 200}, {400, 300}}},
        {"a dragged window may hang out below", {{100, 700}, {300, 400}}, kLarge, ReachRule::TopRow,
         {{100, 700}, {300, 400}}},
        {"but keeps its top row above the bottom edge", {{100, 900}, {300, 400}}, kLarge, ReachRule::TopRow,
         {{100, 836}, {300, 400}}},
        {"and its close box left of the right edge", {{1200, 100}, {300, 200}}, kLarge, ReachRule::TopRow,
         {{1060, 100}, {300, 200}}},
        {"a place above and left of the window", {{-500, -40}, {300, 200}}, kLarge, ReachRule::TopRow,
         {{0, 0}, {300, 200}}},
        {"a hostile place from a workspace file", {{1e38f, -1e38f}, {236, 126}}, kSmallOpening, ReachRule::Whole,
         {{724, 79}, {236, 126}}},
        {"a window wider than the main window is narrowed", {{50, 100}, {2000, 300}}, kSmall, ReachRule::TopRow,
         {{0, 100}, {960, 300}}},
        {"the floating Panels Dock is shortened to end at the bottom", {{580, 294}, {256, 706}}, kLarge,
         ReachRule::Shortened, {{580, 294}, {256, 566}}},
        {"a Panels Dock past the bottom keeps its header row", {{580, 850}, {256, 706}}, kLarge, ReachRule::Shortened,
         {{580, 836}, {256, 24}}},
        {"a taller tool palette scrolls", {{900, 520}, {60, 486}}, kSmall, ReachRule::Shortened,
         {{900, 520}, {60, 120}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keep_in_reach(c.place, c.room, 24.0f, c.rule), c.kept) << c.what;
    }
}

TEST(WindowReach, NumbersThatAreNoPlaceLandInTheRoomsCorner) {
    struct Case {
        const char* what;
        WindowPlace place;
        Bounds room;
        WindowPlace kept;
    };
    const Case cases[] = {
        {"NaN corner", {{kNaN, 300}, {200, 100}}, kLarge, {{0, 0}, {200, 100}}},
        {"infinite corner", {{kInf, -kInf}, {200, 100}}, kLarge, {{0, 0}, {200, 100}}},
        {"NaN and negative sizes", {{10, 20}, {kNaN, -5}}, kLarge, {{10, 20}, {1, 1}}},
        {"an empty room", {{10, 20}, {200, 100}}, Bounds{{5, 5}, {5, 5}}, {{5, 5}, {1, 1}}},
        {"a room that is no number", {{10, 20}, {200, 100}}, Bounds{{kNaN, 0}, {kInf, 100}}, {{0, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        WindowPlace kept = keep_in_reach(c.place, c.room, kNaN, ReachRule::TopRow);
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

// "All Panels Floating": a column of windows from y 68, under the document
// tab row at 1360 × 860 and running past the bottom at 960 × 640.
TEST(WindowReach, WindowsOpeningTogetherKeepTheirArrangement) {
    const std::vector<WindowPlace> preset = {
        {{290, 68}, {236, 158}}, {{290, 224}, {236, 126}}, {{290, 348}, {236, 140}},
        {{290, 486}, {236, 140}}, {{74, 540}, {236, 138}},
    };
    std::vector<WindowPlace> large = preset;
    keep_opening_windows_in_reach(large, kLarge, kLargeOpening);
    for (std::size_t i = 0; i < preset.size(); ++i) {
        EXPECT_EQ(large[i].pos, (Vec2f{preset[i].pos.x, preset[i].pos.y + 11})) << "window " << i;
        EXPECT_EQ(large[i].size, preset[i].size) << "window " << i;
    }

    // At 960 × 640 the last window ran past the bottom edge (678): it is no
    // part of the arrangement and comes in by itself; the others move down
    // together and stay inside.
    std::vector<WindowPlace> small = preset;
    keep_opening_windows_in_reach(small, kSmall, kSmallOpening);
    EXPECT_EQ(small[0].pos, (Vec2f{290, 79}));
    EXPECT_EQ(small[3].pos, (Vec2f{290, 497}));
    EXPECT_EQ(small[4].pos, (Vec2f{74, 502}));
    for (const WindowPlace& place : small) {
        EXPECT_EQ(keep_in_reach(place, kSmallOpening, 0, ReachRule::Whole), place);
    }
}

TEST(WindowReach, OutOfReachWindowsDoNotDragTheOthersAlong) {
    // Saved at 1600 × 1000, one hostile: each of those comes in alone, and
    // the window in reach stays where it was.
    std::vector<WindowPlace> places = {
        {{1300, 820}, {260, 170}}, {{1e38f, -1e38f}, {236, 126}}, {{200, 300}, {236, 126}}};
    keep_opening_windows_in_reach(places, kSmall, kSmallOpening);
    EXPECT_EQ(places[0], (WindowPlace{{700, 470}, {260, 170}}));
    EXPECT_EQ(places[1], (WindowPlace{{724, 79}, {236, 126}}));
    EXPECT_EQ(places[2], (WindowPlace{{200, 300}, {236, 126}}));

    // A set taller than the room keeps its top row at the room's top.
    std::vector<WindowPlace> tall = {{{10, 20}, {200, 300}}, {{10, 330}, {200, 300}}};
    keep_opening_windows_in_reach(tall, kSmall, kSmallOpening);
    EXPECT_EQ(tall[0].pos, (Vec2f{10, 79}));
    EXPECT_EQ(tall[1].pos, (Vec2f{10, 340}));
}

// About (610 × 440) opened at 1920 × 1080 sits at (655, 310); the MCP console
// remembered at (630, 300), 660 × 480, from such a screen. Dialogs stay below
// the menu bar (26 points).
TEST(WindowReach, DialogsComeWhollyInsideAsTheyOpenAndAfterTheWindowShrinks) {
    struct Case {
        const char* what;
        WindowPlace place;
        DialogMoment moment;
        WindowPlace kept;
    };
    const Case cases[] = {
        {"About after the shrink to 960 × 640 brings its Close button in", {{655, 310}, {610, 440}},
         DialogMoment::Resized, {{350, 200}, {610, 440}}},
        {"the remembered MCP console opens inside", {{630, 300}, {660, 480}}, DialogMoment::Opening,
         {{300, 160}, {660, 480}}},
        {"one saved at a hostile place too", {{-1e38f, 1e38f}, {660, 480}}, DialogMoment::Opening,
         {{0, 160}, {660, 480}}},
        {"a dialog taller than the window is shortened to it", {{100, 100}, {500, 900}}, DialogMoment::Resized,
         {{100, 26}, {500, 614}}},
        {"a dialog wider than the window is narrowed", {{100, 100}, {1200, 300}}, DialogMoment::Opening,
         {{0, 100}, {960, 300}}},
        {"a dialog the user drags may hang out below", {{100, 500}, {440, 400}}, DialogMoment::Shown,
         {{100, 500}, {440, 400}}},
        {"but keeps its title bar and close box inside", {{800, 700}, {440, 400}}, DialogMoment::Shown,
         {{520, 616}, {440, 400}}},
    };
    for (const Case& c : cases) {
        const Bounds below_menu_bar{{0, 26}, {960, 640}};
        EXPECT_EQ(keep_dialog_in_reach(c.place, kSmall, below_menu_bar, 24.0f, c.moment), c.kept) << c.what;
    }
}
