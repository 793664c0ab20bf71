#pragma once

// The two menus of a panel group's header: the options menu ("≡") with its
// "Group With..." submenu, and the list of all tabs ("»"). Each is the body
// of a popup the header opened; every entry acts, then closes the menu.

#include <cstddef>
#include <vector>

#include "app/workspace/panel_groups.h"
#include "geometry/geometry.h"

namespace tavorline {

struct EditorApp;
struct PanelGroupFrameInputs;

void panel_group_menu(EditorApp& app, const PanelGroupFrameInputs& inputs, const Bounds& header);
void group_with_submenu(EditorApp& app, const std::vector<PanelGroupTitle>& other_groups, PanelKind active_kind);
void panel_tabs_menu(EditorApp& app, const std::vector<PanelKind>& tabs, std::size_t active_index,
                     std::size_t group_index);

}  // namespace tavorline
