#pragma once

// The status line: the last status message, the current tool, the number of
// selected objects and the pointer's document position.

#include <optional>
#include <string>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// "X: {}, Y: {}" with each coordinate rounded to a whole document pixel.
std::string pointer_position_text(Vec2f position);

// The body of the 22 px strip.
void status_strip(EditorApp& app);

}  // namespace tavorline
