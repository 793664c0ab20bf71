#include "layout/chrome/status_bar.h"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>

#include "app/editor_app.h"
#include "app/layout/chrome/status_bar.h"
#include "base/numeric.h"
#include "ui/painter_colors.h"
#include "ui/ui_text.h"

namespace tavorline {

namespace {

long long rounded(float value) { return saturate_cast<long long>(std::round(value)); }

void label(const std::string& text, Rgba color) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(color));
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopStyleColor();
}

void separator() {
    ImGui::SameLine();
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine();
}

}  // namespace

std::string pointer_position_text(Vec2f position) {
    return fmt::format("X: {}, Y: {}", rounded(position.x), rounded(position.y));
}

void status_strip(EditorApp& app) {
    const Palette& palette = app.palette;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6.0f, ImGui::GetStyle().ItemSpacing.y));
    // Messages can name files and objects: drawn as they are, never as a format.
    // Emoji in a message are drawn as their icons; control characters and the
    // bytes of a file name that are not UTF-8 as escapes.
    const std::string status = ui_text(status_line_text(app));
    ImGui::TextUnformatted(status.data(), status.data() + status.size());
    separator();
    label(fmt::format("Tool: {}", tool_name(app.tool)), palette.text_dim);
    if (!app.selection.empty()) {
        separator();
        label(fmt::format("Selected: {}", app.selection.size()), palette.selection);
    }
    if (app.pointer_doc_pos) {
        separator();
        label(pointer_position_text(*app.pointer_doc_pos), palette.text_dim);
    }
    ImGui::PopStyleVar();
}

}  // namespace tavorline
