/*
 * Draws the dialogs' coloured labels, forwards their number fields to the shared drag fields with
 * clamping switched on, and works out where a right-aligned button starts. The strong and small
 * labels only change the font and then go through dialog_label, so the text conversion and colour
 * handling sit in one place.
 */
#include "dialogs/dialog_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "ui/painter_colors.h"
#include "ui/ui_text.h"
#include "ui/window_context.h"
#include "ui/number_fields.h"

namespace tavorline {

void dialog_label(Rgba color, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(color));
    // Held in a local because the draw call takes pointers into the converted text.
    std::string drawn = ui_text(text);
    ImGui::TextUnformatted(drawn.data(), drawn.data() + drawn.size());
    ImGui::PopStyleColor();
}

void dialog_strong_label(Rgba color, std::string_view text) {
    ImFont* bold = window_context().fonts.bold;
    // Without a bold font the current one stays in force. The pop repeats the test so that pushes
    // and pops match.
    if (bold) ImGui::PushFont(bold);
    dialog_label(color, text);
    if (bold) ImGui::PopFont();
}

void dialog_small_label(Rgba color, std::string_view text) {
    ImFont* small = window_context().fonts.small;
    if (small) ImGui::PushFont(small);
    dialog_label(color, text);
    if (small) ImGui::PopFont();
}

bool dialog_drag_float(const char* id, float& value, float speed, float min, float max, const char* format) {
    // A typed value counts once it is committed; "1e39" (infinity) is dropped.
    return drag_number(id, value, speed, min, max, format, ImGuiSliderFlags_AlwaysClamp);
}

bool dialog_drag_uint(const char* id, std::uint32_t& value, float speed, std::uint32_t min, std::uint32_t max,
                      const char* format) {
    return drag_count(id, value, speed, min, max, format, ImGuiSliderFlags_AlwaysClamp);
}

void align_to_right_for(const char* label) {
    const ImGuiStyle& style = ImGui::GetStyle();
    float width = ImGui::CalcTextSize(label).x + style.FramePadding.x * 2.0f;
    ImFont* bold = window_context().fonts.bold;
    // dialog_button draws in bold, so the bold width counts when that font exists. A 40 px label
    // with 4 px padding is 48 px wide and starts at 352 when the right edge is 400.
    if (bold) width = bold->CalcTextSizeA(bold->FontSize, FLT_MAX, 0.0f, label).x + style.FramePadding.x * 2.0f;
    float right = ImGui::GetWindowContentRegionMax().x;
    ImGui::SameLine(std::max(right - width, ImGui::GetCursorPosX() + style.ItemSpacing.x));
}

}  // namespace tavorline
