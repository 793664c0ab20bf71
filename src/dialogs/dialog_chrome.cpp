#include "dialogs/dialog_chrome.h"

#include <imgui_internal.h>

#include <algorithm>

#include "ui/frame_events.h"
#include "ui/painter_colors.h"
#include "ui/popover.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

// The bottom of the line laid out last; the spacing below it is our own
// rather than the toolkit's item spacing.
float previous_line_bottom() {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    return window->DC.CursorPosPrevLine.y + window->DC.PrevLineSize.y;
}

// The colour moved by `amount` towards white (1) or black (0), alpha kept.
ImVec4 towards(ImVec4 color, float target, float amount) {
    auto move = [&](float channel) { return channel + (target - channel) * amount; };
    return ImVec4(move(color.x), move(color.y), move(color.z), color.w);
}

void continue_at(float x, float y) { ImGui::SetCursorScreenPos(ImVec2(x, y)); }

// A full-width strip that is an item (it can be hovered) and is painted.
void full_width_strip(float height, Rgba color) {
    ImVec2 min = ImGui::GetCursorScreenPos();
    float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    ImGui::Dummy(ImVec2(width, height));
    ImGui::GetWindowDrawList()->AddRectFilled(min, ImVec2(min.x + width, min.y + height), to_im_color(color));
}

}  // namespace

void dialog_header(const Palette& palette, std::string_view title, std::string_view subtitle) {
    const UiFonts& fonts = window_context().fonts;
    float left = ImGui::GetCursorScreenPos().x;
    float top = ImGui::GetCursorScreenPos().y;
    full_width_strip(kDialogAccentBarHeight, palette.accent);
    continue_at(left, top + kDialogAccentBarHeight + kDialogSpaceBelowBar);

    if (fonts.title) ImGui::PushFont(fonts.title);
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text));
    ImGui::TextUnformatted(title.data(), title.data() + title.size());
    ImGui::PopStyleColor();
    if (fonts.title) ImGui::PopFont();

    if (!subtitle.empty()) {
        if (fonts.small) ImGui::PushFont(fonts.small);
        ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text_dim));
        // A subtitle longer than the dialog is wide wraps rather than being cut off.
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(subtitle.data(), subtitle.data() + subtitle.size());
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        if (fonts.small) ImGui::PopFont();
    }
    continue_at(left, previous_line_bottom() + kDialogSpaceBelowHeader);
}

void dialog_separator(Rgba color) {
    float left = ImGui::GetCursorScreenPos().x;
    float top = previous_line_bottom() + kDialogRuleSpaceAbove;
    continue_at(left, top);
    full_width_strip(kDialogRuleHeight, color);
    continue_at(left, top + kDialogRuleHeight + kDialogRuleSpaceBelow);
}

bool dialog_button(const Palette& palette, const char* label, ImVec2 size) {
    const UiFonts& fonts = window_context().fonts;
    if (fonts.bold) ImGui::PushFont(fonts.bold);
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.accent_text));
    ImGui::PushStyleColor(ImGuiCol_Button, to_im_vec4(palette.accent));
    // A little lighter under the pointer and darker while held, so the
    // button still answers the pointer like the plain ones.
    ImVec4 fill = to_im_vec4(palette.accent);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, towards(fill, 1.0f, 0.12f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, towards(fill, 0.0f, 0.12f));
    ImGui::PushStyleColor(ImGuiCol_Border, to_im_vec4(palette.selection));
    ImGui::PushStyleColor(ImGuiCol_BorderShadow, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    bool clicked = ImGui::Button(label, size);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(6);
    if (fonts.bold) ImGui::PopFont();
    return clicked;
}

bool dialog_escape_pressed() {
    if (popover_was_open()) return false;
    return window_escape_pressed(window_context().events);
}

}  // namespace tavorline
