#pragma once

// The content of one dock column: its header, then its panel groups one
// below the other, or the iconic strip (with its flyout) for the collapsed
// Panels Dock. The dock step (dock_host.cpp) places the columns and calls
// this inside each, with the column's window current and the cursor at its
// inner margin.

#include <cstddef>
#include <optional>
#include <vector>

#include "app/workspace/panel_groups.h"
#include "geometry/geometry.h"

namespace tavorline {

struct EditorApp;

struct DockColumn {
    DockZone zone = DockZone::RightOuter;  // whose groups it shows
    const char* id = "";                    // the column variant's id; what the content draws derives ids from it
    Bounds rect;                            // the column's outer rectangle on screen
    bool floating = false;                  // the floating Panels Dock's box
};

// For `RightOuter` (the Panels Dock wherever it sits), `RightInner` and
// `LeftInner`: a 16-point header band (for the Panels Dock its collapse
// toggle, title, drag grip and collapse-all button; for the inner columns a
// row of expand-all and collapse-all buttons below it), 2 points of space,
// then the column's groups one below the other in a scroll area, or, for the
// collapsed Panels Dock, the iconic strip and beside it the flyout of one
// panel (icons-only strip only).
void dock_side_panel(EditorApp& app, const DockColumn& column);

// The indices of the zone's groups that have tabs, in list order.
std::vector<std::size_t> dock_zone_groups(const EditorApp& app, DockZone zone);

// The parts, each drawn at the cursor.
void panels_dock_header(EditorApp& app, const Bounds& band);
void dock_collapse_all_buttons(EditorApp& app);
void dock_column_groups(EditorApp& app, const std::vector<std::size_t>& group_indices);
// The top edge of the open flyout kind's cell, when the strip drew one.
std::optional<float> iconic_strip(EditorApp& app, const std::vector<std::size_t>& group_indices, bool icons_only);
// The flyout window of `iconic_flyout_kind` beside the column.
void iconic_flyout(EditorApp& app, const DockColumn& column, std::optional<float> anchor_top);

}  // namespace tavorline
