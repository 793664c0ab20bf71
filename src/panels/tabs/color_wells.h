#pragma once

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// The fill and stroke wells: two overlapping squares within a size × size
// area showing the current fill and stroke colours. A click on a well gives
// the selected objects that colour.
void fill_stroke_wells(EditorApp& app, float size, const Palette& palette);

}  // namespace tavorline
