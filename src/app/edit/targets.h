#pragma once

// How the editing operations find the objects they act on, and how an
// operation that may turn out to change nothing records its undo step.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "doc/document.h"

namespace tavorline {

// The layer at `active_layer` of the current page, or nothing when that index
// names no layer (unlike `active_layer_mut`, the index is not clamped: the
// operations change no object then).
Layer* exact_active_layer(EditorApp& app);
const Layer* exact_active_layer(const EditorApp& app);

// `selection` in its order, then `primary_selection` when set and not in it.
std::vector<std::size_t> gathered_indices(const EditorApp& app);

// Sorted ascending, repeats dropped.
std::vector<std::size_t> sorted_unique(std::vector<std::size_t> indices);

// The (layer, index) places of the selected objects of the current page
// that exist, in the order of `selected_objects`.
std::vector<std::pair<std::size_t, std::size_t>> selected_object_places(const EditorApp& app);

// The selected objects of the current page that exist: the active layer's
// gathered indices ascending, then the cross-layer pairs in list order; each
// object once.
std::vector<const Obj*> selected_objects(const EditorApp& app);
// The same objects made writable (each unshared from every copy): take them
// after recording the undo step.
std::vector<Obj*> write_selected_objects(EditorApp& app);

// The primary selected object of the active layer, when it exists.
const Obj* primary_object(const EditorApp& app);
// The same object made writable: take it after recording the undo step.
Obj* write_primary_object(EditorApp& app);

// Runs `edit` on the current page's working layers. When the layers differ
// afterwards, records the undo step `label` holding them as they were, copies
// them into the current state and marks the document dirty. Returns whether
// anything changed; when nothing did, no step is left behind.
template <class Edit>
bool edit_page_layers(EditorApp& app, std::string label, Edit&& edit) {
    Page& page = current_page_mut(app.doc);
    std::vector<Layer> before = page.layers;
    edit();
    if (page.layers == before) return false;
    std::swap(page.layers, before);
    push_history(app, std::move(label));
    std::swap(page.layers, before);
    sync_current_state(page);
    app.doc.dirty = true;
    return true;
}

// After an edit without an undo step: copies the working layers into the
// current state and marks the document dirty.
void mark_page_edited(EditorApp& app);

}  // namespace tavorline
