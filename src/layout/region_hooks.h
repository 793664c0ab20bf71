#pragma once

// The bodies that the main layout calls for parts of the window that are
// built elsewhere: menus, toolbar, status line, inspector, tool palette,
// docks, canvas, windows and dropped files. Each one lives here as an empty
// body until its part is written; that work gives it a file of its own and
// deletes the empty one here. The layout already gives each its region.

#include "app/workspace/panel_groups.h"
#include "layout/regions.h"

namespace tavorline {

struct EditorApp;

// Inside the 26 px menu bar region: the top menus and the application bar.
void top_menu_popup(EditorApp& app);

// Inside the docked tool palette (its side given), and the floating
// palette's header and body, the whole palette at most `palette_max_height`
// tall (its tools scroll).
void tool_palette_docked(EditorApp& app, ToolsZone side);
void tool_palette_frame(EditorApp& app);
void tool_palette_body(EditorApp& app, float palette_max_height);

// Advances state playback while it runs.
void playback_tick(EditorApp& app);

// The left inner dock column and the Panels Dock, cut off `remaining`. The
// groups drawn register their tab bars for this frame.
void dock_columns(EditorApp& app, LayoutArea& remaining);

// Inside the central canvas region.
void canvas_area(EditorApp& app, bool all_documents_floating, bool active_document_floating);

// Floating panel groups, then the end of a group or tab drag.
void floating_panel_groups(EditorApp& app);

// The windows whose flags are set, in their fixed order (windows_by_flags.cpp).
void windows_by_flags(EditorApp& app);

// Files dragged over or dropped on the window.
void dropped_files(EditorApp& app);

}  // namespace tavorline
