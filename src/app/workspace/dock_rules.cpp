/*
 * Works out where the parts of the panels dock go and how it moves between docked and floating.
 * The layout functions depend only on what they are given, while dragging, the flyout toggle and
 * expanding from the strip change the app's state. Floating positions are held inside the content
 * area with its left and top limits winning, so a window too large for the area still shows its
 * top left corner.
 */
#include "app/workspace/dock_rules.h"

#include <algorithm>
#include <cmath>

#include "app/editor_app.h"
#include "app/workspace/drop_rules.h"

namespace tavorline {

namespace {

// Holds the value within lo..hi, lo winning when the range is empty; NaN
// becomes lo.
float hold_within(float value, float lo, float hi) {
    // The negated test is what catches NaN. With lo 0 and hi -20, a value of 5 gives 0.
    if (!(value >= lo)) return lo;
    return std::min(value, std::max(lo, hi));
}

// Strict comparisons: boxes that merely share an edge do not overlap.
bool overlaps(const Bounds& a, const Bounds& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

PanelsDockHeaderLayout panels_dock_header_layout(const Bounds& band) {
    PanelsDockHeaderLayout layout;
    layout.toggle = {{band.min.x + 1.0f, band.min.y + 1.0f}, {band.min.x + 20.0f, band.max.y - 1.0f}};
    Bounds collapse_all{{band.max.x - 20.0f, band.min.y + 1.0f}, {band.max.x - 2.0f, band.max.y - 1.0f}};
    // Dropped on a narrow band, where the toggle has priority: at width 36 it would start at 16,
    // inside the toggle that ends at 20.
    if (!overlaps(collapse_all, layout.toggle)) layout.collapse_all = collapse_all;
    Bounds grip{{band.min.x + 76.0f, band.min.y}, {band.max.x - 22.0f, band.max.y}};
    // The grip loses 76 units on the left and 22 on the right, so it exists only when the band is
    // at least 98 wider than the minimum grip.
    if (grip.max.x - grip.min.x >= kMinPanelsDockGripWidth) layout.grip = grip;
    return layout;
}

std::string_view panels_dock_toggle_glyph(ToolsZone zone, bool collapsed) {
    // The arrows point the way the column will go: an open left dock shows "<<" and a collapsed
    // one ">>". Right and Floating are the mirror image.
    return (zone == ToolsZone::Left) != collapsed ? "<<" : ">>";
}

int panels_dock_grip_dots(float grip_width) {
    // A width of 48 gives 8 dots. Narrow or NaN widths give 4, and the cap of 12 is applied before
    // the cast so that a huge width cannot overflow the int.
    float dots = std::floor((grip_width - 8.0f) / 5.0f);
    if (!(dots >= 4.0f)) return 4;
    return static_cast<int>(std::min(dots, 12.0f));
}

void drag_panels_dock(EditorApp& app, Vec2f pointer, Vec2f delta, const Bounds& content) {
    switch (app.panels_dock_zone) {
        case ToolsZone::Floating: {
            Vec2f pos = app.panels_dock_pos;
            // A delta that is not finite is ignored, but the position is still brought inside the
            // content below.
            if (std::isfinite(delta.x) && std::isfinite(delta.y)) pos = pos + delta;
            pos.x = hold_within(pos.x, content.min.x, content.max.x - 120.0f);
            pos.y = hold_within(pos.y, content.min.y + 50.0f, content.max.y - 120.0f);
            app.panels_dock_pos = pos;
            // Docking goes by the pointer, not the window's corner. The right edge is tested first
            // and wins where the content is so narrow that both would match.
            if (pointer.x >= content.max.x - kPanelsDockSnapBack) app.panels_dock_zone = ToolsZone::Right;
            else if (pointer.x <= content.min.x + kPanelsDockSnapBack) app.panels_dock_zone = ToolsZone::Left;
            break;
        }
        case ToolsZone::Right:
            if (pointer.x < content.max.x - kPanelsDockTearOff) {
                app.panels_dock_zone = ToolsZone::Floating;
                // Puts the window's corner 120 left of and 6 above the pointer, so the pointer is
                // over it. The position is not held inside the content until the next call, which
                // takes the Floating case.
                app.panels_dock_pos = pointer - Vec2f{120.0f, 6.0f};
            }
            break;
        case ToolsZone::Left:
            if (pointer.x > content.min.x + kPanelsDockTearOff) {
                app.panels_dock_zone = ToolsZone::Floating;
                app.panels_dock_pos = pointer - Vec2f{120.0f, 6.0f};
            }
            break;
    }
}

std::string iconic_strip_label(PanelKind kind) {
    std::string_view title = panel_title(kind);
    // The titles are plain ASCII, so characters are bytes.
    if (title.size() < 11) return std::string(title);
    // A title of 10 characters stays whole; one of 12 becomes 9 plus the ellipsis, so no label
    // exceeds 10 characters.
    return std::string(title.substr(0, 9)) + "\u2026";
}

void toggle_iconic_flyout(EditorApp& app, PanelKind kind) {
    // Asking for the open kind closes it; any other kind replaces it, so at most one flyout is
    // open.
    if (app.iconic_flyout_kind == kind) app.iconic_flyout_kind.reset();
    else app.iconic_flyout_kind = kind;
}

void expand_from_iconic_strip(EditorApp& app, std::size_t group_index, std::size_t tab) {
    // An index past the end is ignored and the dock stays collapsed.
    if (group_index >= app.panel_groups.size()) return;
    PanelGroup& group = app.panel_groups[group_index];
    group.active_tab = tab;
    group.collapsed = false;
    app.right_dock_collapsed = false;
}

Vec2f iconic_flyout_pos(ToolsZone zone, const Bounds& column, const Bounds& content, std::optional<float> anchor_top) {
    Vec2f pos;
    if (zone == ToolsZone::Left) {
        // Opens 4 units beside the column, towards the middle of the content, but keeps 8 units
        // from the far edge even if it then covers the column.
        pos.x = std::min(column.max.x + 4.0f, content.max.x - kIconicFlyoutWidth - 8.0f);
    } else {
        pos.x = std::max(column.min.x - kIconicFlyoutWidth - 4.0f, content.min.x + 8.0f);
    }
    pos.y = anchor_top.value_or(column.min.y + 20.0f);
    pos.y = hold_within(pos.y, content.min.y + 56.0f, content.max.y - 280.0f);
    return pos;
}

Vec2f undock_window_place(const EditorApp& app, PanelKind kind, Vec2f header_min, const Bounds& content) {
    // undock_panel floats (and expands) a group holding only the kind as it
    // is, else makes a new 274-wide group with the kind's default height.
    float width = kSplitPanelFloatingWidth;
    float body_height = panel_default_body_height(kind);
    for (const PanelGroup& group : app.panel_groups) {
        // Only a group holding nothing but this kind lends its own sizes; a kind that shares a
        // group with others gets the defaults.
        if (group.tabs.size() == 1 && group.tabs.front() == kind) {
            width = group.floating_width;
            body_height = group.body_height;
            break;
        }
    }
    PanelGroup expanded;
    expanded.body_height = body_height;
    // The height is asked of a fresh group carrying just the body height, so no other state of the
    // existing group enters into it.
    float height = floating_window_height(expanded);
    // Placed to the left of the header: a header at 900 gives 640, while one at 100 gives -160 and
    // is held at the content's left edge.
    Vec2f pos{header_min.x - 260.0f, header_min.y};
    pos.x = hold_within(pos.x, content.min.x, content.max.x - width);
    pos.y = hold_within(pos.y, content.min.y, content.max.y - height);
    return pos;
}

}  // namespace tavorline
