#pragma once

// When the window needs its next frame. The window draws only for input, a
// change of state, an animation that asks for frames, or a deadline (the
// next auto-save, the caret's blink); in between it waits for events. After
// input the toolkit needs a few frames to settle: a popup or window that
// appears is sized in one frame and drawn in the next, a table that appears
// fits its columns in the frames after, a hover shows a frame after the
// pointer came. The pacer keeps frames coming until two frames in
// a row leave the toolkit as they found it.

#include <cstdint>
#include <optional>

namespace tavorline {

// What the toolkit holds at the end of a frame, in short.
struct ToolkitSummary {
    std::uint64_t hash = 0;  // widget and window state that another frame could change
    bool pending = false;    // the toolkit has work left for the next frame
};

// Call after the frame has ended (Render).
ToolkitSummary summarize_toolkit_frame();

// Seconds until the caret of the text field being edited shows or hides;
// none while no field is edited, its text is selected (no caret is drawn
// then) or the caret does not blink.
std::optional<double> caret_blink_delay();

// Seconds until the toolkit writes its layout memory (window places and
// sizes), which it does a few seconds after they changed, in the first frame
// after that time; none while nothing waits to be written.
std::optional<double> layout_memory_delay();

// Writes the layout memory at once, between frames, so that its timer needs
// no frame of its own; with no file named (the window's shell names none and
// writes the file itself), raises io.WantSaveIniSettings instead.
void write_layout_memory();

inline constexpr int kFramesAfterInput = 1;
// A toolkit that goes on changing by itself is followed no further than this
// many frames without input; what animates asks for its own frames.
inline constexpr int kMostSettlingFrames = 8;

struct FramePacer {
    int frames_owed = 0;
    int settling_run = 0;
    std::uint64_t last_hash = 0;
};

// Counts one drawn frame: `had_input` when the frame was given input.
void note_frame(FramePacer& pacer, bool had_input, const ToolkitSummary& summary);

}  // namespace tavorline
