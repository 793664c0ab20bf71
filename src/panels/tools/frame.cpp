/*
 * Lays out the tool palette: a header that collapses it and starts a drag, then a docked or a
 * floating body. Both bodies use tools_scroll_area and fill_stroke_actions, but the docked one
 * divides the available height between them, while the floating one sizes its scroll area from the
 * tool height measured in an earlier frame. The drag state lives in EditorApp rather than in a
 * widget, so it outlasts a change of window. The header goes first, as it leaves the cursor where
 * the body starts.
 */
#include "panels/tools/frame.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/editor_app.h"
#include "app/tools/palette_frame.h"
#include "panels/tools/actions.h"
#include "panels/tools/palette.h"
#include "regions/regions.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr float kHeaderHeight = 15.0f;
constexpr float kScrollbarSize = 4.0f;  // thin, so the tools keep their width

Bounds content_rectangle() {
    LayoutArea usable = usable_area();
    return Bounds{{usable.min.x, usable.min.y}, {usable.max.x, usable.max.y}};
}

// The tools in a vertical scroll area `height` high; returns the height the
// tools took.
float tools_scroll_area(EditorApp& app, const char* scroll_id, float width, float height) {
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, kScrollbarSize);
    float used = 0.0f;
    if (ImGui::BeginChild(scroll_id, ImVec2(std::max(width, 1.0f), std::max(height, 1.0f)), false)) {
        // The form comes from the width before a scroll bar takes its part.
        tools_panel(app, width);
        // At the end of the content the cursor's y, which counts from the top of the scrolled
        // content, gives the full height and not just the visible part. It stays 0 when the child
        // is skipped.
        used = ImGui::GetCursorPosY();
    }
    // EndChild is due even when BeginChild returned false.
    ImGui::EndChild();
    ImGui::PopStyleVar();
    return used;
}

}  // namespace

void tool_palette_frame(EditorApp& app) {
    const Palette& palette = app.palette;
    ImGuiIO& io = ImGui::GetIO();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // At least 26 px, which leaves the grip 10 px beside the 16 px kept for the collapse button.
    // ImGui asserts on an invisible button of zero width.
    const float width = std::max(ImGui::GetContentRegionAvail().x, 26.0f);
    const ImVec2 end(origin.x + width, origin.y + kHeaderHeight);
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->AddRectFilled(origin, end, to_im_color(palette.panel_alt));
    painter->AddLine(ImVec2(origin.x, end.y - 0.5f), ImVec2(end.x, end.y - 0.5f), to_im_color(palette.stroke));

    // Grip: from the left edge to the collapse button.
    const float grip_width = width - 16.0f;
    ImGui::SetCursorScreenPos(origin);
    ImGui::InvisibleButton("tools_grip", ImVec2(grip_width, kHeaderHeight));
    const bool grip_hovered = ImGui::IsItemHovered();
    const bool double_clicked = grip_hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    // Set by a press on the grip and cleared only once the button is up, so the drag goes on when
    // the pointer leaves the header.
    if (ImGui::IsItemActivated()) app.tools_grip_drag = true;
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) app.tools_grip_drag = false;
    const bool dragging = app.tools_grip_drag;
    const ImU32 dot_color = to_im_color(grip_hovered || dragging ? palette.accent : palette.text_dim);
    const float middle = origin.y + kHeaderHeight * 0.5f;
    // Squares of 1.5 px, 4 px apart: the third is centred 12 px from the left edge.
    for (int i = 0; i < grip_dot_count(grip_width); ++i) {
        float x = origin.x + 4.0f + 4.0f * static_cast<float>(i);
        painter->AddRectFilled(ImVec2(x - 0.75f, middle - 0.75f), ImVec2(x + 0.75f, middle + 0.75f), dot_color);
    }
    if (grip_hovered && !dragging) {
        ImGui::SetTooltip("Drag to float Tools or snap to Left/Right edge · Double-click to collapse/expand");
    }
    if (dragging) window_context().cursor = PointerCursor::ClosedHand;
    else if (grip_hovered) window_context().cursor = PointerCursor::OpenHand;

    // Collapse button, 15 × 13 px at the right end.
    const ImVec2 button_min(end.x - 16.0f, origin.y + 1.0f);
    // The grip ends where this button starts, so a press here can't begin a drag.
    ImGui::SetCursorScreenPos(button_min);
    const bool collapse_clicked = ImGui::InvisibleButton("tools_collapse", ImVec2(15.0f, 13.0f));
    const bool button_hovered = ImGui::IsItemHovered();
    if (collapse_clicked) app.tools_collapsed = !app.tools_collapsed;
    const ImVec2 button_max(button_min.x + 15.0f, button_min.y + 13.0f);
    if (button_hovered) painter->AddRectFilled(button_min, button_max, to_im_color(palette.well));
    const std::string_view glyph = collapse_glyph(app.tools_zone, app.tools_collapsed);
    constexpr float kGlyphSize = 9.0f;
    ImFont* font = ImGui::GetFont();
    ImVec2 extent = font->CalcTextSizeA(kGlyphSize, FLT_MAX, 0.0f, glyph.data(), glyph.data() + glyph.size());
    painter->AddText(font, kGlyphSize,
                     ImVec2((button_min.x + button_max.x - extent.x) * 0.5f, (button_min.y + button_max.y - extent.y) * 0.5f),
                     to_im_color(button_hovered ? palette.accent : palette.text_dim), glyph.data(),
                     glyph.data() + glyph.size());
    if (button_hovered) ImGui::SetTooltip("%s", std::string(collapse_tooltip(app.tools_collapsed)).c_str());

    // The items above were placed by hand, so the cursor is set one item spacing below the header
    // for the body.
    ImGui::SetCursorScreenPos(ImVec2(origin.x, end.y + ImGui::GetStyle().ItemSpacing.y));

    // A double-click also presses the grip, so the toggle takes precedence over a drag step in
    // that frame. The drag needs a valid position because ImGui marks a missing pointer with huge
    // negative coordinates.
    if (double_clicked) {
        app.tools_collapsed = !app.tools_collapsed;
    } else if (dragging && ImGui::IsMousePosValid() && app.tools_grip_drag_frame != ImGui::GetFrameCount()) {
        // Once a frame, though a tear-off draws the palette's header twice in it.
        app.tools_grip_drag_frame = ImGui::GetFrameCount();
        drag_tool_palette(app, content_rectangle(), {io.MousePos.x, io.MousePos.y}, {io.MouseDelta.x, io.MouseDelta.y});
    }
}

// Stacks the tools over the fill and stroke strip. A part under 1 px is left out, since ImGui
// would read a child height of 0 as all the space that remains.
void tool_palette_columns(EditorApp& app, const char* scroll_id) {
    const ImVec2 available = ImGui::GetContentRegionAvail();
    const float width = std::max(available.x, 1.0f);
    const DockedPaletteSplit split = docked_palette_split(available.y);
    const ImGuiStyle& style = ImGui::GetStyle();
    // Without vertical spacing the two sections take exactly the heights of the split.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(style.ItemSpacing.x, 0.0f));
    if (split.tools >= 1.0f) {
        // The outer child does not scroll; that is left to the area inside it.
        constexpr ImGuiWindowFlags kFixed = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, style.ItemSpacing);
        if (ImGui::BeginChild("palette_tools_section", ImVec2(width, split.tools), false, kFixed)) {
            tools_scroll_area(app, scroll_id, width, split.tools);
        }
        ImGui::EndChild();
        ImGui::PopStyleVar();
    }
    if (split.strip >= 1.0f) {
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, style.ItemSpacing);
        // A borderless child ignores this padding unless AlwaysUseWindowPadding is set. Its 4 px
        // above and below are the 8 px taken off for the actions: a strip of 30 px leaves them 22.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 4.0f));
        constexpr ImGuiWindowFlags kStrip = ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                            ImGuiWindowFlags_AlwaysUseWindowPadding;
        if (ImGui::BeginChild("palette_fill_stroke_section", ImVec2(width, split.strip), false, kStrip)) {
            fill_stroke_actions(app, split.strip - 8.0f);
        }
        ImGui::EndChild();
        ImGui::PopStyleVar(2);
    }
    ImGui::PopStyleVar();
}

// The height of the tools is known only after they are drawn, so each frame uses the last one
// measured, and the first frame falls back on kFloatingToolsMaxHeight.
void tool_palette_body(EditorApp& app, const char* scroll_id, float max_height) {
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    const ImGuiStyle& style = ImGui::GetStyle();
    // What the separator and the actions take under the tools.
    const float below = 2.0f * style.ItemSpacing.y + 1.0f + ImGui::GetFrameHeight();
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID measured_id = ImGui::GetID(scroll_id);
    const float measured = storage->GetFloat(measured_id, kFloatingToolsMaxHeight);
    // With a spacing of 4 and a frame height of 19, `below` is 28, so a max_height of 400 leaves
    // the tools at most 372. The outer max keeps 1 px when there is no room at all.
    const float height = std::max(std::min({measured, kFloatingToolsMaxHeight, max_height - below}), 1.0f);
    const float used = tools_scroll_area(app, scroll_id, width, height);
    // Zero means the child was skipped; storing it would shrink the area to 1 px.
    if (used > 0.0f) storage->SetFloat(measured_id, used);
    ImGui::Separator();
    fill_stroke_actions(app, ImGui::GetFrameHeight());
}

void tool_palette_docked(EditorApp& app, ToolsZone side) {
    tool_palette_frame(app);
    // Each side has its own ID and so its own scroll position.
    tool_palette_columns(app, side == ToolsZone::Right ? "tools_scroll_right" : "tools_scroll_left");
}

void tool_palette_floating_body(EditorApp& app, float palette_max_height) {
    // The header took its part.
    const float max_height = palette_max_height - kHeaderHeight - ImGui::GetStyle().ItemSpacing.y;
    tool_palette_body(app, "tools_scroll_floating", max_height);
}

}  // namespace tavorline
