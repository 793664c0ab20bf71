#include "ui/scroll_wheel.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>

namespace tavorline {

namespace {

bool scrolls_with_wheel(const ImGuiWindow* window) {
    return !(window->Flags & ImGuiWindowFlags_NoScrollWithMouse) && !(window->Flags & ImGuiWindowFlags_NoMouseInputs);
}

// The toolkit's own choice: from the window under the pointer up past child
// windows that cannot scroll or leave the wheel to their parent.
ImGuiWindow* wheel_owner(ImGuiWindow* window) {
    while ((window->Flags & ImGuiWindowFlags_ChildWindow) && window->ParentWindow &&
           (window->ScrollMax.y == 0.0f || !scrolls_with_wheel(window))) {
        window = window->ParentWindow;
    }
    return window;
}

// Whether a wheel step (up for a positive wheel) can still move the area.
bool can_move(const ImGuiWindow* window, float wheel) {
    if (window->ScrollMax.y <= 0.0f || !scrolls_with_wheel(window)) return false;
    return wheel > 0.0f ? window->Scroll.y > 0.0f : window->Scroll.y < window->ScrollMax.y;
}

}  // namespace

void hand_wheel_to_enclosing_area() {
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (!context) return;
    ImGuiContext& g = *context;
    const ImGuiIO& io = g.IO;
    const float wheel = io.MouseWheel;
    // Ctrl leaves the wheel to zooming, Shift turns it sideways.
    if (wheel == 0.0f || io.KeyCtrl || (io.KeyShift && !io.ConfigMacOSXBehaviors)) return;
    if ((g.ActiveId != 0 && g.ActiveIdUsingMouseWheel) ||
        (g.HoveredIdPreviousFrame != 0 && g.HoveredIdPreviousFrameUsingMouseWheel)) {
        return;
    }
    ImGuiWindow* start = g.WheelingWindow ? g.WheelingWindow : g.HoveredWindow;
    if (!start || start->Collapsed) return;
    ImGuiWindow* owner = wheel_owner(start);
    if (!scrolls_with_wheel(owner) || can_move(owner, wheel)) return;
    ImGuiWindow* target = owner;
    while ((target->Flags & ImGuiWindowFlags_ChildWindow) && target->ParentWindow) {
        target = target->ParentWindow;
        if (can_move(target, wheel)) break;
    }
    if (target == owner || !can_move(target, wheel)) return;
    // Undo what the toolkit asked of the area at its end, and scroll the
    // enclosing one by the step the toolkit would have used for it.
    owner->ScrollTarget.y = FLT_MAX;
    const float max_step = target->InnerRect.GetHeight() * 0.67f;
    const float step = ImFloor(ImMin(5.0f * target->CalcFontSize(), max_step));
    ImGui::SetScrollY(target, target->Scroll.y - wheel * step);
}

}  // namespace tavorline
