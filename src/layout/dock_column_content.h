#pragma once

// What one dock column holds: a 16-point header band (for the Panels Dock
// its collapse toggle, title, drag grip and collapse-all button; for the
// inner columns a row of expand-all and collapse-all buttons below it), then
// its panel groups one below the other, or, for the collapsed Panels Dock,
// the iconic strip and beside it the flyout of one panel. Drawn inside the
// column's window, with the cursor at its inner margin.

#include <cstddef>
#include <optional>
#include <vector>

#include "app/workspace/panel_groups.h"
#include "geometry/geometry.h"

namespace tavorline {

struct EditorApp;

// `column_id` is the column variant's id (the flyout's id derives from it);
// `column` its outer rectangle.
void dock_column_content(EditorApp& app, DockZone zone, const char* column_id, const Bounds& column);

// The indices of the zone's groups that have tabs, in list order.
std::vector<std::size_t> dock_zone_groups(const EditorApp& app, DockZone zone);

// The parts, each drawn at the cursor.
void panels_dock_header(EditorApp& app, const Bounds& band);
void dock_collapse_all_buttons(EditorApp& app);
void dock_column_groups(EditorApp& app, const std::vector<std::size_t>& group_indices);
// The top edge of the open flyout kind's cell, when the strip drew one.
std::optional<float> iconic_strip(EditorApp& app, const std::vector<std::size_t>& group_indices, bool icons_only);
// The flyout window of `iconic_flyout_kind` beside the column.
void iconic_flyout(EditorApp& app, const char* column_id, const Bounds& column, std::optional<float> anchor_top);

}  // namespace tavorline
