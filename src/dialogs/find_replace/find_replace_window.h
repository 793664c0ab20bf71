#pragma once

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// The Find and Replace window's body: scope, colour or text fields, the
// count line and the buttons. `finished` is set by Close.
void show_find_replace(EditorApp& app, const Palette& palette, bool& finished);

}  // namespace tavorline
