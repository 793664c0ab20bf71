/*
 * Draws the captions, buttons and status text of the assistant's windows with the fonts of the
 * window context. The buttons keep the current font when theirs is not loaded, and the bold
 * caption falls back to the plain small label. Fonts and colours pushed for a button are popped
 * before it returns, so the caller's next item is not affected.
 */
#include "dialogs/automation/assistant_rows.h"

#include <imgui_internal.h>

#include <algorithm>

#include "dialogs/dialog_rows.h"
#include "ui/capped_text.h"
#include "ui/fonts.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

void small_strong_label(Rgba color, std::string_view text) {
    ImFont* bold = window_context().fonts.bold;
    if (!bold) {
        dialog_small_label(color, text);
        return;
    }
    // The bold face is baked at the body size only; drawn at the small size.
    const char* begin = text.data();
    const char* end = begin + text.size();
    ImVec2 size = bold->CalcTextSizeA(kSmallTextSize, FLT_MAX, 0.0f, begin, end);
    ImVec2 at = ImGui::GetCursorScreenPos();
    // Puts the caption on the line's text baseline when it follows a framed item.
    at.y += ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset;
    ImGui::ItemSize(size, 0.0f);
    ImGui::GetWindowDrawList()->AddText(bold, kSmallTextSize, at, to_im_color(color), begin, end);
}

bool accent_button(const Palette& palette, const char* label, ImVec2 minimum) {
    ImFont* bold = window_context().fonts.bold;
    if (bold) ImGui::PushFont(bold);
    const ImGuiStyle& style = ImGui::GetStyle();
    // Measured with the bold face already pushed. `true` leaves out what follows `##`, so an id
    // suffix does not widen the button. A text of 40 × 13 with padding 4 × 3 gives 48 × 19, which
    // a minimum of 84 × 24 raises to 84 × 24.
    ImVec2 text = ImGui::CalcTextSize(label, nullptr, true);
    ImVec2 size(std::max(text.x + style.FramePadding.x * 2.0f, minimum.x),
                std::max(text.y + style.FramePadding.y * 2.0f, minimum.y));
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.accent_text));
    ImGui::PushStyleColor(ImGuiCol_Button, to_im_vec4(palette.accent));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, to_im_vec4(palette.accent));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, to_im_vec4(palette.selection));
    bool clicked = ImGui::Button(label, size);
    ImGui::PopStyleColor(4);
    if (bold) ImGui::PopFont();
    return clicked;
}

bool small_button(const char* label, Rgba color, const char* hover) {
    ImFont* small = window_context().fonts.small;
    if (small) ImGui::PushFont(small);
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(color));
    bool clicked = ImGui::Button(label);
    ImGui::PopStyleColor();
    if (small) ImGui::PopFont();
    // The small font is popped by now, so the hover text has the caller's font.
    if (hover && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", hover);
    return clicked;
}

void small_capped_text(Rgba color, std::string_view text) {
    CappedTextStyle style;
    style.font = window_context().fonts.small;
    style.color = to_im_vec4(color);
    capped_text(text, style);
}

}  // namespace tavorline
