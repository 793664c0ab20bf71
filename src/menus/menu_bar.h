#pragma once

// The menu bar: the ten menu titles, the application bar and the popup of the
// open menu, drawn every frame inside the menu bar region. It decides only
// which menu is open, which row is highlighted and when the menu closes.

#include <imgui.h>

#include <array>

namespace tavorline {

struct EditorApp;

inline constexpr float kMenuTitleHeight = 20.0f;
inline constexpr float kMenuTitleSpacing = 2.0f;
inline constexpr float kMenuPopupGap = 2.0f;

// Width of a title box: len × 6.4 + 14.
float menu_title_width(std::size_t title_length);

// The popup window's name for a menu, for tests and for closing its submenus.
const char* menu_popup_window_name(std::size_t menu_index);

// Inside the menu bar region: the top menus and the application bar.
void menu_bar(EditorApp& app);

}  // namespace tavorline
