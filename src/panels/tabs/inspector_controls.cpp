/*
 * Gives the inspector one set of controls, mostly thin forwards to the shared number fields,
 * colour editor and swatch button. The labels and the separator change ImGui's style stack and
 * restore it before returning, so callers can mix them freely in a row.
 */
#include "panels/tabs/inspector_controls.h"

#include <imgui_internal.h>

#include "app/editor_app.h"
#include "app/inspector/edit_gestures.h"
#include "colors/swatch_button.h"
#include "ui/color_edit.h"
#include "ui/number_fields.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

bool checked_drag_float(const char* id, float& value, float speed, float lo, float hi, const char* format) {
    return drag_number(id, value, speed, lo, hi, format);
}

bool checked_slider_float(const char* id, float& value, float lo, float hi, const char* format) {
    return slider_number(id, value, lo, hi, format);
}

std::uint32_t held_control() { return ImGui::GetActiveID(); }

std::uint64_t frame_number() { return static_cast<std::uint64_t>(ImGui::GetFrameCount()); }

void colored_label(std::string_view text, Rgba color) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_color(color));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
}

void strong_label(std::string_view text, Rgba color) {
    // The bold font may be null; the text is then drawn in the current font. Push and pop test the
    // same pointer, so the font stack stays balanced.
    ImFont* bold = window_context().fonts.bold;
    if (bold) ImGui::PushFont(bold);
    colored_label(text, color);
    if (bold) ImGui::PopFont();
}

bool rgb_color_button(const char* id, std::array<float, 3>& rgb, const char* tooltip) {
    return rgb_edit_button(id, rgb, tooltip);
}

bool inspector_swatch(EditorApp& app, const char* id, const Palette& palette, Rgba& color, bool* present) {
    return swatch_button(app.window_requests, id, palette, color, present);
}

// The first SameLine returns to the current row, so the line takes that row's height; the second
// keeps the next block on it. SeparatorEx comes from imgui_internal.h and lets the direction be
// stated outright.
void block_separator(const Palette& palette) {
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Separator, to_im_color(palette.stroke));
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::PopStyleColor();
    ImGui::SameLine();
}

}  // namespace tavorline
