/*
 * Keeps the tab list, the working copy and the tab indices held elsewhere in step while tabs are
 * switched, swapped and closed. The active tab's stored copy can be out of date until `store_back`
 * runs, so switching, swapping and closing one of several tabs store back before they move or load
 * anything. Tabs are named by position, so a move or removal must also renumber the held indices.
 */
#include "app/files/document_tabs.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "doc/document.h"

namespace tavorline {

namespace {

void remap_list(std::vector<std::size_t>& indices, const TabIndexMap& map) {
    std::vector<std::size_t> kept;
    kept.reserve(indices.size());
    for (std::size_t index : indices) {
        if (auto mapped = map(index)) kept.push_back(*mapped);
    }
    indices = std::move(kept);
}

// A map that answers nothing empties the optional, so a close waiting on a removed tab does not
// pass to the tab that took its place.
void remap_optional(std::optional<std::size_t>& index, const TabIndexMap& map) {
    if (index) index = map(*index);
}

}  // namespace

void remap_held_tab_indices(EditorApp& app, const TabIndexMap& map) {
    remap_list(app.floating_docs, map);
    remap_list(app.tab_history, map);
    remap_list(app.tab_close_queue, map);
    remap_optional(app.pending_close_tab, map);
    remap_optional(app.close_after_save, map);
}

const Document& tab_document(const EditorApp& app, std::size_t index) {
    return index == app.active_document ? app.doc : app.documents[index];
}

const std::optional<std::string>& tab_file_path(const EditorApp& app, std::size_t index) {
    return index == app.active_document ? app.current_file_path : app.documents[index].file_path;
}

void store_back(EditorApp& app) {
    if (app.active_document < app.documents.size()) app.documents[app.active_document] = clone_document(app.doc);
}

// The index is not checked here. The path comes from the loaded document, so one held in
// `current_file_path` alone is overwritten.
void load_tab(EditorApp& app, std::size_t index) {
    app.doc = clone_document(app.documents[index]);
    app.current_file_path = app.doc.file_path;
}

void reset_working_state(EditorApp& app) {
    app.primary_selection.reset();
    app.selection.clear();
    app.selected_points.clear();
    app.cross_layer_selection.clear();
    app.active_layer = 0;
    app.undo_stack.clear();
    app.redo_stack.clear();
    app.texture_cache.clear();
}

// Entries are checked against the present tab count, so after a removal this runs once the held
// indices are renumbered. With three tabs, a history of 2, 0, 1 becomes 1, 2, 0 when tab 1 is
// activated.
void note_tab_activated(EditorApp& app, std::size_t index) {
    std::size_t count = app.documents.size();
    std::erase_if(app.tab_history, [&](std::size_t entry) { return entry == index || entry >= count; });
    app.tab_history.insert(app.tab_history.begin(), index);
}

bool is_floating_document(const EditorApp& app, std::size_t index) {
    return std::find(app.floating_docs.begin(), app.floating_docs.end(), index) != app.floating_docs.end();
}

// The earliest tab with an id keeps it: ids 5, 0, 5 with `next_document_id` at 9 become 5, 9, 10.
void ensure_document_ids(EditorApp& app) {
    for (std::size_t i = 0; i < app.documents.size(); ++i) {
        std::uint64_t& id = app.documents[i].open_id.value;
        bool taken = id == 0;
        for (std::size_t j = 0; j < i && !taken; ++j) taken = app.documents[j].open_id.value == id;
        if (taken) id = app.next_document_id++;
    }
    if (app.active_document < app.documents.size()) app.doc.open_id = app.documents[app.active_document].open_id;
}

void switch_document(EditorApp& app, std::size_t index) {
    if (index >= app.documents.size()) return;
    ensure_document_ids(app);
    store_back(app);
    // The document left keeps its history, redo steps and selection for when
    // it is active again, and the one made active takes its own back; the
    // active tab made active again keeps them where they are.
    const bool staying = index == app.active_document;
    // Parking comes while `active_document` and `doc` still describe the tab being left; the lines
    // below replace both.
    if (!staying) park_active_working_state(app);
    app.active_document = index;
    note_tab_activated(app, index);
    load_tab(app, index);
    if (!staying && !unpark_active_working_state(app)) reset_working_state(app);
    app.texture_cache.clear();
    app.view_reset_requested = true;
    app.status = fmt::format("Switched to {}", app.doc.name);
}

void close_document_tab(EditorApp& app, std::size_t index) {
    // An index naming no tab (a late answer to a prompt) closes nothing,
    // not even the last document.
    if (index >= app.documents.size() && !app.documents.empty()) return;
    if (app.documents.size() < 2) {
        close_document(app);
        return;
    }
    // Needed even when another tab is closed: `load_tab` below reloads the active document from
    // its stored copy, and edits not stored here would be lost.
    store_back(app);
    const bool closing_active = index == app.active_document;
    app.documents.erase(app.documents.begin() + static_cast<std::ptrdiff_t>(index));
    std::size_t remaining = app.documents.size();
    remap_held_tab_indices(app, [index](std::size_t held) -> std::optional<std::size_t> {
        if (held == index) return std::nullopt;
        return held > index ? held - 1 : held;
    });

    // The remap leaves the active index alone, so it is moved here. With three tabs and tab 2
    // active, closing tab 0 gives 1, and closing tab 2 itself gives min(2, 1) = 1.
    std::size_t active = app.active_document;
    if (index == active) active = std::min(index, remaining - 1);
    else if (index < active) active -= 1;
    active = std::min(active, remaining - 1);
    app.active_document = active;
    note_tab_activated(app, active);

    load_tab(app, active);
    forget_closed_working_states(app);
    // The closed document's state goes with it; the active document's stays
    // when another tab was closed.
    if (closing_active && !unpark_active_working_state(app)) reset_working_state(app);
    app.texture_cache.clear();
    app.view_reset_requested = true;
}

void swap_document_tabs(EditorApp& app, std::size_t a, std::size_t b) {
    std::size_t count = app.documents.size();
    if (a >= count || b >= count || a == b) return;
    store_back(app);
    std::swap(app.documents[a], app.documents[b]);
    // The active index goes through this map too: swapping 0 and 2 with tab 0 active makes it 2.
    // The map answers for every index, which the dereference below relies on.
    TabIndexMap map = [a, b](std::size_t held) -> std::optional<std::size_t> {
        if (held == a) return b;
        if (held == b) return a;
        return held;
    };
    remap_held_tab_indices(app, map);
    // The working copy stays the active document, now under its new index.
    app.active_document = *map(app.active_document);
}

// No old index or parked state has a tab to belong to afterwards, so they are cleared rather than
// remapped.
void close_document(EditorApp& app) {
    app.doc = new_default_document(1920.0f, 1080.0f);
    app.documents = {clone_document(app.doc)};
    app.floating_docs.clear();
    app.active_document = 0;
    app.tab_history = {0};
    app.current_file_path.reset();
    app.pending_close_tab.reset();
    app.close_after_save.reset();
    app.tab_close_queue.clear();
    app.parked_working_states.clear();
    reset_working_state(app);
    app.status = "Document closed";
}

}  // namespace tavorline
