/*
 * Reaches the window context through the current toolkit context's IO user data and gathers a
 * frame's repaint requests into one delay.
 */
#include "ui/window_context.h"

#include <algorithm>
#include <cassert>

namespace tavorline {

WindowContext& window_context() {
    auto* context = static_cast<WindowContext*>(ImGui::GetIO().UserData);
    assert(context && "the window shell or the test harness sets the window context");
    return *context;
}

void set_window_context(ImGuiIO& io, WindowContext* context) { io.UserData = context; }

void request_repaint(double seconds) {
    WindowContext& context = window_context();
    seconds = std::max(seconds, 0.0);
    // The soonest request wins: 0.5 followed by 2.0 stays 0.5, and -1 counts as 0.
    context.repaint_after = context.repaint_after ? std::min(*context.repaint_after, seconds) : seconds;
}

ImTextureID texture_id(std::uint64_t handle) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(handle));
}

}  // namespace tavorline
