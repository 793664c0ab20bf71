#include "ui/fitted_scroll_area.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/window_context.h"

namespace tavorline {

namespace {

// The parent's storage key for the area's measured height, one per nesting.
ImGuiID height_key(const char* id) { return ImGui::GetID(id) ^ 0x5eed1e55u; }

struct OpenArea {
    ImGuiID key;
    float height;     // what the area was given this frame
    float max_height;
    bool visible;
};

// Areas begun and not yet ended, innermost last. UI thread only.
std::vector<OpenArea>& open_areas() {
    static std::vector<OpenArea> areas;
    return areas;
}

}  // namespace

bool begin_fitted_scroll_area(const char* id, float max_height) {
    const ImGuiID key = height_key(id);
    max_height = std::max(max_height, 1.0f);
    // Until the content was measured once the area opens at its largest.
    const float height = std::clamp(ImGui::GetStateStorage()->GetFloat(key, max_height), 1.0f, max_height);
    const bool visible = ImGui::BeginChild(id, ImVec2(0.0f, height), false);
    open_areas().push_back({key, height, max_height, visible});
    return visible;
}

void end_fitted_scroll_area() {
    std::vector<OpenArea>& areas = open_areas();
    if (areas.empty()) {
        ImGui::EndChild();
        return;
    }
    const OpenArea area = areas.back();
    areas.pop_back();
    // What this frame's content needs, measured as it ends, so the next frame
    // already has the height.
    const ImGuiWindow* child = ImGui::GetCurrentWindow();
    const float needed =
        std::max(child->DC.CursorMaxPos.y - child->DC.CursorStartPos.y + child->WindowPadding.y * 2.0f, 1.0f);
    ImGui::EndChild();
    if (!area.visible) return;  // nothing was laid out to measure
    ImGui::GetStateStorage()->SetFloat(area.key, needed);
    // An idle window draws again only on input: without another frame the
    // area would keep its old height until the pointer moves.
    if (std::fabs(std::min(needed, area.max_height) - area.height) > 0.5f) request_repaint(0.0);
}

}  // namespace tavorline
