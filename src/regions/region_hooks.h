#pragma once

// The bodies that the main layout calls for parts of the window that the
// areas build: menus, tool palette, docks, canvas, windows and dropped files.
// Each area defines its own and the layout calls them, so an area never
// includes the layout. The layout gives each its region.

#include "app/workspace/panel_groups.h"
#include "regions/regions.h"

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

// Called by the canvas in every frame: draws the canvas context menu
// (src/menus/context_menu.h) while `context_menu_at` is set, and otherwise
// closes the submenus it may have left open.
void canvas_context_menu_window(EditorApp& app);

// Floating panel groups, then the end of a group or tab drag.
void floating_panel_groups(EditorApp& app);

// The windows whose flags are set, in their fixed order (windows_by_flags.cpp).
void windows_by_flags(EditorApp& app);

// Files dragged over or dropped on the window.
void dropped_files(EditorApp& app);

// The layout's last step in every frame: screenshot mode's capture
// (src/shell/screenshot.h).
void screenshot_step(EditorApp& app);

}  // namespace tavorline
