#include "ui/committed_text_field.h"

#include <imgui_internal.h>

#include "ui/capped_text.h"
#include "ui/frame_events.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

// The field typed into in the last frame and its draft then.
struct DraftRecord {
    ImGuiContext* context = nullptr;
    ImGuiID id = 0;
    int frame = -1;
    std::string draft;
};

DraftRecord& draft_record() {
    static DraftRecord record;
    return record;
}

// Escape this frame, also when the shortcuts took it (they end the typing).
bool escape_pressed_this_frame() { return escape_pressed(window_context().events); }

}  // namespace

bool committed_text_field(const char* id, std::string& text, ImGuiInputTextFlags flags) {
    ImGuiContext& g = *GImGui;
    const ImGuiID item = ImGui::GetID(id);
    DraftRecord& record = draft_record();
    bool typing_before = record.context == &g && record.id == item && record.frame == g.FrameCount - 1;
    if (typing_before && g.ActiveId != item && escape_pressed_this_frame()) {
        record = DraftRecord{};
        typing_before = false;
    }
    std::string shown = typing_before ? record.draft : text;
    const CappedFieldResult field = capped_input_text(id, shown, nullptr, flags);
    if (field.active) {
        record = DraftRecord{&g, item, g.FrameCount, shown};
        return false;
    }
    if (!typing_before) return false;
    record = DraftRecord{};
    if (escape_pressed_this_frame() || shown == text) return false;
    text = std::move(shown);
    return true;
}

}  // namespace tavorline
