#pragma once

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// The Custom Theme window's body: the 18 colour rows of the working copy and
// the buttons. `finished` is set by Cancel and Apply.
void show_custom_theme(EditorApp& app, const Palette& palette, bool& finished);

}  // namespace tavorline
