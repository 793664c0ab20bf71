// The dock step of the main layout: the dock columns cut off the sides of
// the area left for the canvas, each with a line and a resize handle on its
// inner edge and its width kept per column variant, or the Panels Dock as a
// box floating over the window. What each column holds is drawn by
// `dock_side_panel` (dock_content.h); the step keeps the Panels Dock's and
// the inner right column's rectangles for the drop that ends a panel drag.

#include "layout/dock_host.h"

#include <imgui.h>

#include "app/editor_app.h"
#include "app/layout/dock_columns.h"
#include "app/workspace/dock_rules.h"
#include "layout/dock_content.h"
#include "regions/regions.h"
#include "regions/window_reach.h"
#include "ui/painter_colors.h"

namespace tavorline {

namespace {

constexpr float kColumnMargin = 3.0f;

Bounds bounds_of(const LayoutArea& area) { return Bounds{{area.min.x, area.min.y}, {area.max.x, area.max.y}}; }

void dock_column(EditorApp& app, const DockColumnSpec& column, LayoutArea& remaining) {
    float width = dock_column_width(column, remembered_width(column.id));
    LayoutArea area = column.left ? remaining.take_left(width) : remaining.take_right(width);
    if (area.width() < 1.0f || area.height() < 1.0f) return;
    begin_region(column.id, area, app.palette.panel, {kColumnMargin, kColumnMargin});
    if (column.resizable) {
        float wanted =
            side_column_resize_handle(column.id, area, column.left, width, column.min_width, column.max_width);
        if (wanted != width) remember_width(column.id, wanted);
    }
    dock_side_panel(app, DockColumn{column.zone, column.id, bounds_of(area), false});
    side_column_edge_line(area, column.left, app.palette.stroke);
    end_region();
    if (column.panels_dock) app.panels_dock_rect = bounds_of(area);
    if (column.inner_right) app.inner_dock_rect = bounds_of(area);
}

void floating_panels_dock(EditorApp& app, const DockPlan& plan) {
    const Palette& palette = app.palette;
    // Where the grip put it, shortened to end at the window's bottom edge:
    // its groups scroll there.
    WindowPlace place = keep_in_reach(
        WindowPlace{plan.floating_pos, {plan.floating_content_width + 2.0f * kColumnMargin,
                                        plan.floating_content_height + 2.0f * kColumnMargin}},
        main_window_room(), kDockHeaderBandHeight + 2.0f * kColumnMargin, ReachRule::Shortened);
    ImVec2 size(place.size.x, place.size.y);
    ImGui::SetNextWindowPos(ImVec2(place.pos.x, place.pos.y));
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kColumnMargin, kColumnMargin));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    // The box is painted with its shadow below, reaching outside the window.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollWithMouse |
                                       ImGuiWindowFlags_NoNavFocus;
    if (ImGui::Begin(kFloatingPanelsDockId, nullptr, flags)) {
        ImVec2 min = ImGui::GetWindowPos();
        ImVec2 max(min.x + size.x, min.y + size.y);
        paint_floating_box(ImGui::GetWindowDrawList(), min, max, palette.panel, palette.stroke);
        Bounds rect{{min.x, min.y}, {max.x, max.y}};
        dock_side_panel(app, DockColumn{DockZone::RightOuter, kFloatingPanelsDockId, rect, true});
        app.panels_dock_rect = rect;
    }
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(4);
}

}  // namespace

void dock_columns(EditorApp& app, LayoutArea& remaining) {
    app.panels_dock_rect.reset();
    app.inner_dock_rect.reset();
    DockPlan plan = plan_dock_columns(app, usable_area().height());
    for (const DockColumnSpec& column : plan.columns) dock_column(app, column, remaining);
    if (plan.floating_dock) floating_panels_dock(app, plan);
}

}  // namespace tavorline
