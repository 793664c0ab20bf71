#include "panels/tabs/color_wells.h"

#include <imgui.h>

#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/properties.h"
#include "ui/painter_colors.h"

namespace tavorline {

namespace {

// A well: the colour over a checker so that translucency shows, framed.
void paint_well(ImDrawList* painter, ImVec2 min, ImVec2 max, Rgba color, const Palette& palette, bool hovered) {
    painter->AddRectFilled(min, max, IM_COL32(255, 255, 255, 255));
    ImVec2 mid((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    painter->AddRectFilled(min, mid, IM_COL32(204, 204, 204, 255));
    painter->AddRectFilled(mid, max, IM_COL32(204, 204, 204, 255));
    painter->AddRectFilled(min, max, to_im_color(color));
    painter->AddRect(min, max, to_im_color(hovered ? palette.accent : palette.stroke));
}

}  // namespace

void fill_stroke_wells(EditorApp& app, float size, const Palette& palette) {
    const float side = size > 1.0f ? size : 1.0f;
    const float well = side * 0.7f;
    ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::PushID("fill_stroke_wells");

    // The stroke well sits behind, lower right; the fill well in front, upper left.
    ImGui::SetCursorScreenPos(ImVec2(origin.x + side - well, origin.y + side - well));
    bool stroke_clicked = ImGui::InvisibleButton("stroke_well", ImVec2(well, well));
    bool stroke_hovered = ImGui::IsItemHovered();
    ImVec2 stroke_min = ImGui::GetItemRectMin();
    ImVec2 stroke_max = ImGui::GetItemRectMax();
    ImGui::SetItemAllowOverlap();

    ImGui::SetCursorScreenPos(origin);
    bool fill_clicked = ImGui::InvisibleButton("fill_well", ImVec2(well, well));
    bool fill_hovered = ImGui::IsItemHovered();
    ImVec2 fill_min = ImGui::GetItemRectMin();
    ImVec2 fill_max = ImGui::GetItemRectMax();
    if (fill_hovered) stroke_hovered = false;

    ImDrawList* painter = ImGui::GetWindowDrawList();
    paint_well(painter, stroke_min, stroke_max, app.stroke_color, palette, stroke_hovered);
    paint_well(painter, fill_min, fill_max, app.fill_color, palette, fill_hovered);

    if (fill_hovered) ImGui::SetTooltip("Fill Color — click to edit");
    else if (stroke_hovered) ImGui::SetTooltip("Stroke Color — click to edit");

    // The pair takes its size × size area in the layout.
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(ImVec2(side, side));
    ImGui::PopID();

    if (fill_clicked) {
        Rgba color = app.fill_color;
        edit_page_layers(app, "Fill Color", [&] { set_fill_color(app, color); });
    } else if (stroke_clicked && !fill_hovered) {
        Rgba color = app.stroke_color;
        edit_page_layers(app, "Stroke Color", [&] { set_stroke_color(app, color); });
    }
}

}  // namespace tavorline
