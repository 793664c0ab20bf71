/*
 * Keeps each document's editing state, such as undo history and selection, while another document
 * is active. The active document's state lives directly in the app; parking swaps it into an entry
 * of `parked_working_states`, and unparking swaps it back and removes the entry. Entries are keyed
 * by `open_id` because tab indices change when tabs are swapped or closed. A floating document
 * takes its canvas state along, a docked one leaves it in the app.
 */
#include "app/files/working_state.h"

#include <algorithm>

#include "app/editor_app.h"
#include "app/files/document_tabs.h"

namespace tavorline {

namespace {

// What belongs to the document alone: a docked document shares the main
// canvas (its view requests, pointer and gesture) with every other one.
void swap_document_state(EditorApp& app, DocumentWorkingState& state) {
    using std::swap;
    swap(app.undo_stack, state.undo_stack);
    swap(app.redo_stack, state.redo_stack);
    swap(app.primary_selection, state.primary_selection);
    swap(app.selection, state.selection);
    swap(app.selected_points, state.selected_points);
    swap(app.cross_layer_selection, state.cross_layer_selection);
    swap(app.active_layer, state.active_layer);
}

}  // namespace

// Exchanges the document's own state plus that of its canvas. A new field that belongs to the
// document goes into swap_document_state, which both paths use; one that belongs to the canvas
// goes here.
void swap_working_state(EditorApp& app, DocumentWorkingState& state) {
    using std::swap;
    swap_document_state(app, state);
    swap(app.drag, state.drag);
    swap(app.pen_points, state.pen_points);
    swap(app.pen_handles, state.pen_handles);
    swap(app.pen_handle_drag, state.pen_handle_drag);
    swap(app.inline_edit_object, state.inline_edit_object);
    swap(app.inline_edit_recorded_for, state.inline_edit_recorded_for);
    swap(app.smart_guide_lines, state.smart_guide_lines);
    swap(app.pointer_doc_pos, state.pointer_doc_pos);
    swap(app.context_menu_at, state.context_menu_at);
    swap(app.canvas_viewport_size, state.canvas_viewport_size);
    swap(app.fit_view_requested, state.fit_view_requested);
    swap(app.view_reset_requested, state.view_reset_requested);
}

// The pointer refers to an entry inside the list, so it should not be kept while entries are added
// or removed.
DocumentWorkingState* parked_state_of(EditorApp& app, std::uint64_t document_id) {
    for (ParkedWorkingState& parked : app.parked_working_states) {
        if (parked.document_id == document_id) return &parked.state;
    }
    return nullptr;
}

void park_working_state(EditorApp& app, std::uint64_t document_id) {
    DocumentWorkingState* parked = parked_state_of(app, document_id);
    if (!parked) {
        app.parked_working_states.push_back(ParkedWorkingState{document_id, {}});
        parked = &app.parked_working_states.back().state;
    }
    *parked = DocumentWorkingState{};
    // As the entry was just reset, the swap both stores the app's state and leaves the app with a
    // default one. An old entry's contents would otherwise end up in the app.
    swap_working_state(app, *parked);
}

void park_active_working_state(EditorApp& app) {
    if (app.active_document >= app.documents.size()) return;
    // The id read next is the key of the entry, so ids have to be assigned first.
    ensure_document_ids(app);
    const std::uint64_t id = app.documents[app.active_document].open_id.value;
    if (is_floating_document(app, app.active_document)) {
        park_working_state(app, id);
        return;
    }
    DocumentWorkingState* parked = parked_state_of(app, id);
    if (!parked) {
        app.parked_working_states.push_back(ParkedWorkingState{id, {}});
        parked = &app.parked_working_states.back().state;
    }
    *parked = DocumentWorkingState{};
    // The canvas fields stay in the app for the next docked document, and the entry holds defaults
    // for them.
    swap_document_state(app, *parked);
}

bool unpark_active_working_state(EditorApp& app) {
    if (app.active_document >= app.documents.size()) return false;
    const std::uint64_t id = app.documents[app.active_document].open_id.value;
    auto found = std::find_if(app.parked_working_states.begin(), app.parked_working_states.end(),
                              [id](const ParkedWorkingState& parked) { return parked.document_id == id; });
    if (found == app.parked_working_states.end()) return false;
    // Whether the document floats now decides how much is swapped, not how it was parked.
    if (is_floating_document(app, app.active_document)) swap_working_state(app, found->state);
    else swap_document_state(app, found->state);
    // After the swap the entry holds what the app had before, which is dropped here. State still
    // needed must be parked beforehand.
    app.parked_working_states.erase(found);
    return true;
}

bool unpark_working_state(EditorApp& app, std::uint64_t document_id) {
    auto found = std::find_if(app.parked_working_states.begin(), app.parked_working_states.end(),
                              [document_id](const ParkedWorkingState& parked) { return parked.document_id == document_id; });
    if (found == app.parked_working_states.end()) return false;
    // Swaps the canvas state too, without asking whether the document floats.
    swap_working_state(app, found->state);
    app.parked_working_states.erase(found);
    return true;
}

void forget_closed_working_states(EditorApp& app) {
    // Relies on the closed document having left `app.documents` already; as long as it is listed,
    // its entry is kept.
    std::erase_if(app.parked_working_states, [&app](const ParkedWorkingState& parked) {
        return std::none_of(app.documents.begin(), app.documents.end(),
                            [&parked](const Document& doc) { return doc.open_id.value == parked.document_id; });
    });
}

}  // namespace tavorline
