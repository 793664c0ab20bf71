/*
 * Cuts the main window's work area into strips and opens each as a fixed ImGui window. Taking a
 * strip shrinks the area it is called on, so the order of the calls decides which strip gets a
 * shared corner. Content is drawn between begin_region and end_region, which are tied by ImGui's
 * style stacks: the second pops what the first pushed.
 */
#include "layout/regions.h"

#include <algorithm>
#include <cmath>

#include "ui/painter_colors.h"

namespace tavorline {

namespace {

float round_to_32nd(float value) { return std::round(value * 32.0f) / 32.0f; }

}  // namespace

LayoutArea LayoutArea::take_top(float height) {
    // Stops at the far edge: with 10 left, asking for 26 yields a strip 10 high and leaves the
    // area empty, never inverted.
    float cut = std::min(min.y + height, max.y);
    LayoutArea region{min, ImVec2(max.x, cut)};
    min.y = cut;
    return region;
}

LayoutArea LayoutArea::take_bottom(float height) {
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
    return LayoutArea{ImVec2(round_to_32nd(min.x), round_to_32nd(min.y)),
                      ImVec2(round_to_32nd(max.x), round_to_32nd(max.y))};
}

void begin_region(const char* id, const LayoutArea& area, Rgba fill, RegionMargin margin) {
    ImGui::SetNextWindowPos(area.min);
    ImGui::SetNextWindowSize(ImVec2(area.width(), area.height()));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(margin.horizontal, margin.vertical));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    // ImGui's default minimum size would enlarge regions thinner than it, making them overlap
    // their neighbours.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_im_color(fill));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                       ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                       ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNavFocus;
    ImGui::Begin(id, nullptr, flags);
}

void end_region() {
    // End is due even when Begin returned false; the pop counts must match the pushes in
    // begin_region.
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(4);
}

}  // namespace tavorline
