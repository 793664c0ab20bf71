/*
 * Reserves a square item and strokes three quarters of a circle in it, its start angle taken from
 * the clock, so no state is kept between frames.
 */
#include "ui/spinner.h"

#include <imgui_internal.h>

#include <cmath>

#include "ui/painter_colors.h"

namespace tavorline {

void spinner(const char* id, Rgba color) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    const float side = ImGui::GetFrameHeight();
    const ImVec2 min = window->DC.CursorPos;
    const ImRect bounds(min, ImVec2(min.x + side, min.y + side));
    ImGui::ItemSize(bounds);
    // The space is already reserved by ItemSize, so a clipped spinner skips its drawing without
    // shifting the layout.
    if (!ImGui::ItemAdd(bounds, ImGui::GetID(id))) return;

    const float radius = side * 0.5f - 3.0f;
    const ImVec2 centre(min.x + side * 0.5f, min.y + side * 0.5f);
    // Five radians a second, about 1.26 s a turn; the wrap is done in double, before narrowing, to
    // keep the motion smooth after long running.
    const float start = static_cast<float>(std::fmod(ImGui::GetTime() * 5.0, 2.0 * IM_PI));
    ImDrawList* painter = window->DrawList;
    painter->PathClear();
    constexpr int kSegments = 24;
    for (int i = 0; i <= kSegments; ++i) {
        // 25 points over 270 degrees, 11.25 degrees apart.
        float angle = start + static_cast<float>(i) / kSegments * 1.5f * IM_PI;
        painter->PathLineTo(ImVec2(centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius));
    }
    painter->PathStroke(to_im_color(color), 0, 2.0f);
}

}  // namespace tavorline
