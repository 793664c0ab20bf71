#pragma once

// What belongs to one document while it is edited, besides the document
// itself: its undo and redo steps, its selection and active layer, the
// gesture in progress, the pen path, the in-place text edit and its canvas's
// own requests. `EditorApp` holds the active document's in its own fields;
// every other open document keeps its own parked here, keyed by its open id:
// a tab switch parks the one left and takes back the one made active, and
// the floating step swaps them in and out (by swapping, not copying). A
// document's state is dropped only when it is closed. Tool settings and
// colours are the application's, shared by all.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/edit/history.h"
#include "app/tools.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

struct DocumentWorkingState {
    std::vector<UndoSnapshot> undo_stack;
    std::vector<UndoSnapshot> redo_stack;
    std::optional<std::size_t> primary_selection;
    std::vector<std::size_t> selection;
    std::vector<std::size_t> selected_points;
    std::vector<std::pair<std::size_t, std::size_t>> cross_layer_selection;
    std::size_t active_layer = 0;
    std::optional<CanvasDrag> drag;
    std::vector<Vec2f> pen_points;
    std::vector<PathHandles> pen_handles;
    std::optional<std::size_t> pen_handle_drag;
    std::optional<std::size_t> inline_edit_object;
    std::optional<std::size_t> inline_edit_recorded_for;
    SmartGuideLines smart_guide_lines;
    // The canvas that shows the document.
    std::optional<Vec2f> pointer_doc_pos;
    std::optional<Vec2f> context_menu_at;
    Vec2f canvas_viewport_size{980.0f, 660.0f};
    bool fit_view_requested = false;
    bool view_reset_requested = false;
};

// An open document's state while another one is active.
struct ParkedWorkingState {
    std::uint64_t document_id = 0;
    DocumentWorkingState state;
};

// Exchanges the application's working fields with `state`, field by field.
void swap_working_state(EditorApp& app, DocumentWorkingState& state);

// The parked state of the document, or null.
DocumentWorkingState* parked_state_of(EditorApp& app, std::uint64_t document_id);

// Parks the application's working fields under the document's id (replacing
// what was parked for it) and leaves fresh ones behind.
void park_working_state(EditorApp& app, std::uint64_t document_id);

// Parks the active document's working state under its open id (giving the
// open documents their ids first) when the active index names a tab: all of
// it for a floating document; for a docked one its history, redo steps,
// selection and active layer, while the main canvas keeps its own fields.
// The parked fields are fresh afterwards. Whatever makes another document
// active, or opens a new one, calls this first.
void park_active_working_state(EditorApp& app);

// Takes the parked state of the document now active back, in the same
// measure; true when there was one. Without one nothing changes.
bool unpark_active_working_state(EditorApp& app);

// Takes the document's parked state into the application's working fields,
// dropping the entry; true when there was one. Without one nothing changes.
bool unpark_working_state(EditorApp& app, std::uint64_t document_id);

// Drops the parked states of documents that are no longer open.
void forget_closed_working_states(EditorApp& app);

}  // namespace tavorline
