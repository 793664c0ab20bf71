#include "ui/combo_face.h"

#include "base/utf8.h"

namespace tavorline {

std::string fitted_combo_face(std::string_view text, float width, ImGuiComboFlags flags) {
    const bool arrow = (flags & ImGuiComboFlags_NoArrowButton) == 0;
    // The face starts one padding in and ends at the arrow, or one padding before the edge.
    const float padding = ImGui::GetStyle().FramePadding.x;
    const float room = width - (arrow ? ImGui::GetFrameHeight() + padding : 2.0f * padding);
    std::string face(text);
    if (ImGui::CalcTextSize(face.c_str()).x <= room) return face;
    for (std::size_t count = utf8_length(text); count > 1; --count) {
        face = std::string(utf8_prefix(text, count - 1)) + "…";
        if (ImGui::CalcTextSize(face.c_str()).x <= room) return face;
    }
    return "…";
}

}  // namespace tavorline
