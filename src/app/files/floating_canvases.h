#pragma once

// The bookkeeping of floating canvas windows without their drawing: which
// document each window shows, the swap of the working copy and of the
// document's own working state in and out of each window, the hover
// restore, and the return of windows to the tab strip. The windows are
// drawn in src/canvas/floating_canvases.cpp.

#include <cstddef>
#include <functional>
#include <optional>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// What one floating window reported in its frame.
struct FloatingWindowOutcome {
    bool pointer_inside = false;  // the pointer lies in the window's rectangle (edges included)
    bool returned = false;        // its close button or "Dock to Main Workspace"
};

// Draws the window of the document at `index`, which is then the working
// copy (`doc`, `active_document`, the working state and `current_file_path`
// are its own).
using FloatingWindowDrawer = std::function<FloatingWindowOutcome(EditorApp& app, std::size_t index)>;

// The floating step: every document of `floating_docs` in order, each
// swapped into the working copy (moved, never copied) with its own history
// and selection while its window draws, and its edits back in `documents`
// in the same frame. Afterwards the last window under the pointer makes its
// document active (not while a gesture on the active document is held), and
// returned windows leave `floating_docs`: "Canvas returned to the main
// workspace". Indices past the last document return at once.
void show_floating_canvases(EditorApp& app, const FloatingWindowDrawer& draw_window);

// The docked document the main canvas area shows while the active document
// floats: the docked one made active last, else the first docked one; none
// when every document floats.
std::optional<std::size_t> main_tab_document(const EditorApp& app);

// While the active document floats, the main canvas area shows the main
// tab's document: it is swapped into the working copy with its own history
// and selection for `draw_canvas`, as a floating window's is, and back out.
// A pointer inside the area (no gesture held on the active document) makes
// it the active document, as a floating window under the pointer does.
// Does nothing while the active document is docked or none is.
void show_main_tab_canvas(EditorApp& app, const FloatingWindowDrawer& draw_canvas);

// "{} — Tavorline Canvas" with the name as shown (`shown_document_name`).
std::string floating_canvas_title(const Document& doc);

// The first place of a document's window: (250 + 180 i, 120 + 28 i).
Vec2f floating_canvas_first_position(std::size_t index);

// Before the canvas area: every document gets its open id, parked states
// of closed documents go, and, where extra windows are system windows of
// their own, a floating active document gives way to the docked one with
// the lowest index.
void floating_canvas_bookkeeping(EditorApp& app, bool separate_windows);

}  // namespace tavorline
