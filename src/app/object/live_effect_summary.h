#pragma once

#include <string>

#include "doc/model.h"

namespace tavorline {

// One line describing an effect's settings, as the Filters menu and the
// inspector list it: "5px · 45° · blur 5", "radius 4.0", "B +10 · C +15 · S +0".
std::string live_effect_summary(const LiveEffect& effect);

}  // namespace tavorline
