#pragma once

// Panel kinds and panel groups: the tabbed boxes that hold the editor's 21
// panels in the dock columns or in floating windows, and the operations that
// rearrange them. None records an undo step or touches a document; the ones
// that report replace `app.status`.
//
// Invariants the operations keep: every group has at least one tab (groups
// left empty are removed, the others keep their order, and every
// `stack_parent` naming a removed group is cleared); a kind is looked up in
// the first group (list order) holding it, at its first position; ids handed
// out by the counter are at least 100 (presets use 1–5, 11–17 and 21–28).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "doc/model.h"
#include "geometry/geometry.h"

namespace tavorline {

struct EditorApp;

enum class PanelKind : std::uint8_t {
    Optimize, History, Align, Path, Pages, States, Layers, Styles, ColorPalette, ColorMixer,
    Swatches, Info, SpecialChars, ImageEditing, AutoShapes, AutoShapeProps, DocumentLibrary,
    CommonLibrary, CssProperties, Url, Behaviors,
};

inline constexpr std::size_t kPanelKindCount = 21;

enum class DockZone : std::uint8_t { RightOuter, RightInner, LeftInner, Floating };

// Where the tool palette or the Panels Dock sits.
enum class ToolsZone : std::uint8_t { Left, Right, Floating };

struct PanelGroup {
    std::uint64_t id = 0;
    std::vector<PanelKind> tabs;
    std::size_t active_tab = 0;  // readers use min(active_tab, tabs − 1)
    DockZone zone = DockZone::RightOuter;
    bool collapsed = false;
    float body_height = 118.0f;
    Vec2f floating_pos;  // kept while docked
    float floating_width = 272.0f;
    std::optional<std::uint64_t> stack_parent;  // the group whose window this one hangs below

    friend bool operator==(const PanelGroup&, const PanelGroup&) = default;
};

// A group's tab bar as drawn in the current frame: a drop target for
// dragged groups and tabs.
struct TabBarRect {
    std::uint64_t group_id = 0;
    Vec2f min;
    Vec2f max;
};

// The id counter's first value; also the least id it ever hands out.
inline constexpr std::uint64_t kFirstPanelGroupId = 100;

// Where `open_or_focus_panel` puts a new group's window should it float.
inline constexpr Vec2f kNewPanelFloatingPos{420.0f, 96.0f};
inline constexpr float kNewPanelFloatingWidth = 272.0f;
// Width of a window made by splitting a panel out of a group.
inline constexpr float kSplitPanelFloatingWidth = 274.0f;

// "Color Palette", "URL", ...: the kind's title in tabs, menus and messages.
std::string_view panel_title(PanelKind kind);
// "ColorPalette", "Url", ...: the kind's name in the workspace file.
std::string_view panel_variant_name(PanelKind kind);
// The body height of a group made for the kind alone (points).
float panel_default_body_height(PanelKind kind);

// The group's shown tab index: min(active_tab, tabs − 1); 0 without tabs.
std::size_t active_tab_index(const PanelGroup& group);
// The kind of the shown tab; nothing for a group without tabs.
std::optional<PanelKind> active_panel_kind(const PanelGroup& group);

// The first group with the id, or null.
PanelGroup* find_panel_group(std::vector<PanelGroup>& groups, std::uint64_t id);
const PanelGroup* find_panel_group(const std::vector<PanelGroup>& groups, std::uint64_t id);
// The first group whose tabs hold the kind, or null.
PanelGroup* find_group_with_panel(std::vector<PanelGroup>& groups, PanelKind kind);

// The id for a new group: `next_panel_group_id`, which then grows by one. The
// counter never wraps: once it reaches the largest id it stays there and the
// least unused id from 100 up is handed out instead.
std::uint64_t take_panel_group_id(EditorApp& app);

// Removes the first occurrence of the kind from the group's tabs; an active
// index left past the last tab moves to the last tab (it is not shifted
// otherwise, so removing a tab before the active one shows the next tab).
// True when the kind was there.
bool remove_panel_from_group(PanelGroup& group, PanelKind kind);

// Removes the groups without tabs, keeping the others' order, and clears
// every `stack_parent` that named a removed group.
void remove_empty_panel_groups(std::vector<PanelGroup>& groups);

// Shows the panel: turns the full-screen canvas off and the dock columns on,
// then activates and expands the kind's group ("Focused {} panel"), or
// appends a new docked group for it with the next id ("Opened {} panel");
// either way the group is brought into view (`request_panel_reveal`).
void open_or_focus_panel(EditorApp& app, PanelKind kind);

// Asks the window to bring the kind's group into view: its dock column
// scrolls to it, a floating one comes to the front. A collapsed Panels Dock
// opens for a docked group (in Iconic Mode the kind's flyout opens instead).
void request_panel_reveal(EditorApp& app, PanelKind kind);
// Drops a reveal request that no frame could carry out.
void expire_panel_reveal(EditorApp& app);

// Makes the panel a tab of the target group (activated, group expanded),
// taking it out of every other group: "Grouped {} into tab group". Nothing
// happens when no group has the target id, or when the target's only tab is
// already the kind.
void move_panel_to_group(EditorApp& app, PanelKind kind, std::uint64_t target_id);

// Moves a whole group to a zone, clears its `stack_parent` and, when given,
// sets its `floating_pos`: "Pinned {} to Primary Right Dock", "... to
// Secondary Inner-Right Dock", "... to Left Dock" or "Undocked {} to Floating
// Window". No group with the id: nothing happens.
void pin_panel_group(EditorApp& app, std::uint64_t group_id, DockZone zone,
                     std::optional<Vec2f> position = std::nullopt);

// Takes the panel into a floating window with its top-left corner at (x, y):
// a group holding only the kind floats itself (keeping id and sizes), else
// the kind leaves its groups and a new 274-wide floating group is appended.
void undock_panel(EditorApp& app, PanelKind kind, float x, float y);

// Hangs the moving group's window below (or above) a target window and
// floats it: "Stacked panel below target window" / "... above ...". A group
// goes above only a target that hangs below nothing. When the target already
// hangs (through its chain) below the mover, the link in that chain naming
// the mover is cut first, so no loop of stacked windows can form.
void stack_panel_group(EditorApp& app, std::uint64_t moving_id, std::uint64_t target_id, bool below);

// The top-left corner for a floating window of the given size let go at
// (x, y): pulled to the content rectangle's edges, then under, over or beside
// the free floating windows, when closer than the snap distances (12 points,
// 28 for aligned left edges; 12 is not closer than 12).
Vec2f snap_floating_group(const std::vector<PanelGroup>& groups, std::uint64_t moving_id, float x, float y,
                          float width, float height, const Bounds& content);

// A group other than the asking one, named by its active panel's title: the
// targets of "Group With...".
struct PanelGroupTitle {
    std::uint64_t id = 0;
    std::string_view title;

    friend bool operator==(const PanelGroupTitle&, const PanelGroupTitle&) = default;
};
// Every group with tabs except `own_id`, in list order.
std::vector<PanelGroupTitle> panel_tab_titles(const std::vector<PanelGroup>& groups, std::uint64_t own_id);

}  // namespace tavorline
