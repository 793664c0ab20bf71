#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

bool is_selected(const EditorApp& app, std::size_t index);
void select_only(EditorApp& app, std::size_t index);
void toggle_in_selection(EditorApp& app, std::size_t index);
void clear_selection(EditorApp& app);

// Topmost visible, unlocked object under the point: (layer index, object index).
std::optional<std::pair<std::size_t, std::size_t>> object_at_point(const EditorApp& app, Vec2f point);

void select_all(EditorApp& app);
void invert_selection(EditorApp& app);
void select_next_object(EditorApp& app, bool forward);

// The three ways operations gather the selected objects of the active layer.
// Selection with primary: `selection` plus the primary, ascending, no repeats.
std::vector<std::size_t> selection_with_primary(const EditorApp& app);
// Selection or primary: `selection` when not empty, else the primary.
std::vector<std::size_t> selection_or_primary(const EditorApp& app);

// The active layer of the current page, index clamped; nothing when the page
// has no layers.
std::size_t active_layer_index(const EditorApp& app);
Layer* active_layer_mut(EditorApp& app);
const Layer* active_layer_ref(const EditorApp& app);

}  // namespace tavorline
