#pragma once

#include <vector>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// Operations on the primary selected object of the active layer. Each reports
// through `status`; one that finds nothing to change records no undo step and
// leaves the dirty flag alone.

// Cuts a path of 4 or more anchors at its middle anchor into two open paths.
void knife_split_path(EditorApp& app);
// Grows (amount > 0) or shrinks the object's bounds by the amount on every side.
void alter_path_bounds(EditorApp& app, float amount);
void simplify_path(EditorApp& app);
void snap_to_pixel(EditorApp& app);
// Gives the selected anchors a common y (horizontal) or a common x.
void align_path_points(EditorApp& app, bool horizontal);
void set_corner_roundness(EditorApp& app, float change);
void add_path_points(EditorApp& app);
void toggle_path_closure(EditorApp& app);

// Iterative Douglas–Peucker reduction at a tolerance of 0.75 px.
std::vector<Vec2f> douglas_peucker(const std::vector<Vec2f>& points);

}  // namespace tavorline
