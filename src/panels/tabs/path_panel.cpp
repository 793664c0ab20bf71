/*
 * Draws the path panel as captioned rows of icon buttons, with a small anchor drawing after the
 * last row. All rows come from one button table: button_row() walks the whole table and draws the
 * entries whose row matches. Whether paths can be edited is asked once per frame and applies to
 * every button alike.
 */
#include <imgui.h>

#include "app/editor_app.h"
#include "app/inspector/path_actions.h"
#include "panels/panel_bodies.h"
#include "panels/tabs/inspector_controls.h"
#include "ui/glyph_buttons.h"
#include "ui/painter_colors.h"

namespace tavorline {

namespace {

const ImVec2 kPanelSpacing{3.0f, 2.0f};

// One row of buttons, left to right without wrapping.
void button_row(EditorApp& app, const Palette& palette, bool enabled, PathPanelRow row) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, kPanelSpacing);
    bool first = true;
    const auto& buttons = path_panel_buttons();
    // `glyph` is the index in the whole table and serves as icon number and click argument too, so
    // entries of other rows are skipped and not renumbered. If entry 1 belongs elsewhere, the row
    // shows 0 and 2.
    for (std::size_t glyph = 0; glyph < buttons.size(); ++glyph) {
        if (buttons[glyph].row != row) continue;
        if (!first) ImGui::SameLine();
        first = false;
        // The hover texts are literals, so their views end in a terminator.
        IconButtonResponse response =
            path_op_icon_button(palette, static_cast<std::uint8_t>(glyph), enabled, buttons[glyph].hover_text.data());
        if (response.clicked && enabled) click_path_panel_button(app, glyph);
    }
    ImGui::PopStyleVar();
}

void anchor_pictogram(const Palette& palette) {
    ImGui::SameLine();
    // Takes 42 by 20 of layout space. Measured from its corner, the line runs from x 4 to 38 at y
    // 5, the box from 8 to 34, and the three squares sit at x 4, 21 and 38 on the line.
    ImGui::Dummy(ImVec2(42.0f, 20.0f));
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImU32 dim = to_im_color(palette.text_dim);
    ImU32 text = to_im_color(palette.text);
    painter->AddLine(ImVec2(min.x + 4.0f, min.y + 5.0f), ImVec2(max.x - 4.0f, min.y + 5.0f), dim);
    painter->AddRect(ImVec2(min.x + 8.0f, min.y + 5.0f), ImVec2(max.x - 8.0f, max.y - 5.0f), dim);
    for (float x : {min.x + 4.0f, (min.x + max.x) * 0.5f, max.x - 4.0f}) {
        painter->AddRectFilled(ImVec2(x - 1.5f, min.y + 3.5f), ImVec2(x + 1.5f, min.y + 6.5f), text);
    }
}

}  // namespace

void path_panel(EditorApp& app) {
    const bool enabled = path_panel_enabled(app);
    const Palette palette = app.palette;
    // Sets the gaps between captions and rows; button_row() pushes the same spacing for its own
    // buttons.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, kPanelSpacing);
    colored_label("Combine Paths:", palette.text_dim);
    button_row(app, palette, enabled, PathPanelRow::Combine);
    colored_label("Alter Paths:", palette.text_dim);
    button_row(app, palette, enabled, PathPanelRow::PathEdge);
    button_row(app, palette, enabled, PathPanelRow::Alter);
    colored_label("Edit Points:", palette.text_dim);
    button_row(app, palette, enabled, PathPanelRow::EditPoints);
    button_row(app, palette, enabled, PathPanelRow::PointOperations);
    colored_label("Select Points:", palette.text_dim);
    button_row(app, palette, enabled, PathPanelRow::SelectPoints);
    anchor_pictogram(palette);
    ImGui::PopStyleVar();
}

}  // namespace tavorline
