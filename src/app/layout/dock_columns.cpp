/*
 * Works out the dock layout from the editor state, then the width of a column and the spare height
 * its groups receive. The plan holds only ranges and defaults; dock_column_width combines them
 * with a remembered width. Columns are pushed in the order they are to be cut off, so reordering
 * the pushes changes the layout.
 */
#include "app/layout/dock_columns.h"

#include <algorithm>
#include <cmath>

#include "app/editor_app.h"

namespace tavorline {

namespace {

bool zone_has_tabs(const EditorApp& app, DockZone zone) {
    // A group without tabs does not count, so a zone holding only empty groups gets no column.
    return std::any_of(app.panel_groups.begin(), app.panel_groups.end(),
                       [zone](const PanelGroup& group) { return group.zone == zone && !group.tabs.empty(); });
}

DockColumnSpec resizable(const char* id, DockZone zone, bool left, float default_width, float min, float max) {
    DockColumnSpec column;
    column.id = id;
    column.zone = zone;
    column.left = left;
    column.default_width = default_width;
    column.min_width = min;
    column.max_width = max;
    return column;
}

}  // namespace

DockPlan plan_dock_columns(const EditorApp& app, float usable_height) {
    DockPlan plan;
    if (!app.show_right_dock) return plan;
    if (zone_has_tabs(app, DockZone::LeftInner)) {
        plan.columns.push_back(resizable("dock_left_inner", DockZone::LeftInner, true, 240.0f, 200.0f, 320.0f));
    }
    bool collapsed = app.right_dock_collapsed;
    if (app.panels_dock_zone == ToolsZone::Floating) {
        plan.floating_dock = true;
        plan.floating_pos = app.panels_dock_pos;
        plan.floating_content_width = collapsed ? 94.0f : 250.0f;
        float height = std::isfinite(usable_height) ? usable_height : 0.0f;
        // A usable height of 900 gives 740; 400 would give 240 and is raised to 260, as is a
        // height that is not finite.
        plan.floating_content_height = std::max(height - 160.0f, 260.0f);
        return plan;
    }
    bool left = app.panels_dock_zone == ToolsZone::Left;
    // The zone stays RightOuter even at the left edge: it names the groups shown, while `left`
    // picks the edge.
    DockColumnSpec dock = resizable(left ? "dock_panels_left" : "dock_panels_right", DockZone::RightOuter, left,
                                    260.0f, 240.0f, 300.0f);
    dock.panels_dock = true;
    if (collapsed) {
        float strip = app.workspace_preset == "Iconic Mode" ? 36.0f : 94.0f;
        dock.resizable = false;
        dock.default_width = dock.min_width = dock.max_width = strip;
    }
    plan.columns.push_back(dock);
    if (!left && !collapsed && zone_has_tabs(app, DockZone::RightInner)) {
        DockColumnSpec inner = resizable("dock_inner_right", DockZone::RightInner, false, 245.0f, 210.0f, 330.0f);
        inner.inner_right = true;
        plan.columns.push_back(inner);
    }
    return plan;
}

float dock_column_width(const DockColumnSpec& column, std::optional<float> remembered) {
    if (!column.resizable) return column.max_width;
    // The finite check must come before the clamp, because std::clamp would let a NaN through.
    float width = remembered && std::isfinite(*remembered) ? *remembered : column.default_width;
    return std::clamp(width, column.min_width, column.max_width);
}

std::vector<float> column_room_grants(float free, const std::vector<float>& wanted) {
    std::vector<float> grants(wanted.size(), 0.0f);
    // With 124 free and 60.7 and 80 wanted, 100 can be given: the first gets 60 and the second the
    // remaining 40. When nothing is left, or `free` is NaN, the loop ends and later entries keep
    // 0.
    float left = free - kColumnRoomKept;
    for (std::size_t i = 0; i < wanted.size() && left > 0.0f; ++i) {
        // NaN or negative asks get nothing.
        const float asked = wanted[i] > 0.0f ? std::floor(wanted[i]) : 0.0f;
        grants[i] = std::min(asked, std::floor(left));
        left -= grants[i];
    }
    return grants;
}

}  // namespace tavorline
