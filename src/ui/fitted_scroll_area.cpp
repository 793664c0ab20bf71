#include "ui/fitted_scroll_area.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "ui/window_context.h"

namespace tavorline {

namespace {

// The parent's storage key for the area's measured height, one per nesting.
ImGuiID height_key(const char* id) { return ImGui::GetID(id) ^ 0x5eed1e55u; }

}  // namespace

bool begin_fitted_scroll_area(const char* id, float max_height) {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID key = height_key(id);
    // Until the content was measured once the area opens at its largest.
    float height = storage->GetFloat(key, max_height);
    height = std::clamp(height, 1.0f, std::max(max_height, 1.0f));
    bool visible = ImGui::BeginChild(id, ImVec2(0.0f, height), false);
    ImGuiWindow* child = ImGui::GetCurrentWindow();
    // Last frame's content height: what the area needs to show all of it.
    // A new area has not been measured yet.
    if (child->WasActive) {
        float needed = std::max(child->ContentSize.y + child->WindowPadding.y * 2.0f, 1.0f);
        child->ParentWindow->StateStorage.SetFloat(key, needed);
        // An idle window draws again only on input: without another frame
        // the area would keep its old height until the pointer moves.
        if (std::fabs(std::min(needed, std::max(max_height, 1.0f)) - height) > 0.5f) request_repaint(0.0);
    }
    return visible;
}

void end_fitted_scroll_area() { ImGui::EndChild(); }

}  // namespace tavorline
