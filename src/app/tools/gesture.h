#pragma once

// What the tool families share about a gesture: starting the drag record,
// the undo step a press records and takes back when the gesture changed
// nothing, and the way to the objects a tool changes.

#include <cstddef>
#include <string>
#include <vector>

#include "app/tools.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// Replaces the gesture in progress by a new one of `kind` at `at`.
CanvasDrag& start_drag(EditorApp& app, DragKind kind, Vec2f at);

// Records the press's undo step `label` and starts the drag; the step is
// dropped again at the release when the page is then as it was.
CanvasDrag& start_drag_with_step(EditorApp& app, DragKind kind, Vec2f at, std::string label);

// At the release: takes the press's step back when the gesture changed nothing.
void settle_press_step(EditorApp& app, CanvasDrag& drag);

// The object at `index` of the layer, to change it, or nothing when the
// indices name none. Take it after recording the step.
Obj* writable_object(EditorApp& app, std::size_t layer, std::size_t index);
// The primary selected object of the active layer, to change it.
Obj* writable_primary(EditorApp& app);
// ... and to read it.
const Obj* primary_selected(const EditorApp& app);

// The indices `selection` and the primary name in the active layer, each once,
// ascending, only those that exist.
std::vector<std::size_t> moving_indices(const EditorApp& app);

// Copies the working layers into the current state and marks the document changed.
void page_changed(EditorApp& app);

// The status texts' whole numbers ("{:.0}"): rounded half away from zero.
long whole_number(float value);

}  // namespace tavorline
