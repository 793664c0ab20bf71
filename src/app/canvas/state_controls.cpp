/*
 * Reports and changes which animation state of the current page is shown, for the state buttons
 * and for timed playback. Both change the state through one helper, which switches the page and
 * then drops the object selection. Playback needs just one timestamp in the editor, restarted by
 * Play or Pause and by each advance.
 */
#include "app/canvas/state_controls.h"

#include <algorithm>

#include "app/editor_app.h"
#include "doc/document.h"

namespace tavorline {

namespace {

// The playback advance and First / Last clear the object selection only.
void show_state(EditorApp& app, Page& page, std::size_t index) {
    select_state(page, index);
    app.primary_selection.reset();
    app.selection.clear();
}

}  // namespace

StateNavigation state_navigation(const Document& doc) {
    const Page& page = current_page_ref(doc);
    StateNavigation nav;
    nav.count = page.states.size();
    if (nav.count == 0) return nav;
    nav.current = std::min(page.current_state, nav.count - 1);
    nav.has_next = nav.current + 1 < nav.count;
    nav.has_previous = nav.current > 0;
    return nav;
}

void go_to_state(EditorApp& app, std::size_t index) {
    Page& page = current_page_mut(app.doc);
    if (index >= page.states.size()) return;
    show_state(app, page, index);
}

void toggle_playback(EditorApp& app, double now) {
    app.playing = !app.playing;
    app.playback_clock = now;
}

double state_delay_seconds(std::uint32_t delay_cs) { return std::max(static_cast<double>(delay_cs) * 0.01, 0.05); }

bool advance_playback(EditorApp& app, double now) {
    if (!app.playing) return false;
    Page& page = current_page_mut(app.doc);
    std::size_t count = page.states.size();
    if (count < 2) {
        app.playing = false;
        return false;
    }
    // The stored index may lie past the last state, so it is clamped before it picks a delay.
    std::size_t current = std::min(page.current_state, count - 1);
    if (now - app.playback_clock >= state_delay_seconds(page.states[current].delay_cs)) {
        // Restarting from now means a late frame moves on by one state instead of skipping several
        // to catch up.
        app.playback_clock = now;
        show_state(app, page, (current + 1) % count);
    }
    return true;
}

}  // namespace tavorline
