#pragma once

// The canvas hands every primary-button gesture to these entry points. The
// canvas decides the moments (press, drag update, release), maps the pointer
// to document units and routes the Pen apart; what a gesture does is decided
// here by the current tool.

#include "app/tools.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// Lasso Select, Brush, Pencil, Eraser and Freeform Path work with the raw
// pointer position; every other tool with the snapped one.
bool tool_uses_raw_position(Tool tool);

// The position a tool works with: `position` moved to the grid, guides or
// objects as the snapping flags ask.
Vec2f snap_point(const EditorApp& app, Vec2f position);

// A primary press with any tool but the Pen; `raw` is unsnapped.
void tool_press(EditorApp& app, Vec2f raw, bool alt, bool ctrl, bool shift);

// Each frame while the primary button is held and the press has become a
// drag; `position` is snapped unless the tool works with raw positions.
void tool_drag_update(EditorApp& app, Vec2f position, bool shift);

// The primary release that ends the gesture; `raw` is unsnapped.
void tool_release(EditorApp& app, Vec2f raw, bool shift);

// Drops the gesture in progress without finishing it (Escape): its press
// step goes too when nothing was changed yet.
void abandon_gesture(EditorApp& app);

// A primary press with the Pen: the second click of a double click finishes
// the path open; any other press places a point (or closes the path) and
// starts the handle drag on the point it placed.
void pen_press(EditorApp& app, Vec2f raw, bool double_click);

// While the button stays held after a Pen press that became a drag, also
// when the pointer has left the canvas: the handles of the point being
// dragged follow `raw` (unsnapped).
void pen_handle_drag_update(EditorApp& app, Vec2f raw);

// The primary release with the Pen current.
void pen_release(EditorApp& app);

}  // namespace tavorline
