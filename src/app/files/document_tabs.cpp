#include "app/files/document_tabs.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "doc/document.h"

namespace tavorline {

namespace {

// Removes entries equal to the closed index and lowers those after it.
void forget_closed_tab(std::vector<std::size_t>& indices, std::size_t closed) {
    std::erase(indices, closed);
    for (std::size_t& index : indices) {
        if (index > closed) --index;
    }
}

}  // namespace

void store_back(EditorApp& app) {
    if (app.active_document < app.documents.size()) app.documents[app.active_document] = clone_document(app.doc);
}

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

void note_tab_activated(EditorApp& app, std::size_t index) {
    std::size_t count = app.documents.size();
    std::erase_if(app.tab_history, [&](std::size_t entry) { return entry == index || entry >= count; });
    app.tab_history.insert(app.tab_history.begin(), index);
}

void switch_document(EditorApp& app, std::size_t index) {
    if (index >= app.documents.size()) return;
    store_back(app);
    app.active_document = index;
    note_tab_activated(app, index);
    load_tab(app, index);
    reset_working_state(app);
    app.view_reset_requested = true;
    app.status = fmt::format("Switched to {}", app.doc.name);
}

void close_document_tab(EditorApp& app, std::size_t index) {
    if (app.documents.size() < 2) {
        close_document(app);
        return;
    }
    if (index >= app.documents.size()) return;
    store_back(app);
    app.documents.erase(app.documents.begin() + static_cast<std::ptrdiff_t>(index));
    std::size_t remaining = app.documents.size();
    forget_closed_tab(app.floating_docs, index);
    forget_closed_tab(app.tab_history, index);

    std::size_t active = app.active_document;
    if (index == active) active = std::min(index, remaining - 1);
    else if (index < active) active -= 1;
    active = std::min(active, remaining - 1);
    app.active_document = active;
    note_tab_activated(app, active);
    if (app.pending_close_tab) {
        // A close that was waiting for an answer follows its tab, or lapses with it.
        if (*app.pending_close_tab == index) app.pending_close_tab.reset();
        else if (*app.pending_close_tab > index) *app.pending_close_tab -= 1;
    }

    load_tab(app, active);
    reset_working_state(app);
    app.view_reset_requested = true;
}

void close_document(EditorApp& app) {
    app.doc = new_default_document(1920.0f, 1080.0f);
    app.documents = {clone_document(app.doc)};
    app.floating_docs.clear();
    app.active_document = 0;
    app.tab_history = {0};
    app.current_file_path.reset();
    app.pending_close_tab.reset();
    reset_working_state(app);
    app.status = "Document closed";
}

}  // namespace tavorline
