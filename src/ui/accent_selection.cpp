/*
 * Pushes accent colours onto ImGui's style stack for a scope object's lifetime; accent_selectable
 * draws one row inside such a scope.
 */
#include "ui/accent_selection.h"

#include "ui/painter_colors.h"

namespace tavorline {

AccentSelection::AccentSelection(bool selected, const Palette& palette) : pushed_(selected) {
    if (!pushed_) return;
    const ImVec4 accent = to_im_vec4(palette.accent);
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.accent_text));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, accent);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, accent);
}

AccentSelection::~AccentSelection() {
    // Must equal the constructor's three pushes, or ImGui's colour stack is left unbalanced.
    if (pushed_) ImGui::PopStyleColor(3);
}

ImU32 selection_text_color(bool selected, const Palette& palette, ImU32 normal) {
    return selected ? to_im_color(palette.accent_text) : normal;
}

bool accent_selectable(const char* label, bool selected, const Palette& palette, ImGuiSelectableFlags flags,
                       const ImVec2& size) {
    // A named object: a temporary would pop the colours before the row is drawn.
    const AccentSelection scope(selected, palette);
    return ImGui::Selectable(label, selected, flags, size);
}

}  // namespace tavorline
