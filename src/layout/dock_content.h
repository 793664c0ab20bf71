#pragma once

// The content of one dock column: its header, then its panel groups one
// below the other, or the iconic strip (with its flyout) for the collapsed
// Panels Dock. The dock step (dock_host.cpp) places the columns and calls
// this inside each, with the column's window current and the cursor at its
// inner margin.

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
// `LeftInner`.
void dock_side_panel(EditorApp& app, const DockColumn& column);

}  // namespace tavorline
