/*
 * Changes the panel groups in app.panel_groups on command: folding, tab choice, body height,
 * closing, ungrouping and detaching. Commands find their group by list index, by panel kind or by
 * id; the index and id forms do nothing when there is no such group. Several leave a message in
 * app.status, replacing the previous one.
 */
#include "app/workspace/group_menu.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/editor_app.h"

namespace tavorline {

namespace {

// The pointer goes into the vector, so it must not be used after a group is added or removed.
PanelGroup* group_at(EditorApp& app, std::size_t index) {
    return index < app.panel_groups.size() ? &app.panel_groups[index] : nullptr;
}

}  // namespace

void toggle_panel_group_collapsed(EditorApp& app, std::size_t group_index) {
    if (PanelGroup* group = group_at(app, group_index)) group->collapsed = !group->collapsed;
}

void activate_panel_tab(EditorApp& app, std::size_t group_index, std::size_t tab) {
    PanelGroup* group = group_at(app, group_index);
    if (!group) return;
    group->active_tab = tab;
    group->collapsed = false;
}

void resize_panel_group_body(EditorApp& app, std::size_t group_index, float delta_y) {
    PanelGroup* group = group_at(app, group_index);
    if (!group || std::isnan(delta_y)) return;
    // std::clamp passes NaN through, so a NaN height starts again from the minimum, and a NaN
    // delta is refused above.
    float height = std::isnan(group->body_height) ? kMinPanelBodyHeight : group->body_height;
    group->body_height = std::clamp(height + delta_y, kMinPanelBodyHeight, kMaxPanelBodyHeight);
}

void close_active_panel(EditorApp& app, PanelKind kind) {
    for (PanelGroup& group : app.panel_groups) remove_panel_from_group(group, kind);
    // Runs after the loop because it can remove elements from the list being walked.
    remove_empty_panel_groups(app.panel_groups);
    app.status = fmt::format("Closed {} panel (reopen anytime via Window menu)", panel_title(kind));
}

void ungroup_active_tab_below(EditorApp& app, PanelKind kind) {
    auto source = std::find_if(app.panel_groups.begin(), app.panel_groups.end(), [kind](const PanelGroup& group) {
        // A group with a single tab is passed over: taking that tab out would leave the group
        // empty.
        return group.tabs.size() >= 2 && std::find(group.tabs.begin(), group.tabs.end(), kind) != group.tabs.end();
    });
    if (source == app.panel_groups.end()) return;
    remove_panel_from_group(*source, kind);

    PanelGroup group;
    group.tabs = {kind};
    group.active_tab = 0;
    group.floating_pos = kUngroupedPanelFloatingPos;
    group.body_height = panel_default_body_height(kind);
    group.floating_width = kSplitPanelFloatingWidth;
    group.collapsed = false;
    group.zone = source->zone;
    // The zone and the position are read before the insert, which can invalidate source. A source
    // at index 2 puts the new group at index 3.
    std::ptrdiff_t position = source - app.panel_groups.begin() + 1;
    group.id = take_panel_group_id(app);
    app.panel_groups.insert(app.panel_groups.begin() + position, std::move(group));
    app.status = fmt::format("Ungrouped {} into its own panel section", panel_title(kind));
}

void detach_from_window_stack(EditorApp& app, std::uint64_t group_id) {
    PanelGroup* group = find_panel_group(app.panel_groups, group_id);
    if (!group || !group->stack_parent) return;
    // Without a parent the window is no longer placed by layout_floating_stacks, so the shift
    // below lasts: one at (100, 332) moves to (118, 350).
    group->stack_parent.reset();
    group->floating_pos = group->floating_pos + Vec2f{18.0f, 18.0f};
    group->zone = DockZone::Floating;
    app.status = "Detached panel from its window stack";
}

void collapse_all_panel_groups(EditorApp& app) {
    for (PanelGroup& group : app.panel_groups) group.collapsed = true;
    app.status = "Collapsed all panel groups (click any header arrow ▸ to expand)";
}

void expand_all_panel_groups(EditorApp& app) {
    for (PanelGroup& group : app.panel_groups) group.collapsed = false;
    app.status = "Expanded all panel groups";
}

bool any_panel_group_expanded(const EditorApp& app) {
    return std::any_of(app.panel_groups.begin(), app.panel_groups.end(),
                       [](const PanelGroup& group) { return !group.collapsed; });
}

}  // namespace tavorline
