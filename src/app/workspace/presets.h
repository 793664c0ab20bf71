#pragma once

// Workspace presets: one step that rearranges the whole window (strips,
// docks, tool palette and the complete panel-group list) by name. Called by
// the Mode menu, "Reset Workspace Layout" (with "Expanded Mode"), the command
// palette and the "--state" start option.

#include <string>
#include <vector>

#include "app/workspace/panel_groups.h"

namespace tavorline {

struct EditorApp;

// Applies the preset of that name and makes the name `workspace_preset`,
// whatever it is. Recognised, exactly (case included): "Expanded Mode",
// "Dual-Column" (also "RV8 Dual-Column"), "Iconic Mode", "Iconic Mode With
// Panel Names", "Netbook Mode", "All Panels Floating" and "Full Screen". Any
// other name only sets `workspace_preset`. The presets never change
// `next_panel_group_id`; all but "Full Screen" close the iconic flyout.
void apply_workspace_preset(EditorApp& app, const std::string& name);

// The five groups of "Expanded Mode", ids 1 to 5, all in the Panels Dock;
// also the groups a new state starts with.
std::vector<PanelGroup> expanded_panel_groups();

// The seven groups of "Dual-Column", ids 11 to 17: three in the inner right
// column, four in the Panels Dock.
std::vector<PanelGroup> dual_column_panel_groups();

// "All Panels Floating": the Dual-Column groups with eight panels pulled out
// into floating one-tab groups, ids 21 to 28 (15 groups in all).
std::vector<PanelGroup> all_panels_floating_groups();

}  // namespace tavorline
