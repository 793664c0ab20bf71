#pragma once

// The Behaviors panel's list of web behaviours (held by the state, never
// saved): "+ Add" appends a copy of a template, "- Remove" drops the last.

#include <array>

#include "app/options.h"

namespace tavorline {

struct EditorApp;

// "Simple Rollover", "Swap Image", "Pop-up Menu", "Set Nav Bar Image",
// "Set Text of Status Bar", in menu order.
const std::array<Behavior, 5>& behavior_templates();

void add_behavior(EditorApp& app, const Behavior& behavior_template);
// Nothing on an empty list.
void remove_last_behavior(EditorApp& app);

}  // namespace tavorline
