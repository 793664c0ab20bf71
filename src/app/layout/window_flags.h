#pragma once

// What the windows step decides around the window bodies: where a window
// first appears, how big the file browser is, what the two prompts show,
// and what each close resets. The drawing is in src/layout/windows_by_flags.cpp.

#include <cstddef>
#include <string>
#include <vector>

#include "app/options.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// The usable area of the main window (its rectangle less the safe-area
// insets, coordinates on a 1/32 px grid).
struct UsableArea {
    Vec2f min;
    Vec2f max;

    Vec2f size() const { return {max.x - min.x, max.y - min.y}; }
    Vec2f centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
};

// A coordinate on the 1/32 px grid.
float round_to_32nd(float value);

// The default top-left corner: the area's centre plus `offset`.
Vec2f window_default_position(const UsableArea& area, Vec2f offset);

// The Command Palette opens centred horizontally, 54 px below the top.
Vec2f command_palette_position(const UsableArea& area);

struct FileBrowserGeometry {
    Vec2f size;      // opening size and largest size
    Vec2f minimum;   // S's width, min(S's height, 360)
    Vec2f position;  // top-left corner that centres it on the area
};

// S = the area less 48 on both axes, at least 420 × 300, at most 780 × 500
// (780 × 640 in Export mode).
FileBrowserGeometry file_browser_geometry(const UsableArea& area, BrowserMode mode);

// The Unsaved Changes prompt: the names of the dirty tabs in tab order (the
// working copy standing in for the active tab), as the window shows them
// (`shown_document_name`), and how many there are.
struct UnsavedChangesPrompt {
    std::size_t count = 0;
    std::vector<std::string> names;
    bool quit = false;  // set by the body when the user chose to quit
};
UnsavedChangesPrompt unsaved_changes_prompt(const EditorApp& app);

// The Save Changes? prompt for the tab waiting in `pending_close_tab`.
struct SaveChangesPrompt {
    std::string name;  // as shown (`shown_document_name`); "Untitled" when the index names no tab
    bool has_path = false;
    std::size_t index = 0;
    bool answered = false;  // set by the body's save, discard and cancel
};
SaveChangesPrompt save_changes_prompt(const EditorApp& app);

// After the Unsaved Changes body: a quit answer confirms the quit and asks
// the window to close; a closed window clears its flag and the pending
// save-all-then-quit.
void finish_unsaved_changes(EditorApp& app, const UnsavedChangesPrompt& prompt, bool window_open);

// After the Save Changes? body: a closed window clears the waiting tab and
// the tabs queued behind it; an answer clears the waiting tab.
void finish_save_changes(EditorApp& app, const SaveChangesPrompt& prompt, bool window_open);

// Closing the file browser without confirming (Escape, its close box,
// Cancel): it also abandons what was waiting for the confirmation, a
// save-all-then-quit, a Save All and the tab to close after a save, and the
// next opening starts centred.
void close_file_browser(EditorApp& app);

// The Save Changes? prompt's Cancel, which Escape does too: the tab stays
// open and the tabs queued behind it are forgotten.
void cancel_tab_close(EditorApp& app);

}  // namespace tavorline
