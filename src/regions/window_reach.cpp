#include "regions/window_reach.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "app/editor_app.h"
#include "regions/regions.h"

namespace tavorline {

namespace {

Vec2f vec(ImVec2 v) { return {v.x, v.y}; }

}  // namespace

Bounds main_window_room() {
    LayoutArea usable = usable_area();
    return Bounds{vec(usable.min), vec(usable.max)};
}

Bounds opening_room(const EditorApp& app) {
    Bounds room = main_window_room();
    float top = kMenuBarHeight + (app.show_main_toolbar ? kMainToolbarHeight : 0.0f) + kDocumentTabRowHeight;
    room.min.y = std::min(room.min.y + top, room.max.y);
    return room;
}

ToolkitWindowPlace toolkit_window_place(const char* name, WindowPlace first) {
    if (ImGuiWindow* window = ImGui::FindWindowByName(name)) {
        return ToolkitWindowPlace{WindowPlace{vec(window->Pos), vec(window->Size)}, !window->WasActive};
    }
    if (ImGuiWindowSettings* settings = ImGui::FindWindowSettings(ImHashStr(name))) {
        WindowPlace remembered = first;
        remembered.pos = {static_cast<float>(settings->Pos.x), static_cast<float>(settings->Pos.y)};
        if (settings->Size.x > 0 && settings->Size.y > 0) {
            remembered.size = {static_cast<float>(settings->Size.x), static_cast<float>(settings->Size.y)};
        }
        return ToolkitWindowPlace{remembered, true};
    }
    return ToolkitWindowPlace{first, true};
}

void show_next_window_at(const WindowPlace& shown, const WindowPlace& kept, bool sized) {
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

}  // namespace tavorline
