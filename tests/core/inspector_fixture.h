#pragma once

// Documents for the inspector tests: rectangles on the first layer, and
// helpers to select them and read them back.

#include <string>

#include "app/edit/targets.h"
#include "edit_fixture.h"

namespace tavorline::testing {

inline const Obj& object_at(const EditorApp& app, std::size_t index, std::size_t layer = 0) {
    return current_page_ref(app.doc).layers[layer].objects[index];
}

inline Obj& writable_object_at(EditorApp& app, std::size_t index, std::size_t layer = 0) {
    return current_page_mut(app.doc).layers[layer].objects.write(index);
}

// Selects the indices of the active layer; the last one is the primary.
inline void select(EditorApp& app, std::vector<std::size_t> indices) {
    app.selection = indices;
    app.primary_selection = indices.empty() ? std::nullopt : std::optional<std::size_t>(indices.back());
}

inline std::vector<std::string> undo_labels(const EditorApp& app) {
    std::vector<std::string> labels;
    for (const UndoSnapshot& step : app.undo_stack) labels.push_back(step.label);
    return labels;
}

// A clean document: its edits so far count as saved.
inline void mark_saved(EditorApp& app) { app.doc.dirty = false; }

}  // namespace tavorline::testing
