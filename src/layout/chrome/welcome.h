#pragma once

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// The welcome screen's body: the painted 610 × 365 area and the button row.
// Every entry clears `welcome_visible` before it acts.
void show_welcome_screen(EditorApp& app, const Palette& palette);

}  // namespace tavorline
