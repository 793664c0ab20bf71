#include "app/files/floating_canvases.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/files/document_tabs.h"
#include "app/files/tab_strip.h"
#include "doc/document.h"

namespace tavorline {

namespace {

// The parked state of the document, taken out of the list (a fresh one when
// none was parked).
DocumentWorkingState take_parked_state(EditorApp& app, std::uint64_t document_id) {
    DocumentWorkingState state;
    auto found = std::find_if(app.parked_working_states.begin(), app.parked_working_states.end(),
                              [document_id](const ParkedWorkingState& parked) { return parked.document_id == document_id; });
    if (found != app.parked_working_states.end()) {
        state = std::move(found->state);
        app.parked_working_states.erase(found);
    }
    return state;
}

void put_parked_state(EditorApp& app, std::uint64_t document_id, DocumentWorkingState state) {
    if (DocumentWorkingState* parked = parked_state_of(app, document_id)) {
        *parked = std::move(state);
        return;
    }
    app.parked_working_states.push_back(ParkedWorkingState{document_id, std::move(state)});
}

// Swapped, not copied: tab `index`'s document becomes the working copy and,
// with `own_state`, its parked state comes in too; the state it replaces is
// handed back to wait aside.
DocumentWorkingState bring_in_document(EditorApp& app, std::size_t index, bool own_state) {
    DocumentWorkingState waiting;
    if (own_state) {
        waiting = take_parked_state(app, app.documents[index].open_id.value);
        swap_working_state(app, waiting);
    }
    app.doc = std::move(app.documents[index]);
    app.active_document = index;
    app.current_file_path = app.doc.file_path;
    return waiting;
}

}  // namespace

std::string floating_canvas_title(const Document& doc) { return fmt::format("{} — Tavorline Canvas", shown_document_name(doc)); }

Vec2f floating_canvas_first_position(std::size_t index) {
    float i = static_cast<float>(index);
    return {250.0f + 180.0f * i, 120.0f + 28.0f * i};
}

void show_floating_canvases(EditorApp& app, const FloatingWindowDrawer& draw_window) {
    if (app.floating_docs.empty()) return;
    ensure_document_ids(app);
    const std::size_t count = app.documents.size();
    const std::size_t start = app.active_document;
    const bool start_in_range = start < count;
    const bool start_floating = start_in_range && is_floating_document(app, start);
    const std::uint64_t start_id = start_in_range ? app.documents[start].open_id.value : 0;
    // A press, drag or pen handle on the active document keeps it active
    // while the pointer crosses another window.
    const bool gesture_held = app.drag.has_value() || app.pen_handle_drag.has_value();

    // The working copy of a docked active document waits aside untouched
    // (its tab keeps its stored copy); a floating one goes into its tab,
    // where its window takes it like every other.
    Document held;
    if (start_floating) app.documents[start] = std::move(app.doc);
    else held = std::move(app.doc);

    std::size_t restore = start;
    std::vector<std::size_t> returned;
    bool list_changed = false;
    const std::vector<std::size_t> windows = app.floating_docs;
    for (std::size_t index : windows) {
        if (index >= count) {
            returned.push_back(index);
            continue;
        }
        const std::uint64_t id = app.documents[index].open_id.value;
        const bool own = index == start;
        // The window's document and its state come in, the active
        // document's state waits in `waiting`.
        DocumentWorkingState waiting = bring_in_document(app, index, !own);

        FloatingWindowOutcome outcome = draw_window(app, index);

        if (app.documents.size() != count || app.active_document != index || app.doc.open_id.value != id) {
            // An operation in the window opened or closed documents and left
            // the state as it does anywhere. The document that was active
            // gets its working copy and state back, and the other windows
            // follow next frame.
            for (Document& doc : app.documents) {
                if (doc.open_id.value != start_id || start_id == 0) continue;
                if (!start_floating) doc = std::move(held);
                if (!own) put_parked_state(app, start_id, std::move(waiting));
            }
            list_changed = true;
            break;
        }
        app.documents[index] = std::move(app.doc);
        if (!own) {
            swap_working_state(app, waiting);
            put_parked_state(app, id, std::move(waiting));
        }
        if (outcome.pointer_inside && !gesture_held) restore = index;
        if (outcome.returned) returned.push_back(index);
    }

    if (!list_changed) {
        std::size_t now = app.documents.size();
        std::size_t chosen = now == 0 ? 0 : std::min(restore, now - 1);
        if (!start_floating && start_in_range) {
            if (chosen == start) {
                app.doc = std::move(held);
            } else {
                app.documents[start] = std::move(held);
            }
        }
        if (chosen != start || start_floating || !start_in_range) {
            if (chosen != start && start_in_range) park_working_state(app, app.documents[start].open_id.value);
            if (chosen != start) unpark_working_state(app, app.documents[chosen].open_id.value);
            if (now > 0) app.doc = clone_document(app.documents[chosen]);
            else app.doc = std::move(held);
        }
        app.active_document = chosen;
        app.current_file_path = app.doc.file_path;
    }

    std::erase_if(app.floating_docs, [&returned](std::size_t index) {
        return std::find(returned.begin(), returned.end(), index) != returned.end();
    });
    if (returned.empty()) return;
    std::size_t last = returned.back();
    if (last < app.documents.size()) {
        if (last == app.active_document) {
            // Already the working copy: it keeps its history as it docks.
            note_tab_activated(app, last);
            app.view_reset_requested = true;
        } else {
            switch_document(app, last);
        }
    }
    app.status = "Canvas returned to the main workspace";
}

std::optional<std::size_t> main_tab_document(const EditorApp& app) {
    const std::size_t count = app.documents.size();
    for (std::size_t index : app.tab_history) {
        if (index < count && !is_floating_document(app, index)) return index;
    }
    std::vector<std::size_t> docked = docked_documents(app);
    if (docked.empty()) return std::nullopt;
    return docked.front();
}

void show_main_tab_canvas(EditorApp& app, const FloatingWindowDrawer& draw_canvas) {
    const std::size_t start = app.active_document;
    const std::size_t count = app.documents.size();
    if (start >= count || !is_floating_document(app, start)) return;
    const std::optional<std::size_t> shown = main_tab_document(app);
    if (!shown) return;
    ensure_document_ids(app);
    const std::size_t index = *shown;
    const std::uint64_t start_id = app.documents[start].open_id.value;
    const std::uint64_t id = app.documents[index].open_id.value;
    const bool gesture_held = app.drag.has_value() || app.pen_handle_drag.has_value();

    // The active document's working copy goes into its tab; the main tab's
    // document and state come in, the active one's state waits aside.
    app.documents[start] = std::move(app.doc);
    DocumentWorkingState waiting = bring_in_document(app, index, true);

    FloatingWindowOutcome outcome = draw_canvas(app, index);

    if (app.documents.size() != count || app.active_document != index || app.doc.open_id.value != id) {
        // An operation opened or closed documents and left the state as it
        // does anywhere; the document that was active keeps its own state.
        put_parked_state(app, start_id, std::move(waiting));
        return;
    }
    app.documents[index] = std::move(app.doc);
    if (outcome.pointer_inside && !gesture_held) {
        put_parked_state(app, start_id, std::move(waiting));
        note_tab_activated(app, index);
    } else {
        swap_working_state(app, waiting);
        put_parked_state(app, id, std::move(waiting));
        app.active_document = start;
    }
    app.doc = clone_document(app.documents[app.active_document]);
    app.current_file_path = app.doc.file_path;
}

void floating_canvas_bookkeeping(EditorApp& app, bool separate_windows) {
    ensure_document_ids(app);
    forget_closed_working_states(app);
    if (!separate_windows || !is_floating_document(app, app.active_document)) return;
    std::vector<std::size_t> docked = docked_documents(app);
    if (!docked.empty()) switch_document(app, docked.front());
}

}  // namespace tavorline
