#pragma once

// What the controls of a panel group's frame and its two menus do: the
// header's chevron, close button, tabs and resize grip, the options menu
// ("≡") and the tab list ("»"). The drawing code calls these; the frame's
// pin button and the menu's "Undock"/"Pin" entries call `pin_panel_group` and
// `undock_panel` (panel_groups.h), "Group With..." calls
// `move_panel_to_group`. Changes by group index do nothing when the index is
// past the end of the list (it can shrink within a frame).

#include <cstddef>
#include <cstdint>

#include "app/workspace/panel_groups.h"

namespace tavorline {

struct EditorApp;

// Range of `body_height` the resize grip sets.
inline constexpr float kMinPanelBodyHeight = 72.0f;
inline constexpr float kMaxPanelBodyHeight = 520.0f;
// Where "Ungroup Active Tab Below" puts the new group's window should it float.
inline constexpr Vec2f kUngroupedPanelFloatingPos{440.0f, 120.0f};

// The chevron, a header double-click, and the menu's first entry
// ("Collapse Panel" / "Expand Panel"); no status.
void toggle_panel_group_collapsed(EditorApp& app, std::size_t group_index);

// A tab click (and the tab list's row): the tab becomes active and the group
// expands; no status. A header tab click also sets the canvas focus request.
void activate_panel_tab(EditorApp& app, std::size_t group_index, std::size_t tab);

// The resize grip while dragged: `body_height` grows by the pointer's
// vertical movement, limited to 72..520. A NaN movement changes nothing.
void resize_panel_group_body(EditorApp& app, std::size_t group_index, float delta_y);

// The header's close button: the kind leaves every group (groups left empty
// go): "Closed {} panel (reopen anytime via Window menu)".
void close_active_panel(EditorApp& app, PanelKind kind);

// "Ungroup Active Tab Below": the kind leaves the first group holding it
// with at least two tabs and becomes a group of its own (next id, same zone,
// default body height, floating at (440, 120), 274 wide), inserted right
// after its source: "Ungrouped {} into its own panel section". Without such a
// group nothing changes and no status is set.
void ungroup_active_tab_below(EditorApp& app, PanelKind kind);

// "Detach from Window Stack": the group stops hanging, moves 18 points right
// and down and floats: "Detached panel from its window stack". Nothing when
// it hangs below nothing.
void detach_from_window_stack(EditorApp& app, std::uint64_t group_id);

// "Collapse All Panels" / "Expand All Panels" (also the dock headers'
// buttons), over every group, docked and floating.
void collapse_all_panel_groups(EditorApp& app);
void expand_all_panel_groups(EditorApp& app);
// Whether any group is expanded: the Panels Dock header then offers
// "Collapse all panels" ("▾"), else "Expand all panels" ("▸").
bool any_panel_group_expanded(const EditorApp& app);

}  // namespace tavorline
