/*
 * Draws two overlapping colour wells and applies the one that is clicked. Hit testing and painting
 * run in opposite orders: the stroke well is submitted first to win the pointer, but painted last
 * to lie on top. The rectangles are therefore kept from the first pass for the second, and the
 * click is acted on at the end.
 */
#include "panels/tabs/color_wells.h"

#include <imgui.h>

#include <algorithm>

#include "app/colors/color_picks.h"
#include "app/editor_app.h"
#include "ui/painter_colors.h"

namespace tavorline {

namespace {

void paint_well(ImDrawList* painter, ImVec2 min, ImVec2 max, Rgba color, const Palette& palette) {
    painter->AddRect(min, max, to_im_color(palette.stroke), 1.0f);
    // The colour is inset by 2.5 px on each side, so a 16 px well shows an 11 px square inside its
    // outline.
    painter->AddRectFilled(ImVec2(min.x + 2.5f, min.y + 2.5f), ImVec2(max.x - 2.5f, max.y - 2.5f), to_im_color(color));
}

}  // namespace

void fill_stroke_wells(EditorApp& app, float size, const Palette& palette) {
    const float side = std::max(size, 1.0f);
    const float offset = side * 10.0f / 16.0f;
    ImGui::PushID("fill_stroke_wells");
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(3.0f, 1.0f));
    const ImVec2 origin = ImGui::GetCursorScreenPos();

    // The stroke well lies over the fill well's corner, so it takes the
    // pointer first where they overlap.
    ImGui::SetCursorScreenPos(ImVec2(origin.x + offset, origin.y + offset));
    const bool stroke_clicked = ImGui::InvisibleButton("stroke_well", ImVec2(side, side));
    const bool stroke_hovered = ImGui::IsItemHovered();
    const ImVec2 stroke_min = ImGui::GetItemRectMin();
    const ImVec2 stroke_max = ImGui::GetItemRectMax();

    ImGui::SetCursorScreenPos(origin);
    // The stroke well's hover rules out the fill well, so in the shared corner only one of them
    // shows a tooltip or takes the click.
    const bool fill_clicked = ImGui::InvisibleButton("fill_well", ImVec2(side, side)) && !stroke_hovered;
    const bool fill_hovered = ImGui::IsItemHovered() && !stroke_hovered;
    const ImVec2 fill_min = ImGui::GetItemRectMin();
    const ImVec2 fill_max = ImGui::GetItemRectMax();

    if (stroke_hovered) ImGui::SetTooltip("Stroke Color — click to edit");
    else if (fill_hovered) ImGui::SetTooltip("Fill Color — click to edit");

    ImDrawList* painter = ImGui::GetWindowDrawList();
    paint_well(painter, fill_min, fill_max, app.fill_color, palette);
    paint_well(painter, stroke_min, stroke_max, app.stroke_color, palette);

    // The pair takes the row up to the stroke well's far corner.
    ImGui::SetCursorScreenPos(origin);
    // Reserves the space of both wells from the origin: 16 px wells with an offset of 10 take 26 ×
    // 26. Later items are laid out after this rectangle.
    ImGui::Dummy(ImVec2(offset + side, offset + side));
    ImGui::PopStyleVar();
    ImGui::PopID();

    if (fill_clicked) apply_fill_well(app);
    else if (stroke_clicked) apply_stroke_well(app);
}

}  // namespace tavorline
