#pragma once

// The toolkit's colour button (a swatch that opens its picker, alpha
// included) on a stored, premultiplied colour.

#include "doc/model.h"

namespace tavorline {

// True in the frame the colour was edited; the colour is written only then.
bool color_edit_button(const char* id, Rgba& color, const char* tooltip = nullptr);

}  // namespace tavorline
