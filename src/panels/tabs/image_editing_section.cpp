// The Image Editing section of the quick-action body: bitmap tools, colour
// adjustments and filter and transform passes.

#include <imgui.h>

#include <string>

#include "app/edit/object_ops.h"
#include "app/editor_app.h"
#include "app/object/live_filters.h"
#include "app/panels/quick_actions.h"
#include "panels/tabs/quick_action_sections.h"
#include "ui/icons.h"
#include "ui/painter_colors.h"

namespace tavorline {

namespace {

// Lays small buttons out left to right, starting a new line where the next
// one would pass the right edge of the region. Returns the index clicked.
template <class Labels>
std::optional<std::size_t> wrapping_small_buttons(const Labels& labels) {
    // Spacing is pushed before anything is measured, so the SameLine calls below leave the same
    // horizontal gap that the fit test adds.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kWrapRowSpacingX, kWrapRowSpacingY));
    const ImGuiStyle& style = ImGui::GetStyle();
    // Measured once, while the cursor is still at the start of the first line; later the cursor
    // moves with each button.
    const float right_edge = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    std::optional<std::size_t> clicked;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const std::string label(labels[i]);
        // The first button has no predecessor to sit beside, so it needs no fit test.
        if (i > 0) {
            const float width = ImGui::CalcTextSize(label.c_str()).x + 2.0f * style.FramePadding.x;
            // The last item is still the previous button here. If it ends at x 150, with a gap of
            // 4 and a width of 46, the next one reaches 200 and stays on the line when the edge is
            // 200; at a width of 47 it wraps. A button wider than the whole region gets a line of
            // its own.
            if (ImGui::GetItemRectMax().x + kWrapRowSpacingX + width <= right_edge) ImGui::SameLine();
        }
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::SmallButton(label.c_str())) clicked = i;
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
    return clicked;
}

void dim_heading(const Palette& palette, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.text_dim));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

}  // namespace

void image_editing_section(EditorApp& app, const Palette& palette) {
    // The tool row never wraps: a narrow panel clips it.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.0f, 2.0f));
    for (const ImageToolButton& button : image_tool_buttons()) {
        const std::string hover(button.hover);
        if (icon_button(button.icon, app.tool == button.tool, hover.c_str()).clicked) {
            choose_image_tool(app, button.tool);
        }
        // This also follows the last tool, which puts the Flatten Bitmap button on the same row.
        ImGui::SameLine();
    }
    if (ImGui::SmallButton("Flatten Bitmap")) flatten_selection(app);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Rasterize selection into editable RGBA Bitmap");
    ImGui::PopStyleVar();

    ImGui::Separator();
    dim_heading(palette, "ADJUST COLORS ▾");
    // The size has to match the number of entries in color_adjustment_buttons(): the loop writes
    // one label per entry, and every element of the array becomes a button.
    std::array<std::string_view, 6> adjustment_labels;
    const auto& adjustments = color_adjustment_buttons();
    for (std::size_t i = 0; i < adjustments.size(); ++i) adjustment_labels[i] = adjustments[i].label;
    // Both groups number their buttons from 0, so each needs an id scope of its own to keep equal
    // labels at equal positions apart.
    ImGui::PushID("adjust_colors");
    // Labels were copied in table order, so the clicked index also picks the matching adjustment.
    if (auto clicked = wrapping_small_buttons(adjustment_labels)) adjust_color(app, adjustments[*clicked].adjustment);
    ImGui::PopID();

    dim_heading(palette, "FILTERS & TRANSFORM ▾");
    std::array<std::string_view, 5> pass_labels;
    const auto& passes = image_pass_buttons();
    // The same size rule holds here: one label per entry of image_pass_buttons().
    for (std::size_t i = 0; i < passes.size(); ++i) pass_labels[i] = passes[i].label;
    ImGui::PushID("filters_transform");
    if (auto clicked = wrapping_small_buttons(pass_labels)) run_image_pass(app, passes[*clicked].pass);
    ImGui::PopID();
}

}  // namespace tavorline
