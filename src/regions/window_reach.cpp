/*
 * Works out where the toolkit is about to show a window, passes that to the reach rules, and
 * overrides the toolkit only where the rule moved or resized it. `toolkit_window_place` is the
 * common source of the current place. Ordinary floating windows go through
 * `keep_next_window_in_reach`, dialogs through `place_next_dialog`, which also handles
 * content-fitted heights and size limits. Both prepare the next window, so no other window may
 * begin between the call and its own `Begin`.
 */
#include "regions/window_reach.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "app/editor_app.h"
#include "regions/regions.h"

namespace tavorline {

namespace {

Vec2f vec(ImVec2 v) { return {v.x, v.y}; }

// The size of the main window the dialog was last kept in, in its own
// storage, so that the first frame after a change of size is told apart.
bool room_changed_since_last_frame(ImGuiWindow* window, const Bounds& room) {
    const ImGuiID width_key = ImHashStr("##reach_room_width");
    const ImGuiID height_key = ImHashStr("##reach_room_height");
    const float width = room.max.x - room.min.x;
    const float height = room.max.y - room.min.y;
    ImGuiStorage& storage = window->StateStorage;
    // The default of -1 marks a window that has no stored room yet; its first call reports no
    // change.
    const bool known = storage.GetFloat(width_key, -1.0f) >= 0.0f;
    const bool changed = known && (storage.GetFloat(width_key) != width || storage.GetFloat(height_key) != height);
    // Overwrites the stored room, so a second call in the same frame would miss the change.
    storage.SetFloat(width_key, width);
    storage.SetFloat(height_key, height);
    return changed;
}

}  // namespace

Bounds main_window_room() {
    LayoutArea usable = usable_area();
    return Bounds{vec(usable.min), vec(usable.max)};
}

Bounds opening_room(const EditorApp& app) {
    Bounds room = main_window_room();
    // 26 + 28 + 25 = 79 px with the toolbar, 51 without. The `min` below keeps the room from
    // turning inside out in a very low window.
    float top = kMenuBarHeight + (app.show_main_toolbar ? kMainToolbarHeight : 0.0f) + kDocumentTabRowHeight;
    room.min.y = std::min(room.min.y + top, room.max.y);
    return room;
}

Bounds dialog_room() {
    Bounds room = main_window_room();
    room.min.y = std::min(room.min.y + kMenuBarHeight, room.max.y);
    return room;
}

ToolkitWindowPlace toolkit_window_place(const char* name, WindowPlace first) {
    if (ImGuiWindow* window = ImGui::FindWindowByName(name)) {
        // Before the window begins, `WasActive` tells whether it was shown in the last frame. A
        // closed window still exists here, so it counts as opening.
        return ToolkitWindowPlace{WindowPlace{vec(window->Pos), vec(window->Size)}, !window->WasActive};
    }
    if (ImGuiWindowSettings* settings = ImGui::FindWindowSettings(ImHashStr(name))) {
        WindowPlace remembered = first;
        remembered.pos = {static_cast<float>(settings->Pos.x), static_cast<float>(settings->Pos.y)};
        // An entry without a usable size supplies only the position; the size stays that of
        // `first`.
        if (settings->Size.x > 0 && settings->Size.y > 0) {
            remembered.size = {static_cast<float>(settings->Size.x), static_cast<float>(settings->Size.y)};
        }
        return ToolkitWindowPlace{remembered, true};
    }
    return ToolkitWindowPlace{first, true};
}

void show_next_window_at(const WindowPlace& shown, const WindowPlace& kept, bool sized) {
    // An unchanged place is not sent, so a new window with no remembered place needs its first
    // position set by the caller.
    if (kept.pos != shown.pos) ImGui::SetNextWindowPos(ImVec2(kept.pos.x, kept.pos.y), ImGuiCond_Always);
    if (sized && kept.size != shown.size) ImGui::SetNextWindowSize(ImVec2(kept.size.x, kept.size.y), ImGuiCond_Always);
}

WindowPlace keep_next_window_in_reach(const EditorApp& app, const char* name, WindowPlace first, float top_row,
                                      bool sized) {
    ToolkitWindowPlace shown = toolkit_window_place(name, first);
    WindowPlace kept = shown.opening
                           ? keep_in_reach(shown.place, opening_room(app), top_row, ReachRule::Whole)
                           : keep_in_reach(shown.place, main_window_room(), top_row, ReachRule::TopRow);
    show_next_window_at(shown.place, kept, sized);
    return kept;
}

WindowPlace place_next_dialog(const char* name, WindowPlace first, Vec2f minimum) {
    // Written as a negation so that a NaN height also counts as fitting the content.
    const bool fits_content = !(first.size.y > 0.0f);
    const Bounds room = main_window_room();
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    ToolkitWindowPlace shown = toolkit_window_place(name, first);
    // A window that fits its content is hidden in its first frame while the
    // toolkit measures it: it opens in the frame after.
    DialogMoment moment = DialogMoment::Shown;
    // Evaluated before the opening test so that the stored room is refreshed in opening frames
    // too.
    const bool resized = window && room_changed_since_last_frame(window, room);
    if (shown.opening || (window && window->Hidden)) moment = DialogMoment::Opening;
    else if (resized) moment = DialogMoment::Resized;
    if (fits_content) {
        shown.place.size.x = first.size.x;
        // The height this frame's layout gives it, from the content last laid out.
        if (window) shown.place.size.y = ImGui::CalcWindowNextAutoFitSize(window).y;
    }
    const WindowPlace kept =
        keep_dialog_in_reach(shown.place, room, dialog_room(), ImGui::GetFrameHeight(), moment);

    ImGui::SetNextWindowPos(ImVec2(first.pos.x, first.pos.y), ImGuiCond_FirstUseEver);
    // The toolkit holds one pending position, so this call must come after the first-use one to
    // replace it. The sizes below follow the same order.
    if (kept.pos != shown.place.pos) ImGui::SetNextWindowPos(ImVec2(kept.pos.x, kept.pos.y), ImGuiCond_Always);
    if (fits_content) {
        // A height of 0 asks the toolkit to fit that axis to the content.
        ImGui::SetNextWindowSize(ImVec2(kept.size.x, 0.0f), ImGuiCond_Always);
    } else {
        ImGui::SetNextWindowSize(ImVec2(first.size.x, first.size.y), ImGuiCond_FirstUseEver);
        if (kept.size != shown.place.size) ImGui::SetNextWindowSize(ImVec2(kept.size.x, kept.size.y), ImGuiCond_Always);
    }
    // Never larger than the main window; a shortened one keeps the height
    // it was given, and its content scrolls.
    const float room_width = room.max.x - room.min.x;
    const float room_height = room.max.y - room.min.y;
    // If the rule cuts a 900 px dialog to 700, the limit becomes 700, which holds the automatic
    // height down; otherwise the limit is the room's height.
    const float tallest = kept.size.y < shown.place.size.y ? kept.size.y : room_height;
    const ImVec2 largest(std::max(room_width, 1.0f), std::max(tallest, 1.0f));
    // The minimum yields to the maximum: 400 wide in a 300 px room becomes 300, so the limits
    // never cross.
    const ImVec2 least(std::min(std::max(minimum.x, 0.0f), largest.x), std::min(std::max(minimum.y, 0.0f), largest.y));
    ImGui::SetNextWindowSizeConstraints(least, largest);
    return kept;
}

}  // namespace tavorline
