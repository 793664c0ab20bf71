#pragma once

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// The application bar, drawn after the menu titles in the same row: in the
// wide layout a left group (browse, hand, zoom tool, zoom level) continuing
// the titles, and a right group at the row's right edge (repository link,
// Palette, theme, Demos, Mode).
void application_bar(EditorApp& app, bool narrow, const Palette& palette);

}  // namespace tavorline
