/*
 * Carries a panel body's request for height from one frame to the next. `begin_body_room` opens a
 * collection, `report_body_room` feeds it while the body draws, and `end_body_room` stores the
 * total wanted in the column window's state storage, keyed by group id, where `body_room_wanted`
 * reads it. That read needs the same column window to be current.
 */
#include "panels/body_room.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "ui/window_context.h"

namespace tavorline {

namespace {

// The body being drawn, if any. UI thread only.
struct Collecting {
    bool active = false;
    std::optional<float> more;
    ImGuiWindow* column = nullptr;
};

Collecting& collecting() {
    static Collecting state;
    return state;
}

ImGuiID room_key(std::uint64_t group_id) {
    return ImHashData(&group_id, sizeof(group_id), ImHashStr("panel_body_room"));
}
ImGuiID sized_key(std::uint64_t group_id) {
    return ImHashData(&group_id, sizeof(group_id), ImHashStr("panel_body_sized_by_hand"));
}

}  // namespace

void report_body_room(float more) {
    Collecting& state = collecting();
    if (!state.active || !std::isfinite(more)) return;
    // Several reports keep the largest: -10 and then 25 leaves 25.
    state.more = state.more ? std::max(*state.more, more) : more;
}

void begin_body_room() {
    Collecting& state = collecting();
    state.active = true;
    state.more.reset();
    state.column = ImGui::GetCurrentWindow();
}

void end_body_room(std::uint64_t group_id, float granted) {
    Collecting& state = collecting();
    // With 40 granted, a report of -15 stores 25 and one of 20 stores 60; without a report the
    // group gives up its room.
    const float wanted = state.more ? std::max(granted + *state.more, 0.0f) : 0.0f;
    if (state.column) {
        ImGuiStorage& storage = state.column->StateStorage;
        // The column lays the groups out anew with it in the next frame,
        // which an idle window would otherwise not draw.
        if (std::fabs(storage.GetFloat(room_key(group_id), 0.0f) - wanted) > 0.5f) request_repaint(0.0);
        storage.SetFloat(room_key(group_id), wanted);
    }
    state = Collecting{};
}

float body_room_wanted(std::uint64_t group_id) {
    const ImGuiStorage& storage = ImGui::GetCurrentWindow()->StateStorage;
    if (storage.GetBool(sized_key(group_id), false)) return 0.0f;
    return storage.GetFloat(room_key(group_id), 0.0f);
}

void mark_group_sized_by_hand(std::uint64_t group_id) {
    ImGui::GetCurrentWindow()->StateStorage.SetBool(sized_key(group_id), true);
}

}  // namespace tavorline
