#pragma once

// Colour buttons (the toolkit's swatch) that open a colour picker in a
// popover of our own: placed from its measured size inside the window and
// off the button, closed by a second click on the button, by Escape or by a
// press outside. Under the picker, whole-number fields per channel take a
// typed value once it is committed.

#include <array>

#include "doc/model.h"

namespace tavorline {

// On a stored, premultiplied colour, alpha included. True in the frame the
// colour was edited; the colour is written only then. While the popover is
// open the picker keeps the straight colour it shows, so an edit never
// starts from rounded stored bytes.
bool color_edit_button(const char* id, Rgba& color, const char* tooltip = nullptr);

// On straight red, green and blue fractions 0..1, without alpha.
bool rgb_edit_button(const char* id, std::array<float, 3>& rgb, const char* tooltip = nullptr);

}  // namespace tavorline
