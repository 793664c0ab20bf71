#pragma once

#include <cstddef>
#include <span>

#include "app/menus/menu_rows.h"
#include "app/theme.h"
#include "menus/menu_rows.h"

namespace tavorline {

struct EditorApp;

// The width limits of every top menu's body.
inline constexpr float kMenuBodyMinWidth = 252.0f;
inline constexpr float kMenuBodyMaxWidth = 268.0f;

// Draws the body of the top menu `menu_index` (above 8: Help) into the
// current window with the frame's palette; rows act in this frame.
void menu_contents(std::size_t menu_index, EditorApp& app, MenuNav& nav, const Palette& palette);

// Rows taken from a table of the core.
void draw_menu_table_rows(std::span<const MenuRow> rows, EditorApp& app, MenuNav& nav, const Palette& palette);

// The Text and Filters bodies.
void text_menu(EditorApp& app, MenuNav& nav, const Palette& palette);
void filters_menu_body(EditorApp& app, MenuNav& nav, const Palette& palette);

}  // namespace tavorline
