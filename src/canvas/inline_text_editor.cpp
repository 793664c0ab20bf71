#include "canvas/inline_text_editor.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/editor_app.h"
#include "app/tools/inline_text.h"
#include "geometry/geometry.h"
#include "ui/frame_events.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr float kFieldWidth = 260.0f;

// Escape, or Enter with Ctrl, among this frame's key presses. They are taken
// from the field: its own Escape would revert the typing, which is kept here.
bool take_finish_keys() {
    bool finish = false;
    ImGuiIO& io = ImGui::GetIO();
    for (InputEvent& event : window_context().events) {
        if (event.consumed) continue;
        const KeyEvent* key = std::get_if<KeyEvent>(&event.event);
        if (!key || !key->pressed) continue;
        if (key->key == Key::Escape || (key->key == Key::Enter && key->modifiers.ctrl)) {
            consume_event(io, event);
            finish = true;
        }
    }
    return finish;
}

// Characters typed after the click that opened the box reach the field only
// once it has the keyboard: until then (the click still under way, and the
// frame the field takes the keyboard in, whose characters the toolkit drops)
// they wait, and then come before the frame's own. Those of the frame the
// box opened in came before its click; those typed into another field are
// that field's.
void hold_typing_for_field(ImGuiID field_id) {
    ImGuiContext& g = *GImGui;
    WindowContext& context = window_context();
    std::vector<ImWchar>& held = context.inline_text_held;
    const bool drawn_before =
        context.inline_text_field == field_id && context.inline_text_drawn_frame + 1 == g.FrameCount;
    context.inline_text_field = field_id;
    context.inline_text_drawn_frame = g.FrameCount;
    if (!drawn_before) {
        held.clear();
        return;
    }
    ImVector<ImWchar>& queue = g.IO.InputQueueCharacters;
    if (g.ActiveId == field_id) {
        for (std::size_t i = held.size(); i-- > 0;) queue.push_front(held[i]);
        held.clear();
    } else if (g.ActiveId == 0 || g.ActiveId != g.InputTextState.ID) {
        held.insert(held.end(), queue.begin(), queue.end());
        queue.resize(0);
    }
    if (!held.empty()) request_repaint(0.0);
}

// The frame: a 1 px line with corners of 3, 3, 1 and 1 px (top-left,
// top-right, bottom-left, bottom-right) and no fill.
void field_frame(ImDrawList* painter, ImVec2 min, ImVec2 max, ImU32 color) {
    constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
    constexpr float kTop = 3.0f;
    constexpr float kBottom = 1.0f;
    painter->PathArcTo(ImVec2(min.x + kTop, min.y + kTop), kTop, 2.0f * kHalfPi, 3.0f * kHalfPi);
    painter->PathArcTo(ImVec2(max.x - kTop, min.y + kTop), kTop, 3.0f * kHalfPi, 4.0f * kHalfPi);
    painter->PathArcTo(ImVec2(max.x - kBottom, max.y - kBottom), kBottom, 0.0f, kHalfPi);
    painter->PathArcTo(ImVec2(min.x + kBottom, max.y - kBottom), kBottom, kHalfPi, 2.0f * kHalfPi);
    painter->PathStroke(color, ImDrawFlags_Closed, 1.0f);
}

}  // namespace

void inline_text_editor(EditorApp& app, const CanvasMapping& view) {
    const Obj* object = inline_edited_object(app);
    if (!object) return;
    const std::size_t index = *app.inline_edit_object;
    const Text& text = std::get<Text>(object->kind);
    const Rgba color = object->fill.value_or(app.fill_color);
    const float font_size = inline_editor_font_size(text.size, view.zoom);
    const bool finish_keys = take_finish_keys();

    ImFont* font = window_context().fonts.body ? window_context().fonts.body : ImGui::GetFont();
    const float scale = font_size / font->FontSize;
    const float lines = static_cast<float>(std::max<std::size_t>(text_line_count(text.text), 1));
    const ImVec2 corner(view.origin.x + text.at.x * view.zoom, view.origin.y + text.at.y * view.zoom - font_size);
    const ImVec2 padding(3.0f, 2.0f);
    const ImVec2 size(kFieldWidth, lines * font->FontSize * scale * 1.25f + 2.0f * padding.y);

    const std::string id = "inline_text_edit##" + std::to_string(index);
    ImGui::SetNextWindowPos(corner);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1.0f, 1.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, padding);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_color(Rgba{color.r, color.g, color.b, 255}));
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing;
    ImVec2 field_min = corner;
    ImVec2 field_max(corner.x + size.x, corner.y + size.y);
    if (ImGui::Begin(id.c_str(), nullptr, kFlags)) {
        ImGui::SetWindowFontScale(scale);
        ImGui::PushID(static_cast<int>(index));
        // "##": the field shows the text alone, no label beside its frame.
        const ImGuiID field_id = ImGui::GetID("##inline_text_edit");
        hold_typing_for_field(field_id);
        // Typing always goes into the field; taking the keyboard while
        // another item is active would take that item's click away. Reached
        // as from the keyboard, the field has it in this very frame.
        if (ImGui::GetActiveID() != field_id && !ImGui::IsAnyItemActive()) GImGui->NavActivateInputId = field_id;
        std::string buffer = text.text;
        if (ImGui::InputTextMultiline("##inline_text_edit", &buffer, size)) {
            // Only a real edit writes back, so an untouched text is never rewritten.
            apply_inline_text(app, buffer);
        }
        if (ImGui::IsItemActivated()) {
            // Typing continues the text: the caret starts at its end.
            if (ImGuiInputTextState* state = ImGui::GetInputTextState(field_id)) {
                state->Stb.cursor = state->Stb.select_start = state->Stb.select_end = state->CurLenW;
            }
        }
        field_min = ImGui::GetItemRectMin();
        field_max = ImGui::GetItemRectMax();
        field_frame(ImGui::GetWindowDrawList(), field_min, field_max, to_im_color(app.palette.accent));
        ImGui::PopID();
    }
    ImGui::End();
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(5);

    bool finish = finish_keys;
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        const ImVec2 pointer = ImGui::GetIO().MousePos;
        finish = finish || press_finishes_inline_edit(Bounds{{field_min.x, field_min.y}, {field_max.x, field_max.y}},
                                                      {pointer.x, pointer.y});
    }
    if (finish) finish_inline_text_edit(app);
}

bool inline_text_field_awaits_keyboard() {
    const WindowContext& context = window_context();
    return context.inline_text_field != 0 && context.inline_text_drawn_frame + 1 == ImGui::GetFrameCount() &&
           ImGui::GetActiveID() != context.inline_text_field;
}

bool inline_text_field_holds_typing() {
    const WindowContext& context = window_context();
    return !context.inline_text_held.empty() && context.inline_text_drawn_frame + 1 == ImGui::GetFrameCount();
}

}  // namespace tavorline
