/*
 * Cuts the main window into rectangles, frames a borderless toolkit window around each, and
 * supports the resizable side columns. Layout starts from `usable_area`, and each `take_` call
 * removes a strip from the same area, so the order of calls decides which region gets a corner.
 * Every `begin_region` leaves toolkit styles pushed until its `end_region`. Column widths go
 * through the toolkit's settings store: the handle turns a drag into a width, and the remember
 * functions keep it under a name derived from the id.
 */
#include "regions/regions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <imgui_internal.h>

#include "ui/painter_colors.h"

namespace tavorline {

namespace {

// Sixty-fourths round away from zero; for example 10.02 becomes 321 / 32 = 10.03125.
float round_to_32nd(float value) { return std::round(value * 32.0f) / 32.0f; }

}  // namespace

LayoutArea LayoutArea::take_top(float height) {
    // Stops at the far edge, so asking for 26 from an area 20 tall returns 20 and leaves a height
    // of 0, not a negative one. Only that side is clamped: `height` must not be negative.
    float cut = std::min(min.y + height, max.y);
    LayoutArea region{min, ImVec2(max.x, cut)};
    min.y = cut;
    return region;
}

LayoutArea LayoutArea::take_bottom(float height) {
    // Mirrors `take_top`: with y from 0 to 100, a height of 22 cuts at 78, returns 78 to 100 and
    // leaves 0 to 78.
    float cut = std::max(max.y - height, min.y);
    LayoutArea region{ImVec2(min.x, cut), max};
    max.y = cut;
    return region;
}

LayoutArea LayoutArea::take_left(float width) {
    float cut = std::min(min.x + width, max.x);
    LayoutArea region{min, ImVec2(cut, max.y)};
    min.x = cut;
    return region;
}

LayoutArea LayoutArea::take_right(float width) {
    float cut = std::max(max.x - width, min.x);
    LayoutArea region{ImVec2(cut, min.y), max};
    max.x = cut;
    return region;
}

LayoutArea usable_area() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImVec2 min = viewport->WorkPos;
    ImVec2 max(viewport->WorkPos.x + viewport->WorkSize.x, viewport->WorkPos.y + viewport->WorkSize.y);
    // Rounds the corners, not the size, so regions that share an edge start from the same
    // coordinate.
    return LayoutArea{ImVec2(round_to_32nd(min.x), round_to_32nd(min.y)),
                      ImVec2(round_to_32nd(max.x), round_to_32nd(max.y))};
}

void begin_region(const char* id, const LayoutArea& area, Rgba fill, RegionMargin margin) {
    ImGui::SetNextWindowPos(area.min);
    ImGui::SetNextWindowSize(ImVec2(area.width(), area.height()));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(margin.horizontal, margin.vertical));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    // The toolkit's default minimum window size of 32 by 32 would stretch the 26 px menu bar and
    // the 22 px status line over their neighbours.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_im_color(fill));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                       ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNavFocus;
    // The return value is ignored because `End` must follow `Begin` in either case.
    ImGui::Begin(id, nullptr, flags);
    // A region made after a floating window (a strip shown again) would
    // otherwise cover it.
    ImGui::BringWindowToDisplayBack(ImGui::GetCurrentWindow());
}

void end_region() {
    ImGui::End();
    ImGui::PopStyleColor();
    // The 4 matches the style variables pushed in `begin_region`; change both together, or styles
    // leak into later windows.
    ImGui::PopStyleVar(4);
}

namespace {

// The toolkit's memory entry that keeps the width; it names no window.
std::string width_entry_name(const char* id) { return std::string("tavorline_width_") + id; }

}  // namespace

std::optional<float> remembered_width(const char* id) {
    ImGuiWindowSettings* settings = ImGui::FindWindowSettings(ImHashStr(width_entry_name(id).c_str()));
    if (!settings || settings->Size.x <= 0) return std::nullopt;
    return static_cast<float>(settings->Size.x);
}

// Stores through the entry name that `remembered_width` looks up, creating the entry on first use.
// A width of 240.4 is kept as 240, and the clamp to 1..4096 keeps the value positive and within a
// `short`.
void remember_width(const char* id, float width) {
    if (!std::isfinite(width)) return;
    std::string name = width_entry_name(id);
    ImGuiWindowSettings* settings = ImGui::FindWindowSettings(ImHashStr(name.c_str()));
    if (!settings) settings = ImGui::CreateNewWindowSettings(name.c_str());
    auto whole = static_cast<short>(std::clamp(std::round(width), 1.0f, 4096.0f));
    // An unchanged width returns before the settings are marked dirty, so calling this each frame
    // causes no repeated saves.
    if (settings->Size.x == whole) return;
    settings->Size = ImVec2ih(whole, 1);
    ImGui::MarkIniSettingsDirty();
}

float side_column_resize_handle(const char* id, const LayoutArea& column, bool left_column, float width,
                                float min_width, float max_width) {
    constexpr float kHandleWidth = 5.0f;
    // The handle moves the layout cursor; putting it back at the end lets the column's content
    // continue where it was.
    ImVec2 restore = ImGui::GetCursorScreenPos();
    float edge = left_column ? column.max.x - kHandleWidth : column.min.x;
    ImGui::SetCursorScreenPos(ImVec2(edge, column.min.y));
    ImGui::PushID(id);
    ImGui::InvisibleButton("column_resize", ImVec2(kHandleWidth, std::max(column.height(), 1.0f)));
    ImGuiStorage* storage = ImGui::GetStateStorage();
    ImGuiID press_key = ImGui::GetID("press_width");
    float result = width;
    // The width at the press is the fixed base of the whole drag. Adding the total drag distance
    // to the current width instead would count earlier movement again in each frame.
    if (ImGui::IsItemActivated()) storage->SetFloat(press_key, width);
    if (ImGui::IsItemActive()) {
        float dragged = ImGui::GetMouseDragDelta(ImGuiMouseButton_Left, 0.0f).x;
        float start = storage->GetFloat(press_key, width);
        // The inner edge is on opposite sides: from 200, a drag of 30 to the right gives 230 in a
        // left column and 170 in a right one.
        float wanted = left_column ? start + dragged : start - dragged;
        if (std::isfinite(wanted)) result = std::clamp(wanted, min_width, max_width);
    }
    if (ImGui::IsItemHovered() || ImGui::IsItemActive()) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
    ImGui::PopID();
    ImGui::SetCursorScreenPos(restore);
    return result;
}

void side_column_edge_line(const LayoutArea& column, bool left_column, Rgba colour) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    // Half a pixel inwards centres the 1 px line on the column's last pixel.
    float x = left_column ? column.max.x - 0.5f : column.min.x + 0.5f;
    painter->PushClipRectFullScreen();
    painter->AddLine(ImVec2(x, column.min.y), ImVec2(x, column.max.y), to_im_color(colour), 1.0f);
    painter->PopClipRect();
}

void paint_floating_box(ImDrawList* painter, ImVec2 min, ImVec2 max, Rgba fill, Rgba border) {
    painter->PushClipRectFullScreen();
    constexpr int kSteps = 4;
    for (int step = kSteps; step >= 1; --step) {
        // Grows by 4, 3, 2 and 1 px, each layer at alpha 25. The layers overlap towards the
        // middle, so the shadow fades outwards.
        float grow = 4.0f * static_cast<float>(step) / kSteps;
        painter->AddRectFilled(ImVec2(min.x + 2.0f - grow, min.y + 3.0f - grow),
                               ImVec2(max.x + 2.0f + grow, max.y + 3.0f + grow), IM_COL32(0, 0, 0, 100 / kSteps));
    }
    painter->AddRectFilled(min, max, to_im_color(fill));
    painter->AddRect(min, max, to_im_color(border));
    painter->PopClipRect();
}

}  // namespace tavorline
