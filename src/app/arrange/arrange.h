#pragma once

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// Turn, resize and mirror the selection. The rotations and Scale act on the
// primary object; Flip on the selection with primary.
void rotate_selection_cw(EditorApp& app);
void rotate_selection_ccw(EditorApp& app);
void scale_selection(EditorApp& app, float factor);
void flip_selection(EditorApp& app, bool horizontal);

// Mirrors one object about the line at s / 2 on the axis (x when horizontal):
// a coordinate v becomes s − v.
void flip_object(Obj& object, float axis_sum, bool horizontal);

// Restacking of the primary object within the active layer.
void reorder_to_front_or_back(EditorApp& app, bool to_front);
void reorder_one_level(EditorApp& app, bool up);

}  // namespace tavorline
