#include "panels/floating_panels.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <vector>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/layout/dock_columns.h"
#include "app/workspace/drop_rules.h"
#include "panels/group_frame.h"
#include "panels/panel_drag.h"
#include "panels/panel_paint.h"
#include "regions/window_reach.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

ImVec2ih to_settings(Vec2f v) {
    auto to_short = [](float value) -> short {
        if (!(value >= -32768.0f)) return -32768;
        return static_cast<short>(std::min(value, 32767.0f));
    };
    return ImVec2ih(to_short(v.x), to_short(v.y));
}

// Floating panel windows lie above the docks. The floating Panels Dock is a
// window of its own that a click would raise over them: it goes back right
// behind the lowest of them.
void keep_floating_dock_below(const std::vector<ImGuiWindow*>& windows) {
    ImGuiWindow* dock = ImGui::FindWindowByName(kFloatingPanelsDockId);
    if (!dock || !dock->Active) return;
    ImGuiWindow* lowest = nullptr;
    int lowest_index = 0;
    for (ImGuiWindow* window : windows) {
        int index = ImGui::FindWindowDisplayIndex(window);
        if (index >= 0 && (!lowest || index < lowest_index)) {
            lowest = window;
            lowest_index = index;
        }
    }
    if (lowest && ImGui::FindWindowDisplayIndex(dock) > lowest_index) ImGui::BringWindowToDisplayBehind(dock, lowest);
}

// The group's header row, with its pin, menu and close buttons.
constexpr float kGroupHeaderHeight = 24.0f;

// One floating window of this frame: where the toolkit would show it and
// where it is kept.
struct FloatingWindowReach {
    std::uint64_t group_id = 0;
    ToolkitWindowPlace shown;
    WindowPlace kept;
};

std::size_t group_index(const EditorApp& app, std::uint64_t group_id) {
    std::size_t index = 0;
    while (index < app.panel_groups.size() && app.panel_groups[index].id != group_id) ++index;
    return index;
}

// Windows opening in this frame (a preset's, a restored workspace's, one
// just floated) open together in the opening room, keeping their
// arrangement; the others keep their header row in the main window.
std::vector<FloatingWindowReach> keep_floating_windows_in_reach(EditorApp& app, const std::vector<std::uint64_t>& ids) {
    std::vector<FloatingWindowReach> reach;
    std::vector<WindowPlace> opening;
    for (std::uint64_t id : ids) {
        const PanelGroup& group = app.panel_groups[group_index(app, id)];
        const std::string name = floating_window_name(id);
        WindowPlace first{group.floating_pos, {group.floating_width, floating_window_height(group)}};
        ToolkitWindowPlace shown = toolkit_window_place(name.c_str(), first);
        // A stacked window shows below its parent whatever the toolkit remembers.
        if (group.stack_parent) shown.place.pos = group.floating_pos;
        reach.push_back(FloatingWindowReach{id, shown, shown.place});
        if (shown.opening) opening.push_back(shown.place);
    }
    keep_opening_windows_in_reach(opening, main_window_room(), opening_room(app));
    std::size_t next_opening = 0;
    for (FloatingWindowReach& window : reach) {
        window.kept = window.shown.opening ? opening[next_opening++]
                                           : keep_in_reach(window.shown.place, main_window_room(), kGroupHeaderHeight,
                                                           ReachRule::TopRow);
        PanelGroup& group = app.panel_groups[group_index(app, window.group_id)];
        // A movable window opens there next time too; a stacked one follows
        // its parent.
        if (!group.stack_parent && window.kept.pos != window.shown.place.pos) group.floating_pos = window.kept.pos;
    }
    return reach;
}

ImGuiWindow* draw_floating_group(EditorApp& app, const FloatingWindowReach& reach, std::vector<Bounds>& rects) {
    std::size_t index = group_index(app, reach.group_id);
    if (index >= app.panel_groups.size()) return nullptr;
    const PanelGroup& group = app.panel_groups[index];
    if (group.zone != DockZone::Floating || group.tabs.empty()) return nullptr;

    const bool stacked = group.stack_parent.has_value();
    const std::string name = floating_window_name(group.id);
    // A stacked window follows its parent every frame; the others open at
    // their `floating_pos` until the toolkit remembers a place for them.
    // Either is kept in reach.
    ImGui::SetNextWindowPos(to_im(group.floating_pos), stacked ? ImGuiCond_Always : ImGuiCond_FirstUseEver);
    show_next_window_at(reach.shown.place, reach.kept, false);
    const float width = toolkit_size(group.floating_width);
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 1.0f), ImVec2(width, FLT_MAX));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    // The group's frame paints the window's fill and outline.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                             ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                             ImGuiWindowFlags_AlwaysAutoResize;
    if (stacked) flags |= ImGuiWindowFlags_NoMove;
    const bool open = ImGui::Begin(name.c_str(), nullptr, flags);
    ImGuiWindow* shown = ImGui::GetCurrentWindow();
    // The window's own look only: what it holds keeps the theme's.
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(4);
    if (open) {
        ImGuiContext& context = *ImGui::GetCurrentContext();
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        // The toolkit moves a window dragged by any of its child windows too.
        const bool moving = context.MovingWindow && context.MovingWindow->RootWindow == window;
        ImGuiStorage* storage = ImGui::GetStateStorage();
        const ImGuiID moving_key = ImGui::GetID("floating_pg_moving");
        const bool was_moving = storage->GetBool(moving_key, false);
        storage->SetBool(moving_key, moving);
        if (!stacked) {
            if (moving) window_context().cursor = PointerCursor::ClosedHand;
            else if (ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows)) window_context().cursor = PointerCursor::OpenHand;
        }

        show_panel_group(app, index, true);

        rects.push_back(Bounds{to_vec(window->Pos), to_vec(ImVec2(window->Pos.x + window->Size.x,
                                                                   window->Pos.y + window->Size.y))});
        // A press that let go without moving is no drag of the window.
        if (!stacked && was_moving && !moving && ImGui::IsMouseDragPastThreshold(ImGuiMouseButton_Left)) {
            if (auto place = end_floating_window_drag(app, index, to_vec(window->Pos), main_window_rect())) {
                set_floating_window_place(*place);
            }
        }
    }
    ImGui::End();
    return shown;
}

}  // namespace

std::string floating_window_name(std::uint64_t group_id) { return fmt::format("floating_pg{}", group_id); }

void set_floating_window_place(std::uint64_t group_id, Vec2f pos, Vec2f size) {
    const std::string name = floating_window_name(group_id);
    const ImVec2 shown_size = toolkit_size(to_im(size));
    if (ImGuiWindow* window = ImGui::FindWindowByName(name.c_str())) {
        ImGui::SetWindowPos(window, to_im(pos), ImGuiCond_Always);
        ImGui::SetWindowSize(window, shown_size, ImGuiCond_Always);
        return;
    }
    // Not shown in this run yet: what the toolkit remembers for it decides
    // where it opens.
    ImGuiWindowSettings* settings = ImGui::FindWindowSettings(ImHashStr(name.c_str()));
    if (!settings) settings = ImGui::CreateNewWindowSettings(name.c_str());
    settings->Pos = to_settings(pos);
    settings->Size = to_settings(to_vec(shown_size));
    settings->Collapsed = false;
    ImGui::MarkIniSettingsDirty();
}

void set_floating_window_place(const FloatingWindowPlace& place) {
    set_floating_window_place(place.group_id, place.pos, place.size);
}

void place_floating_window_of(EditorApp& app, std::uint64_t group_id) {
    const PanelGroup* group = find_panel_group(app.panel_groups, group_id);
    if (!group || group->zone != DockZone::Floating) return;
    set_floating_window_place(group->id, group->floating_pos, {group->floating_width, floating_window_height(*group)});
}

void draw_floating_panel_groups(EditorApp& app) {
    layout_floating_stacks(app.panel_groups);
    // By id: a close button in one window can shorten the list before the next.
    std::vector<std::uint64_t> ids;
    for (std::size_t index : floating_group_indices(app.panel_groups)) ids.push_back(app.panel_groups[index].id);
    const std::vector<FloatingWindowReach> reach = keep_floating_windows_in_reach(app, ids);
    std::vector<Bounds> rects;
    rects.reserve(ids.size());
    std::vector<ImGuiWindow*> windows;
    windows.reserve(ids.size());
    for (const FloatingWindowReach& window : reach) {
        if (ImGuiWindow* shown = draw_floating_group(app, window, rects)) windows.push_back(shown);
    }
    keep_floating_dock_below(windows);
    app.floating_panel_rects = std::move(rects);
}

void floating_panel_groups(EditorApp& app) {
    draw_floating_panel_groups(app);
    handle_panel_drag(app, panel_drop_targets(app));
}

}  // namespace tavorline
