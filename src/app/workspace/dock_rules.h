#pragma once

// The rules of the dock columns' content, without drawing: the Panels Dock
// header's cells and its grip drag (dock, float, move), the names strip's
// labels, where the icons-only strip's flyout opens, what a click in the
// strip does, and where a panel taken out of its group by the pin button or
// "Undock to Floating Window" lands. Positions and sizes are in points; W is
// the main window's content rectangle, from (0, 0).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/workspace/panel_groups.h"
#include "geometry/geometry.h"

namespace tavorline {

struct EditorApp;

// ---- The Panels Dock header (the 16-point band on top of the column) ----

inline constexpr float kDockHeaderBandHeight = 16.0f;
inline constexpr float kPanelsDockTitleOffset = 26.0f;  // "Panels" from the band's left edge
// Below this width the grip shows no dots and takes no drags.
inline constexpr float kMinPanelsDockGripWidth = 8.0f;

struct PanelsDockHeaderLayout {
    Bounds toggle;                       // "<<" / ">>": B.left + 1 .. + 20, B.top + 1 .. B.bottom − 1
    std::optional<Bounds> collapse_all;  // B.right − 20 .. − 2; absent where it would overlap the toggle
    std::optional<Bounds> grip;          // B.left + 76 .. B.right − 22; absent below 8 points
};

// The narrow collapsed forms leave no room for every control: the grip is
// left out below 8 points, and where the toggle and the collapse-all button
// would overlap (the 36-point strip) the toggle stays alone.
PanelsDockHeaderLayout panels_dock_header_layout(const Bounds& band);

// "<<" when (dock at the left) differs from collapsed, else ">>".
std::string_view panels_dock_toggle_glyph(ToolsZone zone, bool collapsed);

// Dots of the grip: clamp(floor((w − 8) / 5), 4, 12).
int panels_dock_grip_dots(float grip_width);

inline constexpr float kPanelsDockTearOff = 60.0f;  // from the docked edge
inline constexpr float kPanelsDockSnapBack = 28.0f;  // to either edge

// One frame of a grip drag, the pointer at `pointer`, moved by `delta` since
// the last frame. A docked dock floats once the pointer is more than 60
// points in from its edge, with its corner at pointer − (120, 6); a floating
// one moves by `delta` (held within W: x up to W.right − 120, y from
// W.top + 50 to W.bottom − 120) and docks at an edge the pointer comes
// within 28 points of, keeping `panels_dock_pos`.
void drag_panels_dock(EditorApp& app, Vec2f pointer, Vec2f delta, const Bounds& content);

// ---- The iconic strip and its flyout ----

// The names strip's label: titles of 11 characters or more become their
// first 9 and "…"; shorter ones stay whole.
std::string iconic_strip_label(PanelKind kind);

// A click on an icon: closes the flyout of that kind, else opens it for the kind.
void toggle_iconic_flyout(EditorApp& app, PanelKind kind);

// A click on a name: that tab becomes the group's active one, the group
// expands and so does the Panels Dock. Nothing for an index past the end.
void expand_from_iconic_strip(EditorApp& app, std::size_t group_index, std::size_t tab);

inline constexpr float kIconicFlyoutWidth = 268.0f;

// The flyout's corner beside column C: left of it (4 points apart, kept 8
// inside W) for a dock at the right or floating, right of it for one at the
// left; at the open icon's top when the strip drew it, else C.top + 20;
// then y held within W.top + 56 .. max(W.top + 56, W.bottom − 280).
Vec2f iconic_flyout_pos(ToolsZone zone, const Bounds& column, const Bounds& content, std::optional<float> anchor_top);

// ---- Panels taken out of a group by its header ----

// Where the pin button and "Undock to Floating Window" put the panel's
// window: header left − 260 at the header's top, moved only as far as it
// takes for the window (the kind's own floating group, or a new 274-wide
// one) to lie inside W.
Vec2f undock_window_place(const EditorApp& app, PanelKind kind, Vec2f header_min, const Bounds& content);

}  // namespace tavorline
