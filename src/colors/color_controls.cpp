#include "colors/color_controls.h"

#include <algorithm>

#include "doc/color_models.h"
#include "ui/capped_text.h"
#include "ui/number_fields.h"
#include "ui/window_context.h"
#include <imgui_internal.h>

namespace tavorline {

namespace {

constexpr std::size_t kHexFieldBytes = 32;  // a colour needs 7; room for blanks and extra "#"

}  // namespace

EditGesture held_gesture() {
    return EditGesture{ImGui::GetActiveID(), static_cast<std::uint64_t>(ImGui::GetFrameCount())};
}

void paint_checkerboard(ImDrawList* painter, ImVec2 min, ImVec2 max) {
    constexpr float kCellWidth = 6.5f;
    constexpr float kCellHeight = 6.0f;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            const ImVec2 a(min.x + static_cast<float>(column) * kCellWidth, min.y + static_cast<float>(row) * kCellHeight);
            const ImVec2 b(std::min(a.x + kCellWidth, max.x), std::min(a.y + kCellHeight, max.y));
            if (a.x >= max.x || a.y >= max.y) continue;
            const ImU32 grey = (row + column) % 2 == 0 ? IM_COL32(230, 230, 230, 255) : IM_COL32(180, 180, 180, 255);
            painter->AddRectFilled(a, b, grey);
        }
    }
}

bool hex_text_field(const char* id, std::string& text) {
    ImFont* font = window_context().fonts.monospace_small;
    if (font) ImGui::PushFont(font);
    // Narrower where the row runs out of room: a narrow dock column clips nothing.
    ImGui::SetNextItemWidth(std::min(68.0f, std::max(ImGui::GetContentRegionAvail().x, 1.0f)));
    const std::string label = std::string("##") + id;
    const CappedFieldResult result =
        capped_input_text(label.c_str(), text, nullptr, ImGuiInputTextFlags_AutoSelectAll, std::nullopt, kHexFieldBytes);
    if (font) ImGui::PopFont();
    return result.edited;
}

std::string channel_slider_format(const char* suffix) {
    std::string format = "%.0f";
    for (const char* c = suffix; *c; ++c) {
        format += *c;
        if (*c == '%') format += '%';
    }
    return format;
}

bool color_channel_slider(const char* letter, float& value, float maximum, const char* suffix) {
    ImGui::PushID(letter);
    const float start = ImGui::GetCursorPosX();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(letter);
    ImGui::SameLine();
    // The widest letter sets the column, so the sliders line up under each other.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), start + ImGui::CalcTextSize("M").x + ImGui::GetStyle().ItemSpacing.x));
    ImGui::SetNextItemWidth(58.0f);
    float edited = value;
    const std::string format = channel_slider_format(suffix);
    // A typed value counts once it is committed, held to the range.
    const bool moved = slider_number("##channel", edited, 0.0f, maximum, format.c_str());
    ImGui::PopID();
    if (!moved) return false;
    std::optional<float> accepted = typed_channel_value(edited, maximum);
    if (!accepted) return false;
    value = *accepted;
    return true;
}

}  // namespace tavorline
