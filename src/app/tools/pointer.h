#pragma once

// The three selection tools (Pointer, Subselection, Scale / Transform): the
// press that picks a handle, toggles or selects an object, or starts a
// marquee; and the drags that edit existing objects (move, resize, corner
// radius, star pointiness, gradient direction).

#include <optional>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// A copy of the primary selected object of the active layer, when there is one.
std::optional<Obj> selected_object_clone(const EditorApp& app);

// `raw` is the unsnapped press position (every hit test uses it), `at` the
// position the tool works with.
void selection_press(EditorApp& app, Vec2f raw, Vec2f at, bool alt, bool ctrl, bool shift);

// The Gradient tool's press: a handle of the primary object's gradient, or
// else a new gradient is drawn.
void gradient_press(EditorApp& app, Vec2f raw, Vec2f at);

// Drag updates of the gesture in progress, each with the update position.
void move_selection_update(EditorApp& app, Vec2f at);
void corner_radius_update(EditorApp& app, Vec2f at);
void star_inner_update(EditorApp& app, Vec2f at);
void gradient_handle_update(EditorApp& app, Vec2f raw);
void resize_update(EditorApp& app, Vec2f at, bool shift);

}  // namespace tavorline
