#pragma once

#include "app/menus/app_bar.h"
#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// The application bar, drawn after the menu titles in the same row: a left
// group (browse, hand, zoom tool, zoom level) continuing the titles when the
// layout has it, and a right group at the row's right edge (repository link,
// Palette, theme, Demos, Mode).
void application_bar(EditorApp& app, const AppBarLayout& layout, const Palette& palette);

}  // namespace tavorline
