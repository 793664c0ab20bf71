#pragma once

// The rules of the panel groups' drawing and of panel drag and drop, without
// any drawing: the header's tab layout and cells, the window heights and
// ghost sizes, the layout of stacked floating windows, where a floating
// window lands when its drag ends, and the decision what a released group or
// tab drag does (which panel-group operation runs, with what). All positions
// and sizes are in points; every rectangle test includes the edges.
//
// Four window heights are in play, each where its rule says:
//   - `floating_window_height`: 24 collapsed, else min(max(b + 30, 60), 480)
//     (the drawn window; stack layout, drop targets, ghosts);
//   - `stack_panel_group` (panel_groups.h): the same + 2, and 26 collapsed;
//   - snapping obstacles (`snap_floating_group`): 26 collapsed, else b + 30;
//   - `window_drag_end_height`: 24 collapsed, else b + 28.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "app/workspace/panel_groups.h"
#include "geometry/geometry.h"

namespace tavorline {

struct EditorApp;

// (x, y) inside the rectangle, edges included.
bool rect_contains(const Bounds& rect, Vec2f point);

// ---- The group frame's header ----

inline constexpr float kPanelHeaderHeight = 22.0f;

// The label of a tab: the kind's title in a group of one tab; in a group of
// two or more a short name for nine kinds ("Palette", "Mixer", "Chars",
// "Image", "Shapes", "Props", "Doc Lib", "Common", "CSS"), the title for the
// others.
std::string_view panel_tab_label(PanelKind kind, std::size_t tab_count);

struct PanelTabLayout {
    float usable = 0.0f;       // header width − 18 − 56, at least 40
    std::size_t fit = 1;       // floor(usable / 42), at least 1
    bool overflows = false;    // more tabs than fit: "»" follows the shown tabs
    float reserve = 0.0f;      // 20 when overflowing
    float tab_width = 0.0f;    // (usable − reserve) / shown, within 24..130
    std::vector<std::size_t> shown;  // tab indices, ascending; the active one always among them
};

// The header's tabs for a header of the given width: with overflow only
// max(fit − 1, 1) tabs show, the last of them replaced by the active tab
// when that one would not show.
PanelTabLayout panel_tab_layout(float header_width, std::size_t tab_count, std::size_t active_index);

// Shown tab `slot` of the layout: from left + 18 + slot·w to that + w − 1,
// and from top + 2 to top + 22.
Bounds panel_tab_rect(const Bounds& header, const PanelTabLayout& layout, std::size_t slot);
// The "»" cell: 20 wide, right after the last shown tab.
Bounds panel_overflow_rect(const Bounds& header, const PanelTabLayout& layout);

enum class PanelHeaderCell : std::uint8_t { Chevron, Pin, Options, Close };
// Chevron: left .. left + 18; pin, options and close: the three 18-point
// cells at the right end, in that order. Each is the header's full height.
Bounds panel_header_cell(const Bounds& header, PanelHeaderCell cell);

// A drag on a tab that ends within 8 points (straight-line distance) of its
// press counts as a click on the tab.
bool tab_release_is_click(Vec2f press, Vec2f release);

// While a drag is recorded: the header of `group_id` highlights as a drop
// target (any tab drag; a group drag of another group).
bool header_accepts_drop(const EditorApp& app, std::uint64_t group_id);
// The group is shaded as "Dragging…": it is the dragged group, or holds the
// dragged tab's kind.
bool panel_group_ghosted(const EditorApp& app, const PanelGroup& group);

// ---- Sizes of windows and ghosts ----

// The drawn height of a group's floating window.
float floating_window_height(const PanelGroup& group);
// Height given to the snap when a floating window's own drag ends.
float window_drag_end_height(const PanelGroup& group);
// Width of a dragged group's ghost: its floating width within 180..360.
float panel_ghost_width(const PanelGroup& group);

// The ghost of a dragged group with the pointer at p: from (p.x − w/2,
// p.y − 10), w × h by the two rules above (260 × 160 for a missing group).
Bounds group_ghost_rect(const std::vector<PanelGroup>& groups, std::uint64_t group_id, Vec2f pointer);
// The ghost of a dragged tab: from (p.x − 137, p.y − 10), 274 wide and
// min(max(d + 30, 60), 480) high, d the kind's default body height.
Bounds tab_ghost_rect(PanelKind kind, Vec2f pointer);
// The titles a group's ghost shows: every tab's title in tab order; ["Panel"]
// for a missing group.
std::vector<std::string_view> group_ghost_titles(const std::vector<PanelGroup>& groups, std::uint64_t group_id);

// What the ghost painter draws inside a ghost rectangle R.
struct DragPreviewLayout {
    Bounds shadow;                    // R moved by (3, 4)
    Bounds header;                    // the top 22 points of R
    std::vector<Bounds> title_slots;  // the first four titles that fit in the header; slot 0 is the chip
    std::vector<Bounds> bars;         // placeholder bars above the hint, only when R is taller than 48
    bool show_hint = false;           // "Drop on a tab bar to group · edge to dock · elsewhere to float"
    Vec2f hint_center;                // at ((x0 + x1)/2, y1 − 12)
};
DragPreviewLayout panel_drag_preview_layout(const Bounds& ghost, std::span<const std::string_view> titles);

// ---- Floating windows ----

// Indices of the floating groups that have tabs, in list order: the windows
// drawn by the floating-window step.
std::vector<std::size_t> floating_group_indices(const std::vector<PanelGroup>& groups);

// Places every group that hangs below an existing group right under it
// (parent's y + window height + 2) with the parent's width, repeated as many
// times as there are groups so that chains settle in one frame. A group
// whose parent is missing keeps its place.
void layout_floating_stacks(std::vector<PanelGroup>& groups);

// Where the toolkit must show a floating group's window from the next frame
// on (the call the drawing code makes to move the window there).
struct FloatingWindowPlace {
    std::uint64_t group_id = 0;
    Vec2f pos;
    Vec2f size;

    friend bool operator==(const FloatingWindowPlace&, const FloatingWindowPlace&) = default;
};

// The drag of a movable floating window ended with its area at `area_pos`:
// the snapped place becomes the group's `floating_pos`. Nothing for an index
// past the end.
std::optional<FloatingWindowPlace> end_floating_window_drag(EditorApp& app, std::size_t group_index,
                                                            Vec2f area_pos, const Bounds& content);

// ---- Drop decisions ----

// The drop targets of the frame beside the tab bars: the Panels Dock (when
// drawn, docked or floating) and the inner right column (only when drawn),
// and the window's content rectangle for snapping.
struct PanelDropTargets {
    std::optional<Bounds> panels_dock;
    std::optional<Bounds> inner_dock;
    Bounds content;
};

enum class PanelDropAction : std::uint8_t {
    MergeGroups,      // group onto another group's tab bar: `merge_panel_groups` into `target_id`
    MoveTab,          // tab onto a tab bar: `move_panel_to_group` into `target_id`
    PinGroup,         // group onto a dock: `pin_panel_group` to `zone`
    UndockAndPinTab,  // tab onto a dock: `undock_panel` at the pointer, then its group pinned to `zone`
    StackGroup,       // group onto a floating window: `stack_panel_group` on `target_id`, `below`
    FloatGroup,       // group elsewhere: pinned `Floating` at `position` (snapped), window `size`
    FloatTab,         // tab elsewhere: `undock_panel` at `position` (not snapped)
};

struct PanelDrop {
    PanelDropAction action = PanelDropAction::FloatGroup;
    std::uint64_t target_id = 0;
    DockZone zone = DockZone::RightOuter;
    bool below = false;
    Vec2f position;  // FloatGroup, FloatTab; the pointer for UndockAndPinTab
    Vec2f size;      // FloatGroup: the window's size

    friend bool operator==(const PanelDrop&, const PanelDrop&) = default;
};

// The first rule that applies to a group released at the pointer: another
// group's tab bar, the inner dock, the Panels Dock (while shown), a floating
// window (below when the pointer is at or under its middle), else float it
// where its ghost was, snapped.
PanelDrop decide_group_drop(const EditorApp& app, std::uint64_t group_id, Vec2f pointer,
                            const PanelDropTargets& targets);
// The same for a tab: any tab bar (its own group's too), the inner dock, the
// Panels Dock, else a window of its own where its ghost was.
PanelDrop decide_tab_drop(const EditorApp& app, PanelKind kind, Vec2f pointer, const PanelDropTargets& targets);

// Runs a decision; the window place, when the drop placed a floating window.
std::optional<FloatingWindowPlace> run_group_drop(EditorApp& app, std::uint64_t group_id, const PanelDrop& drop);
std::optional<FloatingWindowPlace> run_tab_drop(EditorApp& app, PanelKind kind, const PanelDrop& drop);

// A group dropped on another's tab bar: the moving group goes (windows
// hanging below it are freed), its kinds the target lacks are appended in
// order, the target's last tab becomes active and it expands: "Merged panel
// groups". Nothing when either group is missing.
void merge_panel_groups(EditorApp& app, std::uint64_t moving_id, std::uint64_t target_id);

// The primary button was released: clears both recorded drags and, when the
// pointer position is known, drops the group, then the tab. Returns the
// window places to hand to the toolkit.
std::vector<FloatingWindowPlace> release_panel_drags(EditorApp& app, std::optional<Vec2f> pointer,
                                                     const PanelDropTargets& targets);

}  // namespace tavorline
