#pragma once

// The strips that frame the canvas of a document: the view-mode row with the
// page chooser above it, and the view toggle strip below it with the
// resolution, page size and zoom choosers and the state controls.

namespace tavorline {

struct EditorApp;

// Inside a left-to-right row: the four view-mode entries, then the page chooser.
void view_mode_buttons(EditorApp& app);

// The page chooser: the current page's name; its list names every page and
// ends with "(+) Add Page…".
void page_chooser(EditorApp& app);

// Inside the strip under a canvas, as wide as it is: the export format, the
// snap, rulers, grid and infinite-canvas toggles, and at its right end the
// choosers and the state controls. Compact below 700 px.
void view_toggle_strip_host(EditorApp& app);

}  // namespace tavorline
