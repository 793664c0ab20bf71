#pragma once

// The animation-state controls under the canvas and state playback.

#include <cstddef>
#include <cstdint>

namespace tavorline {

struct EditorApp;
struct Document;

// What the state buttons show, worked out once per frame before any acts.
struct StateNavigation {
    std::size_t count = 0;
    std::size_t current = 0;  // clamped to the last state
    bool has_next = false;
    bool has_previous = false;
    bool shown() const { return count >= 2; }
};
StateNavigation state_navigation(const Document& doc);

// First State and Last State: the working layers go back into the current
// state, the chosen state becomes current with a copy of its layers, and the
// selection is cleared. No status, no undo step.
void go_to_state(EditorApp& app, std::size_t index);

// Play and Pause: toggles playback and stamps the press time, so the first
// advance comes one full delay later.
void toggle_playback(EditorApp& app, double now);

// How long a state is shown: max(delay_cs × 0.01, 0.05) seconds.
double state_delay_seconds(std::uint32_t delay_cs);

inline constexpr double kPlaybackRepaintSeconds = 0.04;

// The playback tick at input time `now`: nothing while stopped; a page with
// fewer than two states stops playback; once the current state's delay has
// passed the next state (wrapping) becomes current. Returns true while
// playback runs, when the caller asks for a repaint after 40 ms.
bool advance_playback(EditorApp& app, double now);

}  // namespace tavorline
