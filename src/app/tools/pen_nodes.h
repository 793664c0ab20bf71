#pragma once

// The Pen's path in progress (placing points, pulling handles, closing) and
// the Subselection tool's picking and dragging of the nodes and handles of
// the selected path. `finish_pen_path` lives in app/pen.h.

#include <cstddef>
#include <optional>
#include <vector>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// Adds a snapped point to the path in progress, or closes the path when the
// point lies on its first one (which needs three points already).
void pen_add_point(EditorApp& app, Vec2f raw);

// The nearest point within `radius` (ties: the earlier one), or nothing.
std::optional<std::size_t> nearest_path_point(const std::vector<Vec2f>& points, Vec2f position, float radius);

// The Subselection press on the primary selected path: a handle tip first,
// then a node. True when the press was taken (a drag started or a node was
// deselected); false to let the Pointer's press run.
bool subselection_press(EditorApp& app, Vec2f raw, Vec2f at, bool shift);

// MovePathNode and MovePathHandle drag updates.
void path_node_update(EditorApp& app, Vec2f at);
void path_handle_update(EditorApp& app, Vec2f at);

}  // namespace tavorline
