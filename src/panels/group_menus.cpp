/*
 * Turns a choice in a panel group's header menus into changes to the live groups in `app`. The
 * group's frame calls in here on each frame its popup is open, and what the menus show comes from
 * the copies that frame took before drawing. A change made by an entry therefore shows in the
 * labels and lists from the next frame on.
 */
#include "panels/group_menus.h"

#include <imgui.h>

#include <string>

#include "app/editor_app.h"
#include "app/workspace/panel_groups.h"
#include "app/workspace/dock_rules.h"
#include "app/workspace/group_menu.h"
#include "panels/floating_panels.h"
#include "panels/group_frame.h"
#include "panels/panel_paint.h"
#include "ui/accent_selection.h"

namespace tavorline {

namespace {

bool menu_entry(const char* label) { return ImGui::MenuItem(label); }

}  // namespace

void panel_group_menu(EditorApp& app, const PanelGroupFrameInputs& in, const Bounds& header) {
    if (menu_entry(in.collapsed ? "Expand Panel" : "Collapse Panel")) {
        toggle_panel_group_collapsed(app, in.group_index);
    }
    if (menu_entry("Undock to Floating Window")) {
        Vec2f place = undock_window_place(app, in.active_kind, header.min, main_window_rect());
        undock_panel(app, in.active_kind, place.x, place.y);
        // The group is looked up by panel after the undock, because the panel need not still be in
        // `in.group_id`; with no group found, no window is placed.
        if (const PanelGroup* group = find_group_with_panel(app.panel_groups, in.active_kind)) {
            place_floating_window_of(app, group->id);
        }
    }
    if (menu_entry("Pin to Primary Right Dock")) pin_panel_group(app, in.group_id, DockZone::RightOuter);
    if (menu_entry("Pin to Inner-Right Dock (2-Col)")) pin_panel_group(app, in.group_id, DockZone::RightInner);
    if (menu_entry("Pin to Left Dock")) pin_panel_group(app, in.group_id, DockZone::LeftInner);
    if (menu_entry("Ungroup Active Tab Below")) ungroup_active_tab_below(app, in.active_kind);
    // The entry is drawn only for a group with a stack parent, since `&&` skips the call
    // otherwise.
    if (in.stack_parent && menu_entry("Detach from Window Stack")) {
        detach_from_window_stack(app, in.group_id);
        // The toolkit knows this window already and would keep it where the
        // stack had it.
        place_floating_window_of(app, in.group_id);
    }
    if (ImGui::BeginMenu("Group With...")) {
        group_with_submenu(app, in.other_groups, in.active_kind);
        ImGui::EndMenu();
    }
    ImGui::Separator();
    if (menu_entry("Collapse All Panels")) collapse_all_panel_groups(app);
    if (menu_entry("Expand All Panels")) expand_all_panel_groups(app);
}

void group_with_submenu(EditorApp& app, const std::vector<PanelGroupTitle>& other_groups, PanelKind active_kind) {
    for (std::size_t i = 0; i < other_groups.size(); ++i) {
        // Toolkit ids come from labels, so the row number keeps two groups with equal titles
        // apart.
        ImGui::PushID(static_cast<int>(i));
        std::string label(other_groups[i].title);
        if (ImGui::MenuItem(label.c_str())) {
            move_panel_to_group(app, active_kind, other_groups[i].id);
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
}

void panel_tabs_menu(EditorApp& app, const std::vector<PanelKind>& tabs, std::size_t active_index,
                     std::size_t group_index) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        std::string label(panel_title(tabs[i]));
        if (accent_selectable(label.c_str(), i == active_index, app.palette)) {
            // `i` counts in the frame's copy of the tabs, so the third row activates tab 2.
            activate_panel_tab(app, group_index, i);
            // The frame scrolls only to its active panel, so the tab is activated too.
            request_panel_reveal(app, tabs[i]);
        }
        ImGui::PopID();
    }
}

}  // namespace tavorline
