/*
 * Runs one frame of a tab or group drag. While the left button is down it paints a ghost at the
 * pointer on the foreground draw list. On the frame that finds the button up, it passes the
 * pointer and the drop targets to release_panel_drags and applies the window places that come
 * back. The drag state lives in EditorApp, and the targets are read from rectangles stored there,
 * so they must be collected once those are set for the frame.
 */
#include "panels/panel_drag.h"

#include <imgui.h>

#include <string_view>
#include <vector>

#include "app/editor_app.h"
#include "panels/floating_panels.h"
#include "panels/panel_paint.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

void panel_drag_preview(const EditorApp& app, const Bounds& rect, std::span<const std::string_view> titles) {
    const Palette& palette = app.palette;
    const DragPreviewLayout layout = panel_drag_preview_layout(rect, titles);
    // Above the docks, the canvas and every window.
    ImDrawList* painter = ImGui::GetForegroundDrawList();
    // A draw list paints in call order, so the shadow comes first, then the body, its outline, the
    // header and the slots.
    painter->AddRectFilled(to_im(layout.shadow.min), to_im(layout.shadow.max), IM_COL32(0, 0, 0, 70), 2.0f);
    painter->AddRectFilled(to_im(rect.min), to_im(rect.max), to_im_color(scale_color(palette.panel, 0.93f)), 2.0f);
    painter->AddRect(to_im(rect.min), to_im(rect.max), to_im_color(palette.accent), 2.0f, 0, 1.5f);
    painter->AddRectFilled(to_im(layout.header.min), to_im(layout.header.max),
                           to_im_color(scale_color(palette.panel_alt, 0.96f)), 2.0f);
    painter->AddLine(ImVec2(rect.min.x, rect.min.y + 22.0f), ImVec2(rect.max.x, rect.min.y + 22.0f),
                     to_im_color(palette.stroke), 1.0f);
    // Slots and titles are paired by index: slot i takes titles[i]. The first one is painted as
    // the active tab, with an accent line and brighter text.
    for (std::size_t i = 0; i < layout.title_slots.size(); ++i) {
        const Bounds& slot = layout.title_slots[i];
        if (i == 0) {
            painter->AddRectFilled(to_im(slot.min), to_im(slot.max), to_im_color(palette.panel));
            painter->AddLine(to_im(slot.min), ImVec2(slot.max.x, slot.min.y), to_im_color(palette.accent), 1.5f);
        }
        // Centred at height y0 + 11.5, kept to its slot.
        const float middle = rect.min.y + 11.5f;
        const ImVec4 clip(slot.min.x, slot.min.y, slot.max.x, slot.max.y);
        // Both corners share one height, so the text is centred on that line: with middle at 111.5
        // and text 10 px high, its top lands at 106.5.
        paint_centred_text(painter, 10.0f, ImVec2(slot.min.x, middle), ImVec2(slot.max.x, middle),
                           to_im_color(i == 0 ? palette.text : palette.text_dim), titles[i], &clip);
    }
    for (const Bounds& bar : layout.bars) {
        painter->AddRectFilled(to_im(bar.min), to_im(bar.max), to_im_color(scale_color(palette.well, 0.85f)));
    }
    if (layout.show_hint) {
        const ImVec2 at = to_im(layout.hint_center);
        paint_centred_text(painter, 9.5f, at, at, to_im_color(palette.text_dim),
                           "Drop on a tab bar to group \u00B7 edge to dock \u00B7 elsewhere to float");
    }
}

PanelDropTargets panel_drop_targets(const EditorApp& app) {
    PanelDropTargets targets;
    targets.panels_dock = app.panels_dock_rect;
    targets.inner_dock = app.inner_dock_rect;
    targets.content = main_window_rect();
    return targets;
}

void handle_panel_drag(EditorApp& app, const PanelDropTargets& targets) {
    if (!app.dragging_group && !app.dragging_tab) return;
    const ImGuiIO& io = ImGui::GetIO();
    const bool known = ImGui::IsMousePosValid();
    const Vec2f pointer = to_vec(io.MousePos);
    if (ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        // With no valid pointer position the ghost is left out for this frame, but the drag goes
        // on.
        if (!known) return;
        window_context().cursor = PointerCursor::ClosedHand;
        if (app.dragging_group) {
            std::vector<std::string_view> titles = group_ghost_titles(app.panel_groups, *app.dragging_group);
            panel_drag_preview(app, group_ghost_rect(app.panel_groups, *app.dragging_group, pointer), titles);
        }
        if (app.dragging_tab) {
            std::string_view title = panel_title(*app.dragging_tab);
            panel_drag_preview(app, tab_ghost_rect(*app.dragging_tab, pointer), std::span(&title, 1));
        }
        return;
    }
    // Stays empty when the pointer position is unknown, so the drop is still carried out and can
    // tell that case from a real point.
    std::optional<Vec2f> at;
    if (known) at = pointer;
    // Copied before the release, which clears the drag; the code below still needs the id.
    const std::optional<std::uint64_t> dragged_group = app.dragging_group;
    bool group_placed = false;
    for (const FloatingWindowPlace& place : release_panel_drags(app, at, targets)) {
        set_floating_window_place(place);
        group_placed = group_placed || (dragged_group && place.group_id == *dragged_group);
    }
    // A group put above a floating window floats free at that window's old
    // place, which a window the toolkit knows would not go to by itself.
    if (dragged_group && !group_placed) {
        // Looked up again by id, since the drop may have changed the groups; a null result means
        // there is nothing to place.
        const PanelGroup* group = find_panel_group(app.panel_groups, *dragged_group);
        if (group && group->zone == DockZone::Floating && !group->stack_parent) place_floating_window_of(app, group->id);
    }
}

}  // namespace tavorline
