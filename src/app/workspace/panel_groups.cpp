/*
 * Edits the one list `app.panel_groups` in place, finding a group by id or by panel kind and then
 * changing its tabs, zone, position or stack link. Taking a panel out has two steps,
 * `remove_panel_from_group` and then `remove_empty_panel_groups`; the second can shift the
 * vector's elements, so a group pointer found earlier must be looked up again. A new group gets
 * its id from `take_panel_group_id` and is appended at once. Opening a panel also leaves a reveal
 * request stamped with the frame number, which `expire_panel_reveal` drops once it is stale.
 */
#include "app/workspace/panel_groups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "app/editor_app.h"

namespace tavorline {

namespace {

struct PanelKindInfo {
    std::string_view variant;
    std::string_view title;
    float body_height;
};

// Indexed by the enum's numeric value, so the rows must keep the order of `PanelKind`:
// `ColorMixer` is 9 and reads the tenth row. A row left out would still compile and leave an empty
// entry at the end.
constexpr std::array<PanelKindInfo, kPanelKindCount> kPanelKinds = {{
    {"Optimize", "Optimize", 220}, {"History", "History", 148}, {"Align", "Align", 152},
    {"Path", "Path", 220}, {"Pages", "Pages", 188}, {"States", "States", 188},
    {"Layers", "Layers", 188}, {"Styles", "Styles", 118},
    {"ColorPalette", "Color Palette", 186}, {"ColorMixer", "Color Mixer", 186},
    {"Swatches", "Swatches", 134}, {"Info", "Info", 118},
    {"SpecialChars", "Special Characters", 118}, {"ImageEditing", "Image Editing", 118},
    {"AutoShapes", "Auto Shapes", 118}, {"AutoShapeProps", "Auto Shape Properties", 118},
    {"DocumentLibrary", "Document Library", 118}, {"CommonLibrary", "Common Library", 118},
    {"CssProperties", "CSS Properties", 118}, {"Url", "URL", 118},
    {"Behaviors", "Behaviors", 118},
}};

const PanelKindInfo& info(PanelKind kind) { return kPanelKinds[static_cast<std::size_t>(kind)]; }

bool holds(const PanelGroup& group, PanelKind kind) {
    return std::find(group.tabs.begin(), group.tabs.end(), kind) != group.tabs.end();
}

// The title of the group's `active_tab` as stored; "Panel" when it names no tab.
std::string_view stored_active_title(const PanelGroup& group) {
    // Does not clamp as `active_tab_index` does: with three tabs and a stored index of 5 this
    // gives "Panel", while `active_panel_kind` gives the third tab.
    if (group.active_tab >= group.tabs.size()) return "Panel";
    return panel_title(group.tabs[group.active_tab]);
}

// Height of a group's window in a stack, with the 2-point gap below it.
float stacked_window_height(const PanelGroup& group) {
    if (group.collapsed) return 26.0f;
    // The gap is added after the limits: a body of 148 gives 180, one of 20 gives 62 and one of
    // 520 gives 482.
    return std::min(std::max(group.body_height + 30.0f, 60.0f), 480.0f) + 2.0f;
}

PanelGroup new_single_panel_group(std::uint64_t id, PanelKind kind, DockZone zone, Vec2f pos, float width) {
    PanelGroup group;
    group.id = id;
    group.tabs = {kind};
    group.active_tab = 0;
    group.zone = zone;
    group.collapsed = false;
    group.body_height = panel_default_body_height(kind);
    group.floating_pos = pos;
    group.floating_width = width;
    return group;
}

}  // namespace

std::string_view panel_title(PanelKind kind) { return info(kind).title; }
std::string_view panel_variant_name(PanelKind kind) { return info(kind).variant; }
float panel_default_body_height(PanelKind kind) { return info(kind).body_height; }

std::size_t active_tab_index(const PanelGroup& group) {
    if (group.tabs.empty()) return 0;
    // Relies on the empty test above, since `size() - 1` would wrap without tabs. A stored 5 with
    // three tabs reads as 2; the group itself is not corrected.
    return std::min(group.active_tab, group.tabs.size() - 1);
}

std::optional<PanelKind> active_panel_kind(const PanelGroup& group) {
    if (group.tabs.empty()) return std::nullopt;
    return group.tabs[active_tab_index(group)];
}

PanelGroup* find_panel_group(std::vector<PanelGroup>& groups, std::uint64_t id) {
    for (PanelGroup& group : groups) {
        if (group.id == id) return &group;
    }
    return nullptr;
}

const PanelGroup* find_panel_group(const std::vector<PanelGroup>& groups, std::uint64_t id) {
    for (const PanelGroup& group : groups) {
        if (group.id == id) return &group;
    }
    return nullptr;
}

PanelGroup* find_group_with_panel(std::vector<PanelGroup>& groups, PanelKind kind) {
    for (PanelGroup& group : groups) {
        if (holds(group, kind)) return &group;
    }
    return nullptr;
}

std::uint64_t take_panel_group_id(EditorApp& app) {
    constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t& next = app.next_panel_group_id;
    if (next < kFirstPanelGroupId) next = kFirstPanelGroupId;
    // The last id handed out here is one below the maximum. The search below sees only groups
    // already in the list, so a caller must append its group before asking for another id.
    if (next < kLast) return next++;
    // Exhausted (only a hand-edited file gets here): reuse the least free id.
    std::uint64_t id = kFirstPanelGroupId;
    while (find_panel_group(app.panel_groups, id)) ++id;
    return id;
}

bool remove_panel_from_group(PanelGroup& group, PanelKind kind) {
    auto found = std::find(group.tabs.begin(), group.tabs.end(), kind);
    if (found == group.tabs.end()) return false;
    group.tabs.erase(found);
    // With three tabs and index 2, removing the first leaves two, so the index becomes 1 and the
    // same tab stays shown. The empty test keeps `size() - 1` from wrapping.
    if (!group.tabs.empty() && group.active_tab >= group.tabs.size()) group.active_tab = group.tabs.size() - 1;
    return true;
}

void remove_empty_panel_groups(std::vector<PanelGroup>& groups) {
    std::vector<std::uint64_t> removed;
    for (const PanelGroup& group : groups) {
        if (group.tabs.empty()) removed.push_back(group.id);
    }
    if (removed.empty()) return;
    std::erase_if(groups, [](const PanelGroup& group) { return group.tabs.empty(); });
    for (PanelGroup& group : groups) {
        if (group.stack_parent &&
            std::find(removed.begin(), removed.end(), *group.stack_parent) != removed.end()) {
            group.stack_parent.reset();
        }
    }
}

void open_or_focus_panel(EditorApp& app, PanelKind kind) {
    app.panels_hidden = false;
    app.show_right_dock = true;
    if (PanelGroup* group = find_group_with_panel(app.panel_groups, kind)) {
        auto position = std::find(group->tabs.begin(), group->tabs.end(), kind);
        group->active_tab = static_cast<std::size_t>(position - group->tabs.begin());
        group->collapsed = false;
        app.status = fmt::format("Focused {} panel", panel_title(kind));
        request_panel_reveal(app, kind);
        return;
    }
    std::uint64_t id = take_panel_group_id(app);
    // Must come before the reveal: `request_panel_reveal` finds the kind through the list and
    // makes no request when no group holds it.
    app.panel_groups.push_back(
        new_single_panel_group(id, kind, DockZone::RightOuter, kNewPanelFloatingPos, kNewPanelFloatingWidth));
    app.status = fmt::format("Opened {} panel", panel_title(kind));
    request_panel_reveal(app, kind);
}

namespace {
// Frames a reveal request waits for its group to be drawn and scrolled to:
// a group expanded by the request is measured only in the frame after.
constexpr std::uint32_t kRevealFrames = 8;
}  // namespace

void request_panel_reveal(EditorApp& app, PanelKind kind) {
    const PanelGroup* group = find_group_with_panel(app.panel_groups, kind);
    if (!group) return;
    app.reveal_panel = kind;
    app.reveal_panel_frame = app.frame_counter;
    const bool in_panels_dock = group->zone == DockZone::RightOuter || group->zone == DockZone::RightInner;
    if (in_panels_dock && app.right_dock_collapsed) {
        // Only this exact name opens a flyout; "Iconic Mode With Panel Names" takes the other
        // branch and expands the dock.
        if (app.workspace_preset == "Iconic Mode") app.iconic_flyout_kind = kind;
        else app.right_dock_collapsed = false;
    }
}

void expire_panel_reveal(EditorApp& app) {
    // A request made at frame 100 is kept through frame 108 and dropped at 109.
    if (app.reveal_panel && app.frame_counter - app.reveal_panel_frame > kRevealFrames) app.reveal_panel.reset();
}

void move_panel_to_group(EditorApp& app, PanelKind kind, std::uint64_t target_id) {
    // Looked up first: taking the panel out of its group with nowhere to put
    // it would lose it from the workspace.
    const PanelGroup* target = find_panel_group(app.panel_groups, target_id);
    if (!target) return;
    if (target->tabs.size() == 1 && target->tabs.front() == kind) return;

    // The target is skipped, so a kind already among its tabs keeps its place there and is only
    // activated below.
    for (PanelGroup& group : app.panel_groups) {
        if (group.id != target_id) remove_panel_from_group(group, kind);
    }
    remove_empty_panel_groups(app.panel_groups);

    // Looked up again because the sweep may have moved groups within the vector, leaving `target`
    // pointing at another one. The target survives the sweep as long as it has a tab, since the
    // loop does not touch it.
    PanelGroup* group = find_panel_group(app.panel_groups, target_id);
    auto position = std::find(group->tabs.begin(), group->tabs.end(), kind);
    if (position != group->tabs.end()) {
        group->active_tab = static_cast<std::size_t>(position - group->tabs.begin());
    } else {
        group->tabs.push_back(kind);
        group->active_tab = group->tabs.size() - 1;
    }
    group->collapsed = false;
    app.status = fmt::format("Grouped {} into tab group", panel_title(kind));
}

void pin_panel_group(EditorApp& app, std::uint64_t group_id, DockZone zone, std::optional<Vec2f> position) {
    PanelGroup* group = find_panel_group(app.panel_groups, group_id);
    if (!group) return;
    group->zone = zone;
    group->stack_parent.reset();
    if (position) group->floating_pos = *position;
    std::string_view title = stored_active_title(*group);
    switch (zone) {
        case DockZone::RightOuter: app.status = fmt::format("Pinned {} to Primary Right Dock", title); break;
        case DockZone::RightInner: app.status = fmt::format("Pinned {} to Secondary Inner-Right Dock", title); break;
        case DockZone::LeftInner: app.status = fmt::format("Pinned {} to Left Dock", title); break;
        case DockZone::Floating: app.status = fmt::format("Undocked {} to Floating Window", title); break;
    }
}

void undock_panel(EditorApp& app, PanelKind kind, float x, float y) {
    for (PanelGroup& group : app.panel_groups) {
        // Groups passed before this one lost the kind but had at least one other tab, so returning
        // without a sweep leaves none of them newly empty.
        if (group.tabs.size() == 1 && group.tabs.front() == kind) {
            group.floating_pos = {x, y};
            group.collapsed = false;
            group.zone = DockZone::Floating;
            group.stack_parent.reset();
            app.status = fmt::format("Undocked {} to Floating Window (drag edges to snap, or click 📌 to dock)",
                                     panel_title(kind));
            return;
        }
        remove_panel_from_group(group, kind);
    }
    remove_empty_panel_groups(app.panel_groups);
    std::uint64_t id = take_panel_group_id(app);
    app.panel_groups.push_back(new_single_panel_group(id, kind, DockZone::Floating, {x, y}, kSplitPanelFloatingWidth));
    app.status = fmt::format("Split {} into a Floating Window (drag onto any panel's tab bar to re-group)",
                             panel_title(kind));
}

void stack_panel_group(EditorApp& app, std::uint64_t moving_id, std::uint64_t target_id, bool below) {
    std::vector<PanelGroup>& groups = app.panel_groups;
    if (moving_id == target_id || !find_panel_group(groups, target_id)) return;

    // Dropping a window onto one that hangs below it would close a loop of
    // stacked windows that chase each other: cut the link to the mover.
    PanelGroup* link = find_panel_group(groups, target_id);
    // Climbs from the target through its parents. The step limit ends the walk when the stored
    // links already form a loop without the mover in it.
    for (std::size_t steps = 0; link && link->stack_parent && steps <= groups.size(); ++steps) {
        if (*link->stack_parent == moving_id) {
            // If B hangs below A and C below B, dropping A below C climbs from C to B, finds A as
            // B's parent and clears it: the stack becomes B, C, A.
            link->stack_parent.reset();
            break;
        }
        link = find_panel_group(groups, *link->stack_parent);
    }

    PanelGroup* target = find_panel_group(groups, target_id);
    PanelGroup* moving = find_panel_group(groups, moving_id);
    // Tested after the cut, so a target that hung directly below the mover is free by now and can
    // take it above. A target that still hangs gets the mover below it, even when above was asked
    // for.
    if (below || target->stack_parent) {
        if (moving) {
            moving->stack_parent = target_id;
            moving->zone = DockZone::Floating;
            moving->floating_pos = {target->floating_pos.x, target->floating_pos.y + stacked_window_height(*target)};
            moving->floating_width = target->floating_width;
        }
        app.status = "Stacked panel below target window";
        return;
    }
    float height = moving ? stacked_window_height(*moving) : 162.0f;
    if (moving) {
        moving->stack_parent.reset();
        moving->zone = DockZone::Floating;
        // Takes the target's old corner, so this must run before the target is pushed down: with a
        // mover body of 148 and the target at y 100, the mover lands at 100 and the target at 280.
        moving->floating_pos = target->floating_pos;
        moving->floating_width = target->floating_width;
    }
    target->stack_parent = moving_id;
    target->floating_pos = {target->floating_pos.x, target->floating_pos.y + height};
    app.status = "Stacked panel above target window";
}

// Each test reads the `x` and `y` that earlier ones may have changed, content edges first and then
// the other windows in list order, so a later match can override an earlier one.
Vec2f snap_floating_group(const std::vector<PanelGroup>& groups, std::uint64_t moving_id, float x, float y,
                          float width, float height, const Bounds& content) {
    constexpr float kEdge = 12.0f;
    constexpr float kAligned = 28.0f;
    if (std::fabs(x - content.min.x) < kEdge) x = content.min.x + 2.0f;
    if (std::fabs(y - content.min.y) < kEdge) y = content.min.y + 2.0f;
    if (std::fabs(x + width - content.max.x) < kEdge) x = content.max.x - width - 2.0f;
    if (std::fabs(y + height - content.max.y) < kEdge) y = content.max.y - height - 2.0f;

    for (const PanelGroup& other : groups) {
        if (other.id == moving_id || other.zone != DockZone::Floating || other.stack_parent) continue;
        float ox = other.floating_pos.x;
        float oy = other.floating_pos.y;
        float ow = other.floating_width;
        float oh = other.collapsed ? 26.0f : other.body_height + 30.0f;
        // Another window at (100, 100) with a body of 100 ends at y 230. Dropped at (120, 235),
        // this one is 20 off in x and 5 in y, so it moves to (100, 232).
        if (std::fabs(x - ox) < kAligned) {
            if (std::fabs(y - (oy + oh)) < kEdge) {
                y = oy + oh + 2.0f;
                x = ox;
            } else if (std::fabs(y + height - oy) < kEdge) {
                y = oy - height - 2.0f;
                x = ox;
            }
        }
        if (std::fabs(x - (ox + ow)) < kEdge) {
            x = ox + ow + 3.0f;
        } else if (std::fabs(x + width - ox) < kEdge) {
            x = ox - width - 3.0f;
        } else {
            continue;
        }
        if (std::fabs(y - oy) < kEdge) y = oy;
    }
    return {x, y};
}

std::vector<PanelGroupTitle> panel_tab_titles(const std::vector<PanelGroup>& groups, std::uint64_t own_id) {
    std::vector<PanelGroupTitle> titles;
    for (const PanelGroup& group : groups) {
        // Groups without tabs must be skipped, because `active_panel_kind` returns nothing for
        // them and its result is dereferenced below.
        if (group.id == own_id || group.tabs.empty()) continue;
        titles.push_back({group.id, panel_title(*active_panel_kind(group))});
    }
    return titles;
}

}  // namespace tavorline
