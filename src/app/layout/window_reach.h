#pragma once

// Windows kept within reach of the main window: the floating canvas
// windows, the floating panel groups, the floating Panels Dock, the
// floating tool palette, and the dialogs, tool windows and command palette. Wherever a place comes from (a cascade, a preset,
// the toolkit's memory, a workspace saved on a larger screen, a drag), the
// window's top row with its close box stays inside the main window, and a
// window taller or wider than the main window is cut to it and scrolls.

#include <cstdint>
#include <span>

#include "doc/model.h"
#include "geometry/geometry.h"

namespace tavorline {

// A floating window's top-left corner and size, in window points.
struct WindowPlace {
    Vec2f pos;
    Vec2f size;

    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// How much of a window must lie inside the room.
enum class ReachRule {
    TopRow,     // the top row over the whole width (the title and the close box
                // at its right end); the rest may hang out below the bottom edge
    Whole,      // the whole window
    Shortened,  // the top row, and the window shortened to end at the bottom edge
};

// Narrows the window to the room's width and, when it is taller than the
// room, shortens it to the room's height; then moves it the least that puts
// what the rule asks inside the room (`top_row` high for the top row, at
// least 1 point; with `Shortened` the window keeps its place and loses what
// lies below the room). A corner that is not finite counts as the room's
// top-left corner, a side that is not finite or under 1 as 1; a room whose
// corner is not finite is 1 × 1 at (0, 0), one smaller than 1 × 1 is 1 × 1.
WindowPlace keep_in_reach(WindowPlace place, Bounds room, float top_row, ReachRule rule);

// Windows that open together (a preset's, a restored workspace's), each
// ending wholly inside `opening_room`. Those that lie wholly inside
// `main_room` keep their arrangement: they move up or down together by the
// least that brings their common extent inside `opening_room` (as far as it
// is tall enough), then each is kept inside. The others (saved on a larger
// screen, or hostile) are kept inside one by one.
void keep_opening_windows_in_reach(std::span<WindowPlace> places, Bounds main_room, Bounds opening_room);

// The frame in which a dialog's place is checked.
enum class DialogMoment : std::uint8_t {
    Opening,  // opening, or coming back from the toolkit's memory
    Resized,  // the first frame after the main window changed size
    Shown,    // any other frame
};

// A dialog, tool window or the command palette, whose buttons lie along its
// bottom: wholly inside `dialog_room` (the main window below its menu bar)
// as it opens and after the main window changed size, either shortened to
// the room when taller and narrowed when wider, to scroll; otherwise, while
// the user moves it, with its top row (`top_row` high) inside the main
// window, as the floating windows keep theirs, and never larger than the room.
WindowPlace keep_dialog_in_reach(WindowPlace place, Bounds main_room, Bounds dialog_room, float top_row,
                                 DialogMoment moment);

}  // namespace tavorline
