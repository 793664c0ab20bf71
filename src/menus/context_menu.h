#pragma once

// The canvas context menu: a window at `context_menu_at` with the rows for the
// right-clicked spot (src/app/menus/context_menu.h). It places itself, runs
// the clicked row, and closes itself (clearing `context_menu_at`) by its
// rules: a clicked row, Escape, or a press outside it and its submenus in a
// frame without a secondary press.

#include <string_view>

#include "app/menus/context_menu.h"
#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// The menu's window, given to the canvas (canvas/canvas_view.h), which calls
// it in every frame for the document it shows: draws the menu while
// `context_menu_at` is set, and otherwise closes the submenus it may have
// left open.
void canvas_context_menu_window(EditorApp& app);

// The name of the menu's window.
inline constexpr const char* kContextMenuWindowName = "##rv8_canvas_context_menu";

// One row: 22 px high, label at +12, shortcut right-aligned at −10. True when
// clicked with the primary button this frame; a disabled row never is.
bool context_menu_item(const Palette& palette, bool enabled, std::string_view label, std::string_view shortcut);

// The body inside the menu's window: every shown row in order; the clicked
// row (or submenu row) runs at once and sets `close_requested`.
void canvas_context_menu(const Palette& palette, EditorApp& app, const ContextMenuTarget& target,
                         bool& close_requested);

// The submenu button "  Combine Paths  ▸" and its body.
void combine_paths_submenu(const Palette& palette, bool multiple, EditorApp& app, bool& close_requested);
void combine_paths_items(bool multiple, EditorApp& app, bool& close_requested);
// The bodies of "  Insert Shape / Element  ▸" and "  Align Selection  ▸".
void insert_shape_submenu(EditorApp& app, bool& close_requested);
void align_selection_submenu(EditorApp& app, bool& close_requested);

}  // namespace tavorline
