// The Swatches panel: the state's swatch list, 21 to a row. A primary click
// picks a fill, a secondary click a stroke.

#include <imgui.h>

#include <string>

#include "app/colors/color_picks.h"
#include "app/colors/swatch_popover.h"
#include "app/editor_app.h"
#include "panels/panel_bodies.h"
#include "ui/painter_colors.h"

namespace tavorline {

void swatch_grid(EditorApp& app) {
    // A copy, so a pick in this frame cannot change what is being drawn.
    const std::vector<Rgba> swatches = app.swatches;
    const std::size_t n = swatches.size();
    const std::size_t rows = (n + kSwatchGridColumns - 1) / kSwatchGridColumns;
    // Cells keep their size: a body narrower than the grid scrolls sideways.
    constexpr float cell = kSwatchGridCell;
    const float width = static_cast<float>(kSwatchGridColumns) * cell;
    const float height = static_cast<float>(rows) * cell;
    const ImVec2 corner = ImGui::GetCursorScreenPos();
    ImGui::PushID("swatch_grid");
    if (n == 0) {
        ImGui::Dummy(ImVec2(width, 0.0f));
        ImGui::PopID();
        return;
    }
    ImGui::InvisibleButton("swatches", ImVec2(width, height),
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();

    ImDrawList* painter = ImGui::GetWindowDrawList();
    const ImU32 outline = to_im_color(app.palette.stroke);
    for (std::size_t k = 0; k < n; ++k) {
        const ImVec2 a(corner.x + static_cast<float>(k % kSwatchGridColumns) * cell,
                       corner.y + static_cast<float>(k / kSwatchGridColumns) * cell);
        const ImVec2 b(a.x + cell, a.y + cell);
        painter->AddRectFilled(a, b, to_im_color(swatches[k]));
        painter->AddRect(a, b, outline, 0.0f, 0, 0.5f);
    }

    if (!hovered || !ImGui::IsMousePosValid()) return;
    const ImVec2 at = ImGui::GetIO().MousePos;
    std::optional<std::size_t> index =
        grid_cell_index(at.x - corner.x, at.y - corner.y, cell, kSwatchGridColumns, n);
    if (!index) return;
    const Rgba swatch = swatches[*index];
    const std::string tooltip = swatch_grid_tooltip(swatch);
    ImGui::SetTooltip("%s", tooltip.c_str());
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) pick_fill_color(app, swatch);
    else if (ImGui::IsMouseClicked(ImGuiMouseButton_Right)) pick_stroke_color(app, swatch);
}

}  // namespace tavorline
