#pragma once

// A busy indicator the toolkit lacks: an arc turning with the clock, one
// frame height square, laid out as one item.

#include "doc/model.h"

namespace tavorline {

void spinner(const char* id, Rgba color);

}  // namespace tavorline
