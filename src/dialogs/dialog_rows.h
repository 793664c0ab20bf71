#pragma once

// Small layout pieces the dialog bodies share.

#include <imgui.h>

#include <string_view>

#include "doc/model.h"

namespace tavorline {

// A label in a colour (drawn unformatted).
void dialog_label(Rgba color, std::string_view text);
// The same in bold.
void dialog_strong_label(Rgba color, std::string_view text);
// The same in the small text style.
void dialog_small_label(Rgba color, std::string_view text);

// A float drag field that holds typed values to its range and ignores
// non-finite ones; true when the value changed.
bool dialog_drag_float(const char* id, float& value, float speed, float min, float max, const char* format);
bool dialog_drag_uint(const char* id, std::uint32_t& value, float speed, std::uint32_t min, std::uint32_t max,
                      const char* format);

// Starts the right-hand part of a button row: the cursor moves so that a
// button of this label ends at the row's right edge.
void align_to_right_for(const char* label);

}  // namespace tavorline
