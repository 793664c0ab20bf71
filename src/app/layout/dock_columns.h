#pragma once

// Which dock columns the frame has and how wide they are, without drawing:
// the left inner column, the Panels Dock (expanded, as the iconic strip, or
// floating as a box of its own) and the inner right column. The dock step
// (src/layout/dock_host.cpp) cuts the columns off the area the canvas would
// otherwise get, in this order.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/workspace/panel_groups.h"

namespace tavorline {

struct EditorApp;

// One placement of a column, each with an id of its own under which the
// width the user gave it is kept. The Panels Dock's expanded and collapsed
// forms at one edge share their id.
struct DockColumnSpec {
    const char* id = "";
    DockZone zone = DockZone::RightOuter;  // whose groups it shows
    bool left = false;                     // cut from the left edge, else the right
    bool resizable = true;
    float default_width = 0.0f;            // resizable: the width before the user sets one
    float min_width = 0.0f;
    float max_width = 0.0f;                // fixed columns: min = max = their width
    bool panels_dock = false;              // the Panels Dock (a drop target)
    bool inner_right = false;              // the inner right column (a drop target)
};

struct DockPlan {
    std::vector<DockColumnSpec> columns;  // in placement order, outermost first on each side
    bool floating_dock = false;           // the Panels Dock floats as a box
    Vec2f floating_pos;                   // its top-left corner
    float floating_content_width = 250.0f;   // 250, collapsed 94 whatever the mode
    float floating_content_height = 260.0f;  // max(usable height − 160, 260)
};

inline constexpr const char* kFloatingPanelsDockId = "dock_panels_floating";

// Nothing while the dock columns are hidden; the inner right column only
// with the Panels Dock expanded at the right.
DockPlan plan_dock_columns(const EditorApp& app, float usable_height);

// The width a column shows: a fixed column's own; a resizable one's
// remembered width (its default before any), within its range. A remembered
// width that is not a finite number counts as none.
float dock_column_width(const DockColumnSpec& column, std::optional<float> remembered);

// The room left below the groups of a dock column goes to the groups whose
// bodies asked for more (a list short of the height it may take), in column
// order, each at most what it asked; `kColumnRoomKept` of it stays free, the
// rest of the column where a dragged tab can be dropped. `free` is the
// column's height less its groups' own; the result has one grant per entry
// of `wanted`.
inline constexpr float kColumnRoomKept = 24.0f;
std::vector<float> column_room_grants(float free, const std::vector<float>& wanted);

}  // namespace tavorline
