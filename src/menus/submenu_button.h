#pragma once

// The submenu button of the top menus and the canvas context menu. Those
// menus are plain windows, not toolkit menus, and the toolkit's own menu
// button opens on hover and cannot be closed by clicking its open row. This
// one opens its popup beside the row on a click and closes it on the next
// click, judged by whether the popup was open before the press; hovering
// never opens it. Rows inside are plain buttons; a clicked row runs its
// operation and then calls `close_submenu`.

#include <imgui.h>

#include <cstddef>
#include <string_view>

#include "app/theme.h"

struct ImGuiWindow;

namespace tavorline {

// Draws the row; true while its popup is open, and then the caller draws the
// popup's rows and calls `end_submenu`. `id` names the submenu within the
// current window and stays the same when the label changes. `label_inset`
// lines the label up with the rows of the menu around it.
bool begin_submenu(const char* id, std::string_view label, const Palette& palette, float min_popup_width = 0.0f,
                   float label_inset = 20.0f);
void end_submenu();

// A row of a submenu popup: a selectable button, drawn selected when
// `selected`, with an optional hover text. True when clicked.
bool submenu_row(std::size_t index, std::string_view label, bool selected = false, std::string_view tooltip = {});

// Closes the innermost popup, the submenu that holds the clicked row.
void close_submenu();

// True when the point lies in a submenu popup drawn in this frame (edges
// included): a press there belongs to the menu that owns the submenu.
bool point_in_submenu_popup(ImVec2 point);

// Closes the submenus opened from a window, when the menu they belong to
// closes or is not drawn.
void close_submenus_of(ImGuiWindow* window);

}  // namespace tavorline
