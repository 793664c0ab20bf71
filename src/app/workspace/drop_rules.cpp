/*
 * Works out where the parts of a panel group's header, the drag ghosts and the stacked floating
 * windows go, and turns a finished drag into a change of the panel groups. On release,
 * release_panel_drags takes the recorded drags out of the app, a decide function picks one
 * PanelDrop without changing anything, and the matching run function carries it out and may return
 * a window place. The decisions depend on the order of their tests, as the first target under the
 * pointer wins. Group ghosts, stacks and window hit tests share floating_window_height, so a
 * change there moves them together.
 */
#include "app/workspace/drop_rules.h"

#include <algorithm>
#include <cmath>

#include "app/editor_app.h"

namespace tavorline {

namespace {

constexpr float kTabGhostWidth = 274.0f;
constexpr float kMissingGhostWidth = 260.0f;
constexpr float kMissingGhostHeight = 160.0f;

// Adds 30 points to the body and holds the result within 60 to 480: a body of 200 gives 230, one
// of 10 gives 60 and one of 500 gives 480.
float clamped_window_height(float body_height) {
    return std::min(std::max(body_height + 30.0f, 60.0f), 480.0f);
}

Bounds rect_at(Vec2f pos, Vec2f size) { return {pos, pos + size}; }

// Goes through the recorded bars in list order, so the first hit wins where bars overlap. The
// result points into app.tab_bar_rects and must not be kept past a change of that list; the
// callers copy group_id out of it at once.
const TabBarRect* tab_bar_under(const EditorApp& app, Vec2f pointer, std::optional<std::uint64_t> skip) {
    for (const TabBarRect& bar : app.tab_bar_rects) {
        if (skip && bar.group_id == *skip) continue;
        if (rect_contains({bar.min, bar.max}, pointer)) return &bar;
    }
    return nullptr;
}

bool dock_under(const std::optional<Bounds>& dock, Vec2f pointer) { return dock && rect_contains(*dock, pointer); }

}  // namespace

bool rect_contains(const Bounds& rect, Vec2f point) {
    return point.x >= rect.min.x && point.x <= rect.max.x && point.y >= rect.min.y && point.y <= rect.max.y;
}

// Kinds without a short name leave the switch and end at the same full title that a single tab
// gets.
std::string_view panel_tab_label(PanelKind kind, std::size_t tab_count) {
    if (tab_count >= 2) {
        switch (kind) {
            case PanelKind::ColorPalette: return "Palette";
            case PanelKind::ColorMixer: return "Mixer";
            case PanelKind::SpecialChars: return "Chars";
            case PanelKind::ImageEditing: return "Image";
            case PanelKind::AutoShapes: return "Shapes";
            case PanelKind::AutoShapeProps: return "Props";
            case PanelKind::DocumentLibrary: return "Doc Lib";
            case PanelKind::CommonLibrary: return "Common";
            case PanelKind::CssProperties: return "CSS";
            default: break;
        }
    }
    return panel_title(kind);
}

// Traced for a 274-point header with five tabs: 200 points are usable and four tabs fit, so three
// show beside the 20-point overflow cell, each (200 − 20) / 3 = 60 wide. With tab 4 active the
// shown list is 0, 1, 4.
PanelTabLayout panel_tab_layout(float header_width, std::size_t tab_count, std::size_t active_index) {
    PanelTabLayout layout;
    layout.usable = std::max(header_width - 18.0f - 56.0f, 40.0f);
    // std::max returns its first argument when that is NaN, and converting NaN to an integer in
    // the next step is undefined, so a NaN width is replaced here.
    if (std::isnan(layout.usable)) layout.usable = 40.0f;
    // At the least usable width of 40 the division floors to 0, so the outer max keeps room for
    // one tab.
    layout.fit = std::max<std::size_t>(static_cast<std::size_t>(std::floor(layout.usable / 42.0f)), 1);
    std::size_t shown = tab_count;
    if (tab_count > layout.fit) {
        layout.overflows = true;
        layout.reserve = 20.0f;
        shown = std::max<std::size_t>(layout.fit - 1, 1);
    }
    // A group without tabs leaves here, before the division by shown.
    if (shown == 0) return layout;
    // The lower bound matters in a narrow header: 40 usable points less the reserve leave 20 for
    // the one tab, which becomes 24.
    layout.tab_width = std::clamp((layout.usable - layout.reserve) / static_cast<float>(shown), 24.0f, 130.0f);
    for (std::size_t index = 0; index < shown; ++index) layout.shown.push_back(index);
    // Only an active index that exists takes the last slot. It is larger than the indices before
    // it, so the list stays ascending.
    if (active_index >= shown && active_index < tab_count) layout.shown.back() = active_index;
    return layout;
}

// The slot counts positions in layout.shown, not tab indices. The point taken off the width is the
// gap between tabs: with 60-point tabs and a header from x = 0, slot 0 spans 18 to 77 and slot 1
// starts at 78.
Bounds panel_tab_rect(const Bounds& header, const PanelTabLayout& layout, std::size_t slot) {
    float x = header.min.x + 18.0f + static_cast<float>(slot) * layout.tab_width;
    return {{x, header.min.y + 2.0f}, {x + layout.tab_width - 1.0f, header.min.y + 22.0f}};
}

// Starts where the next tab slot would. After three 60-point tabs in a 274-point header it spans
// 198 to 218, which is where the usable width ends.
Bounds panel_overflow_rect(const Bounds& header, const PanelTabLayout& layout) {
    float x = header.min.x + 18.0f + static_cast<float>(layout.shown.size()) * layout.tab_width;
    return {{x, header.min.y + 2.0f}, {x + 20.0f, header.min.y + 22.0f}};
}

// The three right-hand cells are measured from the right edge: in a 274-point header they start at
// 220, 238 and 256. The bottom comes from kPanelHeaderHeight, not from header.max.y.
Bounds panel_header_cell(const Bounds& header, PanelHeaderCell cell) {
    float top = header.min.y;
    float bottom = top + kPanelHeaderHeight;
    float right = header.max.x;
    switch (cell) {
        case PanelHeaderCell::Chevron: return {{header.min.x, top}, {header.min.x + 18.0f, bottom}};
        case PanelHeaderCell::Pin: return {{right - 54.0f, top}, {right - 36.0f, bottom}};
        case PanelHeaderCell::Options: return {{right - 36.0f, top}, {right - 18.0f, bottom}};
        case PanelHeaderCell::Close: return {{right - 18.0f, top}, {right, bottom}};
    }
    return header;
}

bool tab_release_is_click(Vec2f press, Vec2f release) {
    float dx = release.x - press.x;
    float dy = release.y - press.y;
    // Compares squared lengths, 64 being 8 squared: a move of (5, 6) gives 61 and is a click, one
    // of (6, 6) gives 72 and is not.
    return dx * dx + dy * dy <= 64.0f;
}

bool header_accepts_drop(const EditorApp& app, std::uint64_t group_id) {
    return app.dragging_tab.has_value() || (app.dragging_group && *app.dragging_group != group_id);
}

bool panel_group_ghosted(const EditorApp& app, const PanelGroup& group) {
    if (app.dragging_group && *app.dragging_group == group.id) return true;
    return app.dragging_tab &&
           std::find(group.tabs.begin(), group.tabs.end(), *app.dragging_tab) != group.tabs.end();
}

float floating_window_height(const PanelGroup& group) {
    return group.collapsed ? 24.0f : clamped_window_height(group.body_height);
}

// Has no limits, unlike the drawn height: an open body of 500 gives 528 here and 480 in
// floating_window_height.
float window_drag_end_height(const PanelGroup& group) {
    return group.collapsed ? 24.0f : group.body_height + 28.0f;
}

float panel_ghost_width(const PanelGroup& group) {
    return std::min(std::max(group.floating_width, 180.0f), 360.0f);
}

Bounds group_ghost_rect(const std::vector<PanelGroup>& groups, std::uint64_t group_id, Vec2f pointer) {
    float width = kMissingGhostWidth;
    float height = kMissingGhostHeight;
    if (const PanelGroup* group = find_panel_group(groups, group_id)) {
        width = panel_ghost_width(*group);
        height = floating_window_height(*group);
    }
    // The pointer sits at the middle of the ghost's width and 10 points below its top: for a
    // 274-point ghost and the pointer at (500, 300) the corner is (363, 290).
    return rect_at({pointer.x - width / 2.0f, pointer.y - 10.0f}, {width, height});
}

Bounds tab_ghost_rect(PanelKind kind, Vec2f pointer) {
    float height = clamped_window_height(panel_default_body_height(kind));
    return rect_at({pointer.x - kTabGhostWidth / 2.0f, pointer.y - 10.0f}, {kTabGhostWidth, height});
}

std::vector<std::string_view> group_ghost_titles(const std::vector<PanelGroup>& groups, std::uint64_t group_id) {
    const PanelGroup* group = find_panel_group(groups, group_id);
    if (!group) return {"Panel"};
    std::vector<std::string_view> titles;
    for (PanelKind kind : group->tabs) titles.push_back(panel_title(kind));
    return titles;
}

DragPreviewLayout panel_drag_preview_layout(const Bounds& ghost, std::span<const std::string_view> titles) {
    DragPreviewLayout layout;
    const float x0 = ghost.min.x, y0 = ghost.min.y, x1 = ghost.max.x, y1 = ghost.max.y;
    layout.shadow = {ghost.min + Vec2f{3, 4}, ghost.max + Vec2f{3, 4}};
    layout.header = {{x0, y0}, {x1, y0 + 22.0f}};
    float x = x0 + 8.0f;
    // A title's width is estimated from its byte count: 10 bytes ask for 10 · 5.4 + 12 = 66
    // points, and from 16 bytes on the limit of 96 applies.
    for (std::size_t i = 0; i < titles.size() && i < 4; ++i) {
        // Long titles in a narrow preview are cut at its edge; one with no
        // room left for a few letters is not shown.
        float width = std::min({static_cast<float>(titles[i].size()) * 5.4f + 12.0f, 96.0f, x1 - 8.0f - x});
        // Leaving the loop, rather than skipping one title, keeps title_slots[i] matched to
        // titles[i].
        if (width < 24.0f) break;
        layout.title_slots.push_back({{x, y0 + 2.0f}, {x + width, y0 + 21.0f}});
        x += width + 2.0f;
    }
    // The 24-point ghost of a collapsed group gets no bars and no hint, just the shadow and the
    // header parts above.
    if (y1 - y0 > 48.0f) {
        constexpr float kOffsets[] = {28, 43, 58, 73};
        constexpr float kShares[] = {0.8f, 0.68f, 0.56f, 0.44f};
        // In a 60-point ghost bars must end by 43, so only the first, ending at 35, is added; at
        // 100 points the limit is 83 and all four fit.
        for (std::size_t i = 0; i < 4; ++i) {
            float top = y0 + kOffsets[i];
            // Clear of the hint's line (9.5-point text centred 12 above the bottom).
            if (top + 7.0f > y1 - 17.0f) break;
            float width = std::max(kShares[i] * (x1 - x0 - 8.0f), 40.0f);
            layout.bars.push_back({{x0 + 10.0f, top}, {x0 + 10.0f + width, top + 7.0f}});
        }
        layout.show_hint = true;
        layout.hint_center = {(x0 + x1) / 2.0f, y1 - 12.0f};
    }
    return layout;
}

// The indices hold only until a group is next added to or removed from the list.
std::vector<std::size_t> floating_group_indices(const std::vector<PanelGroup>& groups) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].zone == DockZone::Floating && !groups[i].tabs.empty()) indices.push_back(i);
    }
    return indices;
}

// Works in place, so a group listed before its parent is placed from the parent's old position and
// needs another round. For C under B under A, listed in that order, round one settles B, round two
// settles C and round three finds nothing moved.
void layout_floating_stacks(std::vector<PanelGroup>& groups) {
    bool any_hanging = std::any_of(groups.begin(), groups.end(),
                                   [](const PanelGroup& group) { return group.stack_parent.has_value(); });
    if (!any_hanging) return;
    // The number of groups bounds the rounds, so parents that form a loop cannot keep this
    // running.
    for (std::size_t round = 0; round < groups.size(); ++round) {
        bool moved = false;
        for (PanelGroup& group : groups) {
            if (!group.stack_parent) continue;
            const PanelGroup* parent = find_panel_group(groups, *group.stack_parent);
            if (!parent) continue;
            // A parent at y = 100 with an open body of 200 is 230 high, so the child goes to 100 +
            // 230 + 2 = 332.
            Vec2f pos{parent->floating_pos.x, parent->floating_pos.y + floating_window_height(*parent) + 2.0f};
            // Must be tested before the two writes below, or every round would look settled.
            if (!(pos == group.floating_pos) || group.floating_width != parent->floating_width) moved = true;
            group.floating_pos = pos;
            group.floating_width = parent->floating_width;
        }
        // Settled: further rounds would change nothing.
        if (!moved) break;
    }
}

// The returned size carries the same drag-end height that was passed to the snap. Of the group
// itself only floating_pos is written.
std::optional<FloatingWindowPlace> end_floating_window_drag(EditorApp& app, std::size_t group_index,
                                                            Vec2f area_pos, const Bounds& content) {
    if (group_index >= app.panel_groups.size()) return std::nullopt;
    const PanelGroup& group = app.panel_groups[group_index];
    float height = window_drag_end_height(group);
    Vec2f pos = snap_floating_group(app.panel_groups, group.id, area_pos.x, area_pos.y, group.floating_width, height,
                                    content);
    app.panel_groups[group_index].floating_pos = pos;
    return FloatingWindowPlace{group.id, pos, {group.floating_width, height}};
}

PanelDrop decide_group_drop(const EditorApp& app, std::uint64_t group_id, Vec2f pointer,
                            const PanelDropTargets& targets) {
    PanelDrop drop;
    // The group's own bar is skipped, as a release there would otherwise ask for a merge of the
    // group with itself.
    if (const TabBarRect* bar = tab_bar_under(app, pointer, group_id)) {
        drop.action = PanelDropAction::MergeGroups;
        drop.target_id = bar->group_id;
        return drop;
    }
    if (dock_under(targets.inner_dock, pointer)) {
        drop.action = PanelDropAction::PinGroup;
        drop.zone = DockZone::RightInner;
        return drop;
    }
    // The inner dock has been tested already, so it wins where the two rectangles overlap.
    if (app.show_right_dock && dock_under(targets.panels_dock, pointer)) {
        drop.action = PanelDropAction::PinGroup;
        drop.zone = DockZone::RightOuter;
        return drop;
    }
    // Where windows overlap, the earliest in panel_groups is chosen. The dragged group's own
    // window is no target.
    for (const PanelGroup& window : app.panel_groups) {
        if (window.id == group_id || window.zone != DockZone::Floating || window.tabs.empty()) continue;
        Bounds rect = rect_at(window.floating_pos, {window.floating_width, floating_window_height(window)});
        if (!rect_contains(rect, pointer)) continue;
        drop.action = PanelDropAction::StackGroup;
        drop.target_id = window.id;
        // For a window from y = 100 to 330 the middle is 215, and a release at exactly 215 stacks
        // below.
        drop.below = pointer.y >= (rect.min.y + rect.max.y) / 2.0f;
        return drop;
    }
    // The window takes the ghost's size, so its width is the one held within 180 to 360, not the
    // group's raw floating_width.
    Bounds ghost = group_ghost_rect(app.panel_groups, group_id, pointer);
    Vec2f size = ghost.max - ghost.min;
    drop.action = PanelDropAction::FloatGroup;
    drop.position = snap_floating_group(app.panel_groups, group_id, ghost.min.x, ghost.min.y, size.x, size.y,
                                        targets.content);
    drop.size = size;
    return drop;
}

PanelDrop decide_tab_drop(const EditorApp& app, PanelKind kind, Vec2f pointer, const PanelDropTargets& targets) {
    PanelDrop drop;
    if (const TabBarRect* bar = tab_bar_under(app, pointer, std::nullopt)) {
        drop.action = PanelDropAction::MoveTab;
        drop.target_id = bar->group_id;
        return drop;
    }
    bool inner = dock_under(targets.inner_dock, pointer);
    if (inner || (app.show_right_dock && dock_under(targets.panels_dock, pointer))) {
        drop.action = PanelDropAction::UndockAndPinTab;
        drop.zone = inner ? DockZone::RightInner : DockZone::RightOuter;
        drop.position = pointer;
        return drop;
    }
    // The size stays zero for this action; run_tab_drop works out the window's size after the
    // undock.
    Bounds ghost = tab_ghost_rect(kind, pointer);
    drop.action = PanelDropAction::FloatTab;
    drop.position = ghost.min;
    return drop;
}

void merge_panel_groups(EditorApp& app, std::uint64_t moving_id, std::uint64_t target_id) {
    std::vector<PanelGroup>& groups = app.panel_groups;
    auto moving = std::find_if(groups.begin(), groups.end(),
                               [moving_id](const PanelGroup& group) { return group.id == moving_id; });
    // The equal-id test has to come before the erase, which would otherwise remove the very group
    // that is to receive the tabs.
    if (moving == groups.end() || moving_id == target_id || !find_panel_group(groups, target_id)) return;
    // The kinds are copied because the erase destroys the moving group. The target is looked up
    // only after it, because erasing shifts the later elements of the vector.
    std::vector<PanelKind> kinds = moving->tabs;
    groups.erase(moving);
    for (PanelGroup& group : groups) {
        if (group.stack_parent == moving_id) group.stack_parent.reset();
    }
    PanelGroup* target = find_panel_group(groups, target_id);
    // Target tabs A, B and moving tabs B, C give A, B, C with index 2 active. The last tab is
    // activated even when nothing was added.
    for (PanelKind kind : kinds) {
        if (std::find(target->tabs.begin(), target->tabs.end(), kind) == target->tabs.end()) {
            target->tabs.push_back(kind);
        }
    }
    target->active_tab = target->tabs.empty() ? 0 : target->tabs.size() - 1;
    target->collapsed = false;
    app.status = "Merged panel groups";
}

std::optional<FloatingWindowPlace> run_group_drop(EditorApp& app, std::uint64_t group_id, const PanelDrop& drop) {
    switch (drop.action) {
        case PanelDropAction::MergeGroups: merge_panel_groups(app, group_id, drop.target_id); break;
        case PanelDropAction::PinGroup: pin_panel_group(app, group_id, drop.zone); break;
        case PanelDropAction::StackGroup: stack_panel_group(app, group_id, drop.target_id, drop.below); break;
        case PanelDropAction::FloatGroup:
            pin_panel_group(app, group_id, DockZone::Floating, drop.position);
            return FloatingWindowPlace{group_id, drop.position, drop.size};
        case PanelDropAction::MoveTab:
        case PanelDropAction::UndockAndPinTab:
        case PanelDropAction::FloatTab: break;
    }
    return std::nullopt;
}

std::optional<FloatingWindowPlace> run_tab_drop(EditorApp& app, PanelKind kind, const PanelDrop& drop) {
    switch (drop.action) {
        case PanelDropAction::MoveTab: move_panel_to_group(app, kind, drop.target_id); break;
        case PanelDropAction::UndockAndPinTab:
            undock_panel(app, kind, drop.position.x, drop.position.y);
            // The group is looked up by kind after the undock, as the drop holds no id for the
            // group that the tab is in by then.
            if (PanelGroup* group = find_group_with_panel(app.panel_groups, kind)) {
                pin_panel_group(app, group->id, drop.zone);
            }
            break;
        case PanelDropAction::FloatTab:
            undock_panel(app, kind, drop.position.x, drop.position.y);
            // The place uses the group's floating_pos as it stands after the undock, not
            // drop.position, and the width is the tab ghost's 274.
            for (const PanelGroup& group : app.panel_groups) {
                if (group.zone != DockZone::Floating ||
                    std::find(group.tabs.begin(), group.tabs.end(), kind) == group.tabs.end()) {
                    continue;
                }
                return FloatingWindowPlace{group.id, group.floating_pos, {kTabGhostWidth, floating_window_height(group)}};
            }
            break;
        case PanelDropAction::MergeGroups:
        case PanelDropAction::PinGroup:
        case PanelDropAction::StackGroup:
        case PanelDropAction::FloatGroup: break;
    }
    return std::nullopt;
}

std::vector<FloatingWindowPlace> release_panel_drags(EditorApp& app, std::optional<Vec2f> pointer,
                                                     const PanelDropTargets& targets) {
    std::vector<FloatingWindowPlace> places;
    // std::exchange empties the record before anything else runs, so the drag ends even when the
    // pointer is unknown and nothing is dropped.
    if (auto group_id = std::exchange(app.dragging_group, std::nullopt); group_id && pointer) {
        PanelDrop drop = decide_group_drop(app, *group_id, *pointer, targets);
        if (auto place = run_group_drop(app, *group_id, drop)) places.push_back(*place);
    }
    // Runs after the group's drop, so the tab's decision sees the groups as that drop left them.
    if (auto kind = std::exchange(app.dragging_tab, std::nullopt); kind && pointer) {
        PanelDrop drop = decide_tab_drop(app, *kind, *pointer, targets);
        if (auto place = run_tab_drop(app, *kind, drop)) places.push_back(*place);
    }
    return places;
}

}  // namespace tavorline
