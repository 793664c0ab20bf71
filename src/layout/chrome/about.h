#pragma once

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// The About window's body; `finished` is set by Close.
void show_about(EditorApp& app, const Palette& palette, bool& finished);

}  // namespace tavorline
