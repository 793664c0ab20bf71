/*
 * Draws the editors for the side count and the star's inner radius. tool_options takes both values
 * into a working copy, passes it by reference through the row functions to the drag fields, and
 * stores it once at the end, so the fields' own changed results are not needed on the way.
 */
#include "panels/tools/options.h"

#include <imgui.h>

#include <algorithm>

#include "app/editor_app.h"
#include "app/tools/palette.h"
#include "ui/painter_colors.h"
#include "ui/number_fields.h"

namespace tavorline {

namespace {

void dim_label(const EditorApp& app, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_color(app.palette.text_dim));
    // Puts the text on the baseline of the framed field beside it.
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

// AlwaysClamp covers typed values too; without it ImGui limits only dragging.
constexpr ImGuiSliderFlags kClamp = ImGuiSliderFlags_AlwaysClamp;

bool sides_field(int& sides, float width) {
    // ImGui reads a width of 0 as the default and a negative one as a distance from the right
    // edge, so a squeezed field is held at 1 px.
    ImGui::SetNextItemWidth(std::max(width, 1.0f));
    bool changed = drag_whole_number("##tool_sides", sides, 1.0f, kPaletteMinSides, kPaletteMaxSides, "%d", kClamp);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Polygon / Star point count");
    return changed;
}

bool inner_field(float& percent, float width, const char* tooltip) {
    ImGui::SetNextItemWidth(std::max(width, 1.0f));
    bool changed = drag_number("##tool_inner", percent, 1.0f, kPaletteMinInnerPercent, kPaletteMaxInnerPercent,
                                    "%.0f%%", kClamp);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tooltip);
    return changed;
}

}  // namespace

void tool_polygon_points_label(EditorApp& app, ToolOptionValues& values) {
    dim_label(app, app.tool == Tool::Star ? "Points" : "Sides");
    ImGui::SameLine();
    sides_field(values.sides, ImGui::GetContentRegionAvail().x);
}

void tool_star_inner_field(EditorApp& app, ToolOptionValues& values) {
    dim_label(app, "Inner");
    ImGui::SameLine();
    inner_field(values.percent, ImGui::GetContentRegionAvail().x, "Star inner radius as a percentage of the outer radius");
}

void tool_polygon_sides_field(EditorApp& app, ToolOptionValues& values) {
    const bool star = app.tool == Tool::Star;
    // Has to equal the horizontal item spacing tool_options pushes for this row, or the fields
    // miss the right edge.
    const float spacing = 2.0f;
    const float labels = ImGui::CalcTextSize("S").x + (star ? ImGui::CalcTextSize("★").x : 0.0f);
    const int gaps = star ? 3 : 1;
    // A star row has two labels, two fields and three gaps. With 100 px and labels of 7 and 9 px,
    // 100 - 16 - 6 = 78 remain, 39 for each field; without the star, 100 - 7 - 2 = 91 go to one.
    const float fields = ImGui::GetContentRegionAvail().x - labels - spacing * static_cast<float>(gaps);
    const float each = star ? fields / 2.0f : fields;
    dim_label(app, "S");
    ImGui::SameLine();
    sides_field(values.sides, each);
    if (star) {
        ImGui::SameLine();
        dim_label(app, "★");
        ImGui::SameLine();
        inner_field(values.percent, each, "Star inner radius percentage");
    }
}

void tool_options(EditorApp& app, bool compact) {
    if (!tool_options_shown(app.tool)) return;
    ToolOptionValues values = tool_option_values(app);
    if (compact) {
        ImGui::Dummy(ImVec2(1.0f, 1.0f));
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2.0f, 0.0f));
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2.0f, 1.0f));
        tool_polygon_sides_field(app, values);
        ImGui::PopStyleVar(2);
    } else {
        ImGui::Dummy(ImVec2(1.0f, 2.0f));
        tool_polygon_points_label(app, values);
        if (app.tool == Tool::Star) tool_star_inner_field(app, values);
        dim_label(app, "Drag to draw");
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Drag a shape on canvas; the amber diamond adjusts it.");
    }
    store_tool_options(app, values);
}

}  // namespace tavorline
