/*
 * Draws a dock column from top to bottom within one frame. dock_side_panel paints the header band,
 * collects the zone's groups, and then fills a scrolling child with either the full panel groups
 * or, for the collapsed outer dock, the iconic strip. The strip returns the top of the open icon's
 * cell, which iconic_flyout needs to place its window, so the strip must run first. What lasts
 * between frames, such as the collapsed flag, the flyout's kind and the grip drag, is kept in
 * EditorApp; a body's measured height is kept in the toolkit's window storage.
 */
#include "layout/dock_content.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/layout/dock_columns.h"
#include "app/workspace/dock_rules.h"
#include "app/workspace/group_menu.h"
#include "panels/body_room.h"
#include "panels/group_frame.h"
#include "panels/panel_bodies.h"
#include "panels/panel_paint.h"
#include "ui/icons.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

// Between the groups of a column.
constexpr float kGroupGap = 3.0f;

constexpr float kHeaderGlyphSize = 9.5f;
constexpr float kFlyoutMargin = 6.0f;
constexpr float kFlyoutMaxBodyHeight = 280.0f;

ImVec2 im_size(const Bounds& b) { return toolkit_size(ImVec2(b.max.x - b.min.x, b.max.y - b.min.y)); }

// Hover and click belong to the toolkit's last item, so both are read here before the caller adds
// another one.
bool cell_button(const char* id, const Bounds& cell, bool& hovered) {
    ImGui::SetCursorScreenPos(to_im(cell.min));
    bool clicked = ImGui::InvisibleButton(id, im_size(cell));
    hovered = ImGui::IsItemHovered();
    return clicked;
}

// A fixed number per column for the id stack, so that the scroll areas of different zones do not
// share an id. Floating falls through to 3.
int zone_number(DockZone zone) {
    switch (zone) {
        case DockZone::RightOuter: return 0;
        case DockZone::RightInner: return 1;
        case DockZone::LeftInner: return 2;
        case DockZone::Floating: break;
    }
    return 3;
}

// Taken by the shortcuts or not (they close other things with it); one that
// a text field kept closes nothing else.
bool escape_pressed_this_frame() { return window_escape_pressed(window_context().events); }

// A box above the window: a drop shadow offset (2, 3) blurred over 8 points
// (stacked translucent rectangles: the toolkit has no shadows), the fill and
// a 1-point border.
void paint_shadowed_box(ImDrawList* painter, ImVec2 min, ImVec2 max, Rgba fill, Rgba border, int shadow_alpha) {
    // The shadow reaches outside the window's own rectangle, where the window's clipping would cut
    // it off.
    painter->PushClipRectFullScreen();
    constexpr int kSteps = 4;
    // Goes from the largest rectangle to the smallest, growing by 4, 3, 2 and 1 points. The layers
    // overlap, so the shadow is darkest near the box and fades outwards; with an alpha of 110 each
    // layer gets 110 / 4 = 27.
    for (int step = kSteps; step >= 1; --step) {
        float grow = 4.0f * static_cast<float>(step) / kSteps;
        painter->AddRectFilled(ImVec2(min.x + 2.0f - grow, min.y + 3.0f - grow),
                               ImVec2(max.x + 2.0f + grow, max.y + 3.0f + grow),
                               IM_COL32(0, 0, 0, shadow_alpha / kSteps));
    }
    painter->AddRectFilled(min, max, to_im_color(fill));
    painter->AddRect(min, max, to_im_color(border));
    painter->PopClipRect();
}

}  // namespace

// The indices hold only until app.panel_groups changes, which is why dock_column_groups turns them
// into ids before it draws.
std::vector<std::size_t> dock_zone_groups(const EditorApp& app, DockZone zone) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < app.panel_groups.size(); ++i) {
        if (app.panel_groups[i].zone == zone && !app.panel_groups[i].tabs.empty()) indices.push_back(i);
    }
    return indices;
}

// The collapse-all button and the grip are optional in the layout, and each is tested before use.
// The header leaves the cursor wherever its last cell put it, so the caller has to set it again.
void panels_dock_header(EditorApp& app, const Bounds& band) {
    const Palette& palette = app.palette;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const PanelsDockHeaderLayout layout = panels_dock_header_layout(band);
    const float middle = (band.min.y + band.max.y) * 0.5f;

    // Collapse toggle.
    {
        bool hovered = false;
        bool clicked = cell_button("dock_toggle", layout.toggle, hovered);
        if (hovered) painter->AddRectFilled(to_im(layout.toggle.min), to_im(layout.toggle.max), to_im_color(palette.well));
        std::string_view glyph = panels_dock_toggle_glyph(app.panels_dock_zone, app.right_dock_collapsed);
        paint_centred_text(painter, kHeaderGlyphSize, to_im(layout.toggle.min), to_im(layout.toggle.max),
                           to_im_color(hovered ? palette.accent : palette.text_dim), glyph);
        if (hovered) {
            ImGui::SetTooltip("%s", app.right_dock_collapsed ? "Expand Panels Dock"
                                                             : "Collapse Panels Dock to Iconic Strip");
        }
        // Flipped after the glyph and tooltip are chosen, so both show the same state in this
        // frame.
        if (clicked) app.right_dock_collapsed = !app.right_dock_collapsed;
    }

    // Title, where it fits whole.
    {
        const float x = band.min.x + kPanelsDockTitleOffset;
        // The title may run up to the collapse-all button, or to the band's end when there is
        // none. It is dropped whole rather than cut.
        const float room_end = layout.collapse_all ? layout.collapse_all->min.x : band.max.x;
        if (x + text_extent(kHeaderGlyphSize, "Panels") <= room_end) {
            paint_text_at_left(painter, kHeaderGlyphSize, x, middle, to_im_color(palette.text_dim), "Panels");
        }
    }

    // Collapse-all button.
    if (layout.collapse_all) {
        const Bounds& cell = *layout.collapse_all;
        bool hovered = false;
        bool clicked = cell_button("dock_collapse_all", cell, hovered);
        // Read once for the glyph, the tooltip and the action, so the three agree. One expanded
        // group is enough to make the button collapse; it expands when none is.
        const bool any_expanded = any_panel_group_expanded(app);
        if (hovered) painter->AddRectFilled(to_im(cell.min), to_im(cell.max), to_im_color(palette.well));
        paint_centred_text(painter, kHeaderGlyphSize, to_im(cell.min), to_im(cell.max),
                           to_im_color(hovered ? palette.accent : palette.text_dim), any_expanded ? "\u25BE" : "\u25B8");
        if (hovered) ImGui::SetTooltip("%s", any_expanded ? "Collapse all panels" : "Expand all panels");
        if (clicked) {
            if (any_expanded) collapse_all_panel_groups(app);
            else expand_all_panel_groups(app);
        }
    }

    // Drag grip. The drag is kept in the state: when the dock floats or
    // docks, the grip is drawn in another window and is another item.
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) app.panels_dock_grip_drag = false;
    // Comes after the release check above, so a drag flag is still cleared on release in a frame
    // whose layout has no grip.
    if (!layout.grip) return;
    const Bounds& grip = *layout.grip;
    ImGui::SetCursorScreenPos(to_im(grip.min));
    ImGui::InvisibleButton("dock_grip", im_size(grip));
    const bool hovered = ImGui::IsItemHovered();
    // A new press decides afresh: on the grip it starts a drag, elsewhere it clears the flag.
    // While the button stays down the flag is left alone, so the drag goes on even if this grip is
    // no longer the toolkit's active item.
    if (ImGui::IsItemActivated()) app.panels_dock_grip_drag = true;
    else if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) app.panels_dock_grip_drag = false;
    const bool held = app.panels_dock_grip_drag;
    // Only past the toolkit's drag threshold: clicks and double clicks never float it.
    const bool dragged = held && ImGui::IsMouseDragPastThreshold(ImGuiMouseButton_Left);
    const int dots = panels_dock_grip_dots(grip.max.x - grip.min.x);
    const float centre = (grip.min.x + grip.max.x) * 0.5f;
    const ImU32 dot_colour = to_im_color(hovered || dragged ? palette.accent : palette.text_dim);
    for (int j = 0; j < dots; ++j) {
        float x = centre - 2.5f * static_cast<float>(dots) + 5.0f * static_cast<float>(j);
        painter->AddRectFilled(ImVec2(x - 0.75f, middle - 0.75f), ImVec2(x + 0.75f, middle + 0.75f), dot_colour);
    }
    if (hovered && !dragged) {
        ImGui::SetTooltip("Drag to move/float Panels Dock or snap to Left/Right edge \u00B7 Double-click to "
                          "collapse/expand");
    }
    // Dragging is tested first, since the pointer may also be over the grip during a drag.
    if (dragged) window_context().cursor = PointerCursor::ClosedHand;
    else if (hovered) window_context().cursor = PointerCursor::OpenHand;
    // Returns so that a double click does not also move the dock in the same frame.
    if (hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
        app.right_dock_collapsed = !app.right_dock_collapsed;
        return;
    }
    // The toolkit reports a huge negative position when there is no mouse, which must not reach
    // the dock's placement.
    if (dragged && ImGui::IsMousePosValid()) {
        const ImGuiIO& io = ImGui::GetIO();
        drag_panels_dock(app, to_vec(io.MousePos), to_vec(io.MouseDelta), main_window_rect());
    }
}

void dock_collapse_all_buttons(EditorApp& app) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = toolkit_size(ImGui::GetContentRegionAvail().x);
    const float height = ImGui::GetFrameHeight();
    constexpr float kButtonWidth = 22.0f;
    constexpr float kSpacing = 4.0f;
    // From the right edge leftwards.
    ImGui::SetCursorScreenPos(ImVec2(origin.x + width - kButtonWidth, origin.y));
    if (ImGui::Button("\u25B8##dock_expand_all", ImVec2(kButtonWidth, height))) expand_all_panel_groups(app);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Expand all panels in dock");
    // One button and one gap further left: in a 200-point column, expand starts at 200 - 22 = 178
    // and collapse at 200 - 44 - 4 = 152.
    ImGui::SetCursorScreenPos(ImVec2(origin.x + width - 2.0f * kButtonWidth - kSpacing, origin.y));
    if (ImGui::Button("\u25BE##dock_collapse_all", ImVec2(kButtonWidth, height))) collapse_all_panel_groups(app);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Collapse all panels in dock");
    // Back to the left edge below the row, because dock_side_panel reads the cursor's y to place
    // the scroll area.
    ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + height));
}

// Works in two passes: the first adds up the frames' heights to find the spare room, the second
// draws each group with its share of it.
void dock_column_groups(EditorApp& app, const std::vector<std::size_t>& group_indices) {
    // By id: a close or an ungroup in one group shifts the indices of the
    // groups after it within the frame.
    std::vector<std::uint64_t> ids;
    ids.reserve(group_indices.size());
    for (std::size_t index : group_indices) {
        if (index < app.panel_groups.size()) ids.push_back(app.panel_groups[index].id);
    }
    // Room below the groups goes to the bodies that asked for it last frame.
    float free = ImGui::GetContentRegionAvail().y;
    std::vector<float> wanted(ids.size(), 0.0f);
    for (std::size_t k = 0; k < ids.size(); ++k) {
        // The ids were just taken from this same list and nothing has changed it since, so the
        // group is found.
        const PanelGroup* group = find_panel_group(app.panel_groups, ids[k]);
        // With 600 points available and frames of 200 and 150, free ends at 600 - 203 - 153 = 244.
        // It goes below zero when the groups are taller than the column. A collapsed group keeps a
        // wish of 0.
        free -= panel_group_frame_height(group->collapsed, group->body_height) + kGroupGap;
        if (!group->collapsed) wanted[k] = body_room_wanted(ids[k]);
    }
    const std::vector<float> grants = column_room_grants(free, wanted);
    // With no vertical item spacing, the distance between groups is exactly the kGroupGap spacer,
    // as the sum above assumes; otherwise the column would come out taller than calculated.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
    for (std::size_t k = 0; k < ids.size(); ++k) {
        std::size_t index = 0;
        while (index < app.panel_groups.size() && app.panel_groups[index].id != ids[k]) ++index;
        // The group went away while an earlier one was drawn in this frame. Skipping it by k keeps
        // the remaining groups matched to their own grants.
        if (index >= app.panel_groups.size()) continue;
        show_panel_group(app, index, false, grants[k]);
        ImGui::Dummy(ImVec2(1.0f, kGroupGap));
    }
    ImGui::PopStyleVar();
    // While a tab is dragged, the column's empty rest is a drop target.
    const ImVec2 rest = ImGui::GetContentRegionAvail();
    // Just the outline is painted here. It adds no toolkit item, so neither the cursor nor the
    // content height changes.
    if (app.dragging_tab && rest.y > 20.0f && rest.x >= 1.0f) {
        const ImVec2 min = ImGui::GetCursorScreenPos();
        ImGui::GetWindowDrawList()->AddRect(min, ImVec2(min.x + rest.x, min.y + rest.y), to_im_color(app.palette.accent),
                                            2.0f, 0, 1.5f);
    }
}

// Draws either square icon cells or rows with an icon and a name. The two modes also differ on
// click: an icon toggles the flyout, a name expands the dock at that tab.
std::optional<float> iconic_strip(EditorApp& app, const std::vector<std::size_t>& group_indices, bool icons_only) {
    const Palette& palette = app.palette;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
    std::optional<float> anchor;
    // Clicks are noted and acted on after the loop, because `group` refers into app.panel_groups
    // and the handlers receive the whole app. The mode is fixed for the call, so at most one of
    // the two is set.
    std::optional<PanelKind> icon_clicked;
    std::optional<std::pair<std::size_t, std::size_t>> name_clicked;
    for (std::size_t n = 0; n < group_indices.size(); ++n) {
        const std::size_t group_index = group_indices[n];
        if (group_index >= app.panel_groups.size()) continue;
        const PanelGroup& group = app.panel_groups[group_index];
        const float width = toolkit_size(ImGui::GetContentRegionAvail().x);
        ImVec2 origin = ImGui::GetCursorScreenPos();
        if (n > 0) {
            painter->AddLine(ImVec2(origin.x + 2.0f, origin.y + 1.5f), ImVec2(origin.x + width - 2.0f, origin.y + 1.5f),
                             to_im_color(palette.stroke), 1.0f);
            // Reserves the divider's 3 points, with its line at the middle, 1.5. The origin is
            // read again because the dots below start from the new position.
            ImGui::Dummy(ImVec2(width, 3.0f));
            origin = ImGui::GetCursorScreenPos();
        }
        // Four dots 4 points apart span 12, so starting 6 left of the middle centres them at -6,
        // -2, 2 and 6. In the named mode they start 6 points from the left edge instead.
        const float dots_x = icons_only ? origin.x + width * 0.5f - 6.0f : origin.x + 6.0f;
        const float dots_y = origin.y + 3.5f;
        for (int j = 0; j < 4; ++j) {
            float x = dots_x + 4.0f * static_cast<float>(j);
            painter->AddRectFilled(ImVec2(x - 0.75f, dots_y - 0.75f), ImVec2(x + 0.75f, dots_y + 0.75f),
                                   to_im_color(palette.text_dim));
        }
        ImGui::Dummy(ImVec2(width, 7.0f));

        // Keyed by the group's own id, not its place in the list, so a cell keeps its identity
        // when groups before it come or go.
        push_id_u64(group.id);
        for (std::size_t tab = 0; tab < group.tabs.size(); ++tab) {
            const PanelKind kind = group.tabs[tab];
            const Icon icon = panel_kind_icon(kind);
            ImGui::PushID(static_cast<int>(tab));
            const ImVec2 min = ImGui::GetCursorScreenPos();
            if (icons_only) {
                const bool clicked = ImGui::InvisibleButton("strip_icon", ImVec2(width, 24.0f));
                const bool hovered = ImGui::IsItemHovered();
                const ImVec2 max = ImGui::GetItemRectMax();
                // With no flyout open the optional is empty and equals no kind.
                const bool open = app.iconic_flyout_kind == kind;
                if (open) {
                    painter->AddRectFilled(min, max, to_im_color(scale_color(palette.selection, 0.32f)));
                    painter->AddRect(min, max, to_im_color(palette.selection), 0.0f, 0, 1.0f);
                    // In screen coordinates. Stays empty when the open kind is not among these
                    // groups; if it appears twice, the later cell counts.
                    anchor = min.y;
                } else if (hovered) {
                    painter->AddRectFilled(min, max, to_im_color(palette.well));
                }
                const ImVec2 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
                // The 22-point box of the window's other icon buttons, for the same glyph size.
                draw_icon(painter, ImVec2(centre.x - 11.0f, centre.y - 11.0f), ImVec2(centre.x + 11.0f, centre.y + 11.0f), icon,
                          to_im_color(hovered || open ? palette.accent : palette.text));
                if (hovered) ImGui::SetTooltip("%s", std::string(panel_title(kind)).c_str());
                if (clicked) icon_clicked = kind;
            } else {
                const bool clicked = ImGui::InvisibleButton("strip_row", ImVec2(width, 20.0f));
                const bool hovered = ImGui::IsItemHovered();
                const ImVec2 max = ImGui::GetItemRectMax();
                // Hover takes precedence, so the active tab's own tint shows while the pointer is
                // elsewhere.
                if (hovered) painter->AddRectFilled(min, max, to_im_color(palette.well));
                else if (tab == group.active_tab) painter->AddRectFilled(min, max, to_im_color(scale_color(palette.panel_alt, 0.7f)));
                const float middle = (min.y + max.y) * 0.5f;
                draw_icon(painter, ImVec2(min.x + 3.5f, middle - 6.5f), ImVec2(min.x + 16.5f, middle + 6.5f), icon,
                          to_im_color(hovered ? palette.accent : palette.text));
                // Keeps a long label inside its row in a narrow strip.
                const ImVec4 clip(min.x, min.y, max.x, max.y);
                paint_text_at_left(painter, 10.0f, min.x + 20.0f, middle,
                                   to_im_color(hovered ? palette.text : palette.text_dim), iconic_strip_label(kind), &clip);
                if (hovered) ImGui::SetTooltip("%s", fmt::format("Expand {}", panel_title(kind)).c_str());
                if (clicked) name_clicked = std::make_pair(group_index, tab);
            }
            ImGui::PopID();
        }
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
    // Applied once the whole strip is drawn.
    if (icon_clicked) toggle_iconic_flyout(app, *icon_clicked);
    // `first` indexes app.panel_groups, not group_indices. It still fits because the strip changes
    // nothing while it draws.
    if (name_clicked) expand_from_iconic_strip(app, name_clicked->first, name_clicked->second);
    return anchor;
}

void iconic_flyout(EditorApp& app, const DockColumn& column, std::optional<float> anchor_top) {
    if (!app.iconic_flyout_kind) return;
    // A copy, since the close button below resets the optional while the title, ids and body still
    // need the kind for the rest of this frame.
    const PanelKind kind = *app.iconic_flyout_kind;
    const Palette& palette = app.palette;
    const Vec2f pos = iconic_flyout_pos(app.panels_dock_zone, column.rect, main_window_rect(), anchor_top);
    // The kind is part of the name, so each panel gets a window of its own; for a column id
    // "right" and kind 2 it is "##right_flyout_2". The leading "##" keeps it from being shown as
    // text.
    const std::string name = fmt::format("##{}_flyout_{}", column.id, static_cast<int>(kind));
    const float outer_width = kIconicFlyoutWidth + 2.0f * kFlyoutMargin;
    ImGui::SetNextWindowPos(to_im(pos), ImGuiCond_Always);
    // Equal minimum and maximum widths pin the width, while the height is left to the automatic
    // resize.
    ImGui::SetNextWindowSizeConstraints(ImVec2(outer_width, 1.0f), ImVec2(outer_width, FLT_MAX));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kFlyoutMargin, kFlyoutMargin));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    // The toolkit's own background is made transparent because paint_shadowed_box paints the fill
    // and border itself.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoFocusOnAppearing;
    const bool open = ImGui::Begin(name.c_str(), nullptr, kFlags);
    ImGui::PopStyleColor();
    // Begin has already taken these values. Popping them now keeps them from the body's widgets
    // and child windows; the count must match the four pushes above.
    ImGui::PopStyleVar(4);
    // Set even when Begin returns false, so it records that the flyout was submitted, not that it
    // was visible.
    app.iconic_flyout_drawn_frame = app.frame_counter;
    if (open) {
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        // In the foreground: above the docks, the canvas and the floating windows.
        ImGui::BringWindowToDisplayFront(window);
        const ImVec2 min = window->Pos;
        const ImVec2 max(min.x + window->Size.x, min.y + window->Size.y);
        // Painted before any content, as later commands in the same draw list land on top.
        paint_shadowed_box(window->DrawList, min, max, palette.panel, palette.stroke, 110);

        // Header row: the title, and "×" at the right end.
        const ImVec2 row = ImGui::GetCursorScreenPos();
        const float button = ImGui::GetFrameHeight();
        ImFont* bold = window_context().fonts.bold;
        // The bold font may be null. Push and pop use the same test so that the font stack stays
        // balanced.
        if (bold) ImGui::PushFont(bold);
        ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text));
        ImGui::AlignTextToFramePadding();
        const std::string title(panel_title(kind));
        ImGui::TextUnformatted(title.c_str());
        ImGui::PopStyleColor();
        if (bold) ImGui::PopFont();
        ImGui::SetCursorScreenPos(ImVec2(row.x + kIconicFlyoutWidth - button, row.y));
        if (ImGui::Button("\u00D7##flyout_close", ImVec2(button, button))) app.iconic_flyout_kind.reset();
        ImGui::Separator();

        // The body's scroll area is as tall as the body last drew, at most 280.
        ImGuiStorage* storage = ImGui::GetStateStorage();
        ImGui::PushID("iconic_flyout_scroll");
        ImGui::PushID(static_cast<int>(kind));
        // The storage and this id are both taken before BeginChild; inside the child, the current
        // window and its storage would be different ones.
        const ImGuiID measured_id = ImGui::GetID("measured");
        // Starts at 280 until the body has been measured once. A body that drew 120 points gets
        // 120 in the next frame, and one of 500 stays at 280 and scrolls.
        const float measured = storage->GetFloat(measured_id, kFlyoutMaxBodyHeight);
        const float height = toolkit_size(std::min(measured, kFlyoutMaxBodyHeight));
        if (ImGui::BeginChild("scroll", ImVec2(kIconicFlyoutWidth, height), false)) {
            dock_panel_body(app, kind);
            // The cursor's position counts from the top of the content with scrolling included, so
            // the measured height does not change as the user scrolls. A skipped body keeps its
            // last value.
            storage->SetFloat(measured_id, ImGui::GetCursorPosY());
        }
        // Required whatever BeginChild returned, as is the End below after Begin.
        ImGui::EndChild();
        ImGui::PopID();
        ImGui::PopID();
    }
    ImGui::End();
    // Tested after drawing, so the flyout is still shown in this frame and gone from the next.
    if (escape_pressed_this_frame()) app.iconic_flyout_kind.reset();
}

// Expects the column's window to be current with the cursor at its inner margin; every position
// below is taken from there.
void dock_side_panel(EditorApp& app, const DockColumn& column) {
    const DockZone zone = column.zone;
    const Palette& palette = app.palette;
    ImDrawList* painter = ImGui::GetWindowDrawList();
    // Read once: a click in this frame shows from the next one.
    const bool collapsed = app.right_dock_collapsed;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = toolkit_size(ImGui::GetContentRegionAvail().x);
    const Bounds band{{origin.x, origin.y}, {origin.x + width, origin.y + kDockHeaderBandHeight}};
    painter->AddRectFilled(to_im(band.min), to_im(band.max), to_im_color(palette.panel_alt));
    // Half a point above the band's lower edge, so that the 1-point line falls inside the band.
    painter->AddLine(ImVec2(band.min.x, band.max.y - 0.5f), ImVec2(band.max.x, band.max.y - 0.5f),
                     to_im_color(palette.stroke), 1.0f);
    // The outer dock has its controls inside the band, so the cursor is set below it afterwards.
    // The inner columns have an empty band and put their buttons in a row under it.
    if (zone == DockZone::RightOuter) {
        panels_dock_header(app, band);
        ImGui::SetCursorScreenPos(ImVec2(origin.x, band.max.y));
    } else {
        ImGui::SetCursorScreenPos(ImVec2(origin.x, band.max.y));
        dock_collapse_all_buttons(app);
    }
    ImGui::SetCursorScreenPos(ImVec2(origin.x, ImGui::GetCursorScreenPos().y + 2.0f));

    const std::vector<std::size_t> groups = dock_zone_groups(app, zone);
    const ImVec2 size = toolkit_size(ImVec2(width, ImGui::GetContentRegionAvail().y));
    // The strip and the full groups use different ids, so each keeps its own scroll position when
    // the dock is collapsed and expanded again.
    ImGui::PushID(zone == DockZone::RightOuter && collapsed ? "dock_iconic_scroll" : "dock_scroll");
    ImGui::PushID(zone_number(zone));
    if (zone == DockZone::RightOuter && collapsed) {
        // The mode hangs on the preset's exact name; under any other name the strip shows rows
        // with names and no flyout is drawn.
        const bool icons_only = app.workspace_preset == "Iconic Mode";
        std::optional<float> anchor;
        // If the child is clipped away the strip is not drawn and the anchor stays empty, which
        // iconic_flyout accepts.
        if (ImGui::BeginChild("scroll", size, false)) anchor = iconic_strip(app, groups, icons_only);
        ImGui::EndChild();
        ImGui::PopID();
        ImGui::PopID();
        // The flyout belongs to the icons-only strip alone.
        if (icons_only) iconic_flyout(app, column, anchor);
        return;
    }
    if (ImGui::BeginChild("scroll", size, false)) dock_column_groups(app, groups);
    ImGui::EndChild();
    ImGui::PopID();
    ImGui::PopID();
}

}  // namespace tavorline
