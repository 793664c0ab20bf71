#include "panels/group_frame.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "app/editor_app.h"
#include "app/workspace/dock_rules.h"
#include "app/workspace/drop_rules.h"
#include "app/workspace/group_menu.h"
#include "panels/body_room.h"
#include "panels/floating_panels.h"
#include "panels/group_menus.h"
#include "panels/panel_bodies.h"
#include "panels/panel_paint.h"
#include "ui/capped_text.h"
#include "ui/painter_colors.h"
#include "ui/ui_text.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr float kBodyMarginX = 8.0f;
constexpr float kBodyMarginY = 6.0f;
constexpr float kSmallTabLabelSize = 10.5f;
// The menus open from inside the frame, whose item spacing is zero, and
// from windows without padding; they keep the theme's look.
const ImVec2 kMenuItemSpacing(6.0f, 4.0f);
const ImVec2 kMenuPadding(10.0f, 10.0f);

ImVec2 im_min(const Bounds& b) { return to_im(b.min); }
ImVec2 im_max(const Bounds& b) { return to_im(b.max); }
ImVec2 im_size(const Bounds& b) { return toolkit_size(ImVec2(b.max.x - b.min.x, b.max.y - b.min.y)); }

// A click area over the header. Each control drawn later takes the pointer
// before the ones under it (the header, then the cells, tabs and "»" in
// drawing order): one counts as hovered only while no later one was in the
// last frame. True when clicked.
bool overlap_button(const char* id, const Bounds& area, bool& hovered) {
    const ImGuiID item = ImGui::GetID(id);
    const ImVec2 size = im_size(area);
    const ImRect rect(im_min(area), ImVec2(area.min.x + size.x, area.min.y + size.y));
    ImGui::SetCursorScreenPos(rect.Min);
    ImGui::ItemSize(size);
    hovered = false;
    if (!ImGui::ItemAdd(rect, item)) return false;
    bool held = false;
    const bool clicked = ImGui::ButtonBehavior(rect, item, &hovered, &held, ImGuiButtonFlags_AllowItemOverlap);
    ImGui::SetItemAllowOverlap();
    return clicked;
}

bool header_cell_button(const char* id, const Bounds& cell, bool& hovered) { return overlap_button(id, cell, hovered); }

void tooltip(bool hovered, const char* text) {
    if (hovered) ImGui::SetTooltip("%s", text);
}

bool begin_menu_popup(const char* id) {
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, kMenuPadding);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, kMenuItemSpacing);
    if (ImGui::BeginPopup(id)) return true;
    ImGui::PopStyleVar(2);
    return false;
}

void end_menu_popup() {
    ImGui::EndPopup();
    ImGui::PopStyleVar(2);
}

// A menu button: a cell that opens its popup below itself. True while the
// popup is open; the caller then draws it.
bool menu_cell_button(const char* id, const char* popup, const Bounds& cell, std::string_view label,
                      const char* hover_text, const PanelFrameColours& colours, ImDrawList* painter) {
    bool hovered = false;
    if (header_cell_button(id, cell, hovered)) ImGui::OpenPopup(popup);
    if (hover_text) tooltip(hovered, hover_text);
    bool open = ImGui::IsPopupOpen(popup);
    if (hovered || open) {
        painter->AddRectFilled(im_min(cell), im_max(cell), ImGui::GetColorU32(ImGuiCol_ButtonHovered));
    }
    paint_centred_text(painter, 12.0f, im_min(cell), im_max(cell), to_im_color(colours.text_dim), label);
    if (!open) return false;
    ImGui::SetNextWindowPos(ImVec2(cell.min.x, cell.max.y), ImGuiCond_Appearing);
    return true;
}

// The header's rectangle as a drop target, cut to what is visible of it:
// a header scrolled out of its column takes no drops, and neither does one
// that another window (a floating one snapped over the dock) covers at the
// pointer, so the drop goes to the header the user sees there.
void register_tab_bar(EditorApp& app, std::uint64_t group_id, const Bounds& header) {
    const ImGuiIO& io = ImGui::GetIO();
    if (ImGui::IsMousePosValid() && rect_contains(header, to_vec(io.MousePos)) &&
        !ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows | ImGuiHoveredFlags_AllowWhenBlockedByActiveItem)) {
        return;
    }
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImVec2 clip_min = painter->GetClipRectMin();
    ImVec2 clip_max = painter->GetClipRectMax();
    Vec2f min{std::max(header.min.x, clip_min.x), std::max(header.min.y, clip_min.y)};
    Vec2f max{std::min(header.max.x, clip_max.x), std::min(header.max.y, clip_max.y)};
    if (min.x > max.x || min.y > max.y) return;
    app.tab_bar_rects.push_back(TabBarRect{group_id, min, max});
}

void pin_button(EditorApp& app, const PanelGroupFrameInputs& in, const Bounds& header, ImDrawList* painter) {
    Bounds cell = panel_header_cell(header, PanelHeaderCell::Pin);
    bool hovered = false;
    bool clicked = header_cell_button("pg_dock", cell, hovered);
    std::string glyph = ui_text(in.is_floating ? "\U0001F4CC" : "\u29C9");
    paint_centred_text(painter, 10.0f, im_min(cell), im_max(cell), to_im_color(in.colours.text_dim), glyph);
    tooltip(hovered, in.is_floating ? "Pin to Right Dock" : "Undock to Floating Window");
    if (!clicked) return;
    if (in.is_floating) {
        pin_panel_group(app, in.group_id, DockZone::RightOuter);
        return;
    }
    Vec2f place = undock_window_place(app, in.active_kind, header.min, main_window_rect());
    undock_panel(app, in.active_kind, place.x, place.y);
    if (const PanelGroup* group = find_group_with_panel(app.panel_groups, in.active_kind)) {
        place_floating_window_of(app, group->id);
    }
}

void tab_strip(EditorApp& app, const PanelGroupFrameInputs& in, const Bounds& header, ImDrawList* painter) {
    const PanelTabLayout layout = panel_tab_layout(header.max.x - header.min.x, in.tabs.size(), in.active_index);
    const ImGuiIO& io = ImGui::GetIO();
    const UiFonts& fonts = window_context().fonts;
    ImFont* label_font = fonts.small ? fonts.small : ImGui::GetFont();
    for (std::size_t slot = 0; slot < layout.shown.size(); ++slot) {
        const std::size_t tab = layout.shown[slot];
        const PanelKind kind = in.tabs[tab];
        const Bounds rect = panel_tab_rect(header, layout, slot);
        ImGui::PushID(static_cast<int>(tab));
        bool hovered = false;
        overlap_button("pg_tab", rect, hovered);
        ImGui::PopID();
        const bool active = tab == in.active_index;
        if (active) painter->AddRectFilled(im_min(rect), im_max(rect), to_im_color(in.colours.panel));
        // A label wider than its tab ends in "…" (the hover text names the
        // panel), rather than being clipped through a glyph at both ends.
        const std::string label = fitted_text(panel_tab_label(kind, in.tabs.size()),
                                              rect.max.x - rect.min.x - 4.0f, label_font, kSmallTabLabelSize);
        const ImVec4 clip(rect.min.x + 2.0f, rect.min.y, rect.max.x - 2.0f, rect.max.y);
        const ImU32 colour = to_im_color(active ? in.colours.text : in.colours.text_dim);
        ImVec2 extent = label_font->CalcTextSizeA(kSmallTabLabelSize, FLT_MAX, 0.0f, label.data(),
                                                  label.data() + label.size());
        painter->AddText(label_font, kSmallTabLabelSize,
                         ImVec2((rect.min.x + rect.max.x - extent.x) * 0.5f, (rect.min.y + rect.max.y - extent.y) * 0.5f),
                         colour, label.data(), label.data() + label.size(), 0.0f, &clip);
        if (hovered) ImGui::SetTooltip("%s", std::string(panel_title(kind)).c_str());
        if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left)) app.dragging_tab = kind;
        // A press let go within 8 points of where it began is a click, also
        // when it moved far enough to start a drag.
        if (ImGui::IsItemDeactivated() &&
            tab_release_is_click(to_vec(io.MouseClickedPos[ImGuiMouseButton_Left]), to_vec(io.MousePos))) {
            activate_panel_tab(app, in.group_index, tab);
        }
    }
    if (!layout.overflows) return;
    const Bounds cell = panel_overflow_rect(header, layout);
    if (menu_cell_button("pg_more", "pg_tabs_menu", cell, "\u00BB", "All tabs in this panel group", in.colours,
                         painter) &&
        begin_menu_popup("pg_tabs_menu")) {
        panel_tabs_menu(app, in.tabs, in.active_index, in.group_index);
        end_menu_popup();
    }
}

void body(EditorApp& app, const PanelGroupFrameInputs& in, float origin_x, float top, float width) {
    const float body_height = toolkit_size(in.body_height);
    // In the column's window: what the body asks for is kept there.
    if (!in.is_floating) begin_body_room();
    ImGui::SetCursorScreenPos(ImVec2(origin_x, top));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kBodyMarginX, kBodyMarginY));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    constexpr ImGuiWindowFlags kRegion = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                         ImGuiWindowFlags_AlwaysUseWindowPadding;
    ImGui::PushID(static_cast<int>(in.active_kind));
    const bool region_open = ImGui::BeginChild("pg_region", ImVec2(toolkit_size(width), body_height), false, kRegion);
    // The margin and the clear fill are the region's own; the body keeps the theme's.
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    if (region_open) {
        const float scroll_height = std::max(in.body_height - 12.0f, 40.0f);
        const float scroll_width = toolkit_size(ImGui::GetContentRegionAvail().x);
        // Sideways too: a body wider than a narrow column (a grid of fixed
        // cells, a row that does not wrap) is reached by scrolling, not cut.
        if (ImGui::BeginChild("pg_scroll", ImVec2(scroll_width, scroll_height), false,
                              ImGuiWindowFlags_HorizontalScrollbar)) {
            ImGui::PushID("panel_body");
            ImGui::BeginGroup();
            dock_panel_body(app, in.active_kind);
            ImGui::EndGroup();
            ImGui::PopID();
        }
        ImGui::EndChild();
    }
    ImGui::EndChild();
    ImGui::PopID();
    if (!in.is_floating) end_body_room(in.group_id, in.granted_height);
}

void resize_grip(EditorApp& app, const PanelGroupFrameInputs& in, float origin_x, float top, float width,
                 ImDrawList* painter) {
    ImGui::SetCursorScreenPos(ImVec2(origin_x, top));
    ImGui::InvisibleButton("pg_grip", ImVec2(toolkit_size(width), kPanelGripHeight));
    painter->AddRectFilled(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                           to_im_color(scale_color(in.colours.stroke, 0.55f)));
    if (ImGui::IsItemHovered() || ImGui::IsItemActive()) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNS);
    if (ImGui::IsItemActive()) {
        float delta = ImGui::GetIO().MouseDelta.y;
        if (ImGui::IsItemActivated() && in.granted_height > 0.0f && !in.is_floating) {
            // From here on the group keeps the height the user gives it,
            // starting from the one seen.
            resize_panel_group_body(app, in.group_index, in.granted_height);
        }
        if (!in.is_floating) mark_group_sized_by_hand(in.group_id);
        if (delta != 0.0f) resize_panel_group_body(app, in.group_index, delta);
    }
}

// Brings a group asked for by `reveal_panel` into view: the column's scroll
// area scrolls until the whole frame shows (its top, when it is taller than
// the column), a floating window comes to the front. The request ends once
// that is so; until then every frame asks for the next.
void reveal_group(EditorApp& app, bool floating, const ImRect& frame) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (floating) {
        ImGui::BringWindowToDisplayFront(window->RootWindow);
        app.reveal_panel.reset();
        return;
    }
    const ImRect view = window->InnerRect;
    const bool shown = frame.Min.y >= view.Min.y - 0.5f &&
                       (frame.Max.y <= view.Max.y + 0.5f ||
                        (frame.GetHeight() > view.GetHeight() && frame.Min.y <= view.Min.y + 0.5f));
    if (shown) {
        app.reveal_panel.reset();
        return;
    }
    ImGui::ScrollToRect(window, frame, ImGuiScrollFlags_KeepVisibleEdgeY);
    request_repaint(0.0);
}

}  // namespace

float panel_group_frame_height(bool collapsed, float body_height) {
    if (collapsed) return kPanelHeaderHeight;
    return kPanelHeaderHeight + toolkit_size(body_height) + kPanelGripHeight;
}

void panel_group_ui(EditorApp& app, const PanelGroupFrameInputs& in) {
    if (in.tabs.empty()) return;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
    push_id_u64(in.group_id);
    const ImGuiIO& io = ImGui::GetIO();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    const PanelFrameColours& colours = in.colours;

    // The header. A floating header only senses hovering, so a press on it
    // moves its window.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = toolkit_size(ImGui::GetContentRegionAvail().x);
    const Bounds header{{origin.x, origin.y}, {origin.x + width, origin.y + kPanelHeaderHeight}};
    bool header_hovered = false;
    bool header_dragged = false;
    if (in.is_floating) {
        ImGui::Dummy(im_size(header));
        header_hovered = ImGui::IsItemHovered();
    } else {
        header_hovered = false;
        overlap_button("pg_header", header, header_hovered);
        header_dragged = ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
    }
    register_tab_bar(app, in.group_id, header);

    // The header lights up while a tab dragged over it may be dropped there.
    const bool highlighted = header_accepts_drop(app, in.group_id) && ImGui::IsMousePosValid() &&
                             rect_contains(header, to_vec(io.MousePos));
    painter->AddRectFilled(im_min(header), im_max(header),
                           to_im_color(highlighted ? scale_color(colours.accent, 0.35f) : colours.panel_alt));
    if (highlighted) {
        painter->AddLine(ImVec2(header.min.x, header.max.y - 1.0f), ImVec2(header.max.x, header.max.y - 1.0f),
                         to_im_color(colours.accent), 2.0f);
    } else {
        painter->AddLine(ImVec2(header.min.x, header.max.y - 0.5f), ImVec2(header.max.x, header.max.y - 0.5f),
                         to_im_color(colours.stroke), 1.0f);
    }

    // A double-click on a docked header collapses or expands the group and a
    // drag moves the group; over any header the pointer is an open hand.
    if (!in.is_floating) {
        if (header_hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
            toggle_panel_group_collapsed(app, in.group_index);
        }
        if (header_dragged) app.dragging_group = in.group_id;
    }
    if (header_hovered) window_context().cursor = PointerCursor::OpenHand;

    // The chevron collapses or expands the group.
    {
        Bounds cell = panel_header_cell(header, PanelHeaderCell::Chevron);
        bool hovered = false;
        if (header_cell_button("pg_chev", cell, hovered)) toggle_panel_group_collapsed(app, in.group_index);
        paint_centred_text(painter, 11.0f, im_min(cell), im_max(cell),
                           to_im_color(hovered ? colours.accent : colours.text_dim),
                           in.collapsed ? "\u25B8" : "\u25BE");
        tooltip(hovered, in.collapsed ? "Expand Panel" : "Collapse Panel");
    }

    // The close button closes the active tab.
    {
        Bounds cell = panel_header_cell(header, PanelHeaderCell::Close);
        bool hovered = false;
        bool clicked = header_cell_button("pg_close", cell, hovered);
        paint_centred_text(painter, 12.0f, im_min(cell), im_max(cell), to_im_color(colours.text_dim), "\u00D7");
        tooltip(hovered, "Close active tab");
        if (clicked) close_active_panel(app, in.active_kind);
    }

    // The pin button undocks the active tab to a floating window, or pins a
    // floating group to the right dock.
    pin_button(app, in, header, painter);

    // The options button opens the group's menu.
    {
        Bounds cell = panel_header_cell(header, PanelHeaderCell::Options);
        if (menu_cell_button("pg_menu", "pg_options_menu", cell, "\u2261", nullptr, colours, painter) &&
            begin_menu_popup("pg_options_menu")) {
            panel_group_menu(app, in, header);
            end_menu_popup();
        }
    }

    // The tabs and the overflow button.
    tab_strip(app, in, header, painter);

    // The active tab's body and the grip under it that sets its height.
    float bottom = header.max.y;
    if (!in.collapsed) {
        body(app, in, origin.x, bottom, width);
        bottom += toolkit_size(in.body_height);
        resize_grip(app, in, origin.x, bottom, width, painter);
        bottom += kPanelGripHeight;
    }
    // The cursor ends below the frame, whatever the cells left it at.
    ImGui::SetCursorScreenPos(ImVec2(origin.x, bottom));
    ImGui::PopID();
    ImGui::PopStyleVar();
}

void show_panel_group(EditorApp& app, std::size_t index, bool floating, float granted_height) {
    if (index >= app.panel_groups.size() || app.panel_groups[index].tabs.empty()) return;
    const PanelGroup& group = app.panel_groups[index];
    const Palette& palette = app.palette;

    PanelGroupFrameInputs in;
    in.is_floating = floating;
    in.group_id = group.id;
    in.group_index = index;
    in.tabs = group.tabs;
    in.active_index = active_tab_index(group);
    in.active_kind = in.tabs[in.active_index];
    in.collapsed = group.collapsed;
    in.granted_height = floating || group.collapsed ? 0.0f : std::max(granted_height, 0.0f);
    in.body_height = group.body_height + in.granted_height;
    in.stack_parent = group.stack_parent;
    in.other_groups = panel_tab_titles(app.panel_groups, group.id);
    in.colours = PanelFrameColours{palette.panel, palette.panel_alt, palette.stroke,
                                   palette.text, palette.text_dim, palette.accent};
    const bool ghosted = panel_group_ghosted(app, group);

    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = toolkit_size(ImGui::GetContentRegionAvail().x);
    const ImVec2 end(origin.x + width, origin.y + panel_group_frame_height(in.collapsed, in.body_height));
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->AddRectFilled(origin, end, to_im_color(palette.panel));

    panel_group_ui(app, in);

    painter->AddRect(origin, end, to_im_color(palette.stroke), 0.0f, 0, 1.0f);
    if (app.reveal_panel == in.active_kind && !in.collapsed) reveal_group(app, floating, ImRect(origin, end));
    if (ghosted) {
        painter->AddRectFilled(origin, end, IM_COL32(0, 0, 0, 150));
        painter->AddRect(origin, end, to_im_color(palette.accent), 0.0f, 0, 1.5f);
        paint_centred_text(painter, 11.0f, origin, end, to_im_color(palette.accent), "Dragging\u2026");
    }
}

}  // namespace tavorline
