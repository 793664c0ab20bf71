#pragma once

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// The fill and stroke wells of the tool palette: the fill well `size` px
// square, the stroke well as large and offset by 10/16 of it down and right,
// so that it overlaps the fill well's corner (16 px wells overlap by 6 × 6).
// A click on a well gives the selected objects that current colour; neither
// colour changes.
void fill_stroke_wells(EditorApp& app, float size, const Palette& palette);

}  // namespace tavorline
