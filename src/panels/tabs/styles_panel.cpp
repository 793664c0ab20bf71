// The Styles panel: the library picker, the preset tiles and the buttons.

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/editor_app.h"
#include "app/panels/layers_panel.h"
#include "app/panels/style_library.h"
#include "app/panels/styles_panel.h"
#include "panels/panel_bodies.h"
#include "panels/tabs/document_panel_widgets.h"
#include "ui/icons.h"
#include "ui/painter_colors.h"
#include "ui/ui_text.h"
#include "ui/accent_selection.h"

namespace tavorline {

namespace {

constexpr float kTileSide = 34.0f;
// Serves both as the spacing pushed around the tiles and in the row arithmetic; the two must agree
// or the tiles no longer fit the computed rows.
constexpr float kTileSpacing = 4.0f;
constexpr float kFrameMargin = 4.0f;
constexpr float kPickerMinWidth = 140.0f;

void library_picker(EditorApp& app, const Palette& palette) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.0f, 0.0f));
    ImGui::Dummy(ImVec2(16.0f, 16.0f));
    draw_icon(ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), 8,
              to_im_color(palette.text_dim));
    ImGui::SameLine();
    // Limits an index past the end to the last library, so the name lookup below stays in range.
    const std::size_t shown = std::min<std::size_t>(app.style_library, STYLE_LIBRARIES.size() - 1);
    std::optional<std::size_t> chosen;
    // Leaves 8 px free on the right, but never goes below the minimum width in a narrow panel.
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x - 8.0f, kPickerMinWidth));
    const std::string face(STYLE_LIBRARIES[shown]);
    if (ImGui::BeginCombo("##style_library_choices", face.c_str())) {
        for (std::size_t i = 0; i < STYLE_LIBRARIES.size(); ++i) {
            // The index keeps entries apart even if two libraries share a name.
            ImGui::PushID(static_cast<int>(i));
            const std::string name(STYLE_LIBRARIES[i]);
            if (accent_selectable(name.c_str(), i == shown, palette)) chosen = i;
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ImGui::PopStyleVar();
    // The choice is applied only after the combo and the style push are closed, so the list isn't
    // changed while it is being drawn.
    if (chosen) choose_style_library(app, *chosen);
}

// Hints at an effect with a line or two, or a frame, along the tile's inner edge. Inner shadow and
// glow use the effect's own color, drop shadow and bevel fixed translucent ones. An effect of
// another type draws nothing, and sizes or offsets set in the effect play no part.
void effect_hint(ImDrawList* painter, const LiveEffect& effect, float x0, float y0, float x1, float y1) {
    if (std::holds_alternative<DropShadow>(effect)) {
        painter->AddLine(ImVec2(x0 + 2.0f, y1 - 0.5f), ImVec2(x1, y1 - 0.5f), IM_COL32(0, 0, 0, 120), 2.0f);
    } else if (const auto* inner = std::get_if<InnerShadow>(&effect)) {
        painter->AddLine(ImVec2(x0 + 1.0f, y0 + 1.5f), ImVec2(x1 - 1.0f, y0 + 1.5f), to_im_color(inner->color), 1.5f);
    } else if (const auto* glow = std::get_if<Glow>(&effect)) {
        painter->AddRect(ImVec2(x0 + 1.5f, y0 + 1.5f), ImVec2(x1 - 1.5f, y1 - 1.5f), to_im_color(glow->color), 1.0f, 0,
                         1.5f);
    } else if (std::holds_alternative<Bevel>(effect)) {
        // A light line at the top and a dark one at the bottom suggest a raised surface.
        painter->AddLine(ImVec2(x0 + 1.0f, y0 + 1.5f), ImVec2(x1 - 1.0f, y0 + 1.5f), IM_COL32(255, 255, 255, 150),
                         1.5f);
        painter->AddLine(ImVec2(x0 + 1.0f, y1 - 1.5f), ImVec2(x1 - 1.0f, y1 - 1.5f), IM_COL32(0, 0, 0, 150), 1.5f);
    }
}

// One tile; true when clicked.
bool style_tile(const StylePreset& preset, bool highlighted, const Palette& palette) {
    // Every tile uses this same label, so the caller must push an ID of its own around each call.
    const bool clicked = ImGui::InvisibleButton("##style_tile", ImVec2(kTileSide, kTileSide));
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) {
        ImGui::BeginTooltip();
        ImGui::TextUnformatted(ui_text(panel_name(preset.name)).c_str());
        ImGui::EndTooltip();
    }
    // A tile out of view skips the painting but still reports its click.
    if (!ImGui::IsItemVisible()) return clicked;
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    // The white base shows through wherever a band's color is translucent.
    painter->AddRectFilled(min, max, IM_COL32(255, 255, 255, 255));
    // Leaves a 2 px white rim, so the 34 px tile has a 30 px picture.
    const float x0 = min.x + 2.0f, y0 = min.y + 2.0f, x1 = max.x - 2.0f, y1 = max.y - 2.0f;
    const float band = (y1 - y0) / static_cast<float>(kStyleTileBands);
    for (int j = 0; j < kStyleTileBands; ++j) {
        const float top = y0 + static_cast<float>(j) * band;
        // Bands overlap by 0.6 px so that no seam shows where an edge falls between pixels. The
        // last one runs that far into the rim.
        painter->AddRectFilled(ImVec2(x0, top), ImVec2(x1, top + band + 0.6f), to_im_color(style_tile_band(preset, j)));
    }
    // Drawn after the bands and before the stroke, in list order, so a later hint covers an
    // earlier one.
    for (const LiveEffect& effect : preset.effects) effect_hint(painter, effect, x0, y0, x1, y1);
    if (preset.stroke) {
        const float width = style_tile_stroke_width(preset);
        // AddRect centers its line on the path. Moving the path in by half the width keeps the
        // stroke inside the picture: a width of 3 is inset by 1.5.
        const float inset = width * 0.5f;
        painter->AddRect(ImVec2(x0 + inset, y0 + inset), ImVec2(x1 - inset, y1 - inset), to_im_color(*preset.stroke),
                         0.0f, 0, width);
    }
    // The selection frame wins over the hover frame.
    if (highlighted) {
        painter->AddRect(min, max, to_im_color(palette.selection), 0.0f, 0, 1.5f);
    } else {
        painter->AddRect(min, max, to_im_color(hovered ? palette.accent : palette.stroke), 0.0f, 0, 1.0f);
    }
    return clicked;
}

void style_tiles(EditorApp& app, const std::vector<StylePreset>& presets, const Palette& palette) {
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    // At least one tile wide, however narrow the panel.
    const float inner = std::max(width - 2.0f * kFrameMargin, kTileSide);
    // A row of n tiles has only n - 1 gaps, so one gap is added before dividing. A panel 200 px
    // wide has 192 inside; (192 + 4) / 38 gives 5 tiles, which take up 186.
    const auto per_row =
        std::max<std::size_t>(1, static_cast<std::size_t>((inner + kTileSpacing) / (kTileSide + kTileSpacing)));
    // Rounds up, so a partly filled row counts: 11 presets at 5 per row make 3 rows.
    const std::size_t rows = (presets.size() + per_row - 1) / per_row;
    // The last row has no gap below it: 3 rows need 3 * 38 - 4 = 110 px. An empty library keeps
    // the height of one tile.
    const float content = rows == 0 ? kTileSide
                                    : static_cast<float>(rows) * (kTileSide + kTileSpacing) - kTileSpacing;
    // The buttons under the tiles stay in view: the tiles scroll instead.
    // The emoji on the delete button can make its row taller than a frame.
    const float trash_row = ImGui::CalcTextSize(ui_text("🗑").c_str()).y + 2.0f * ImGui::GetStyle().FramePadding.y;
    // The frame's own spacing (it is pushed while the frame ends), the 2 px
    // gap, then the button row.
    const float below =
        kTileSpacing + 2.0f + button_row_height() + std::max(trash_row - ImGui::GetFrameHeight(), 0.0f);
    // As tall as the tiles need, within the room the body leaves; in a body
    // too short for even one row the tiles scroll rather than the body.
    const float height = fitted_list_height(content + 2.0f * kFrameMargin, below, 1.0f);

    // Remembered here and handled after the child has ended and the styles are popped, so the
    // click's effects come after the tile loop.
    std::optional<std::size_t> clicked;
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_im_color(palette.well));
    ImGui::PushStyleColor(ImGuiCol_Border, to_im_color(palette.stroke));
    // Border, rounding and padding are read when the child begins, so they have to be pushed
    // before it.
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kFrameMargin, kFrameMargin));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kTileSpacing, kTileSpacing));
    if (ImGui::BeginChild("##style_tiles", ImVec2(width, height), true)) {
        for (std::size_t i = 0; i < presets.size(); ++i) {
            if (i % per_row != 0) ImGui::SameLine();
            ImGui::PushID(static_cast<int>(i));
            if (style_tile(presets[i], app.selected_style == i, palette)) clicked = i;
            ImGui::PopID();
        }
    }
    // Called even if BeginChild returned false, as ImGui requires. The pops below must match the
    // four variables and two colors pushed above.
    ImGui::EndChild();
    ImGui::PopStyleVar(4);
    ImGui::PopStyleColor(2);
    if (clicked) click_style_tile(app, *clicked);
}

// Puts both buttons at the right edge, which is why their widths are worked out before either is
// drawn.
void style_buttons(EditorApp& app) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const std::string trash = ui_text("🗑");
    const char* capture_label = "+ New Style";
    // ImGui sizes a button as its text plus the frame padding on both sides.
    const float trash_width = ImGui::CalcTextSize(trash.c_str()).x + 2.0f * style.FramePadding.x;
    const float capture_width = ImGui::CalcTextSize(capture_label).x + 2.0f * style.FramePadding.x;
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
    // With the right edge at 300, widths of 30 and 90 and a spacing of 8, the first button starts
    // at 172. In a panel too narrow for both, it starts at the current cursor instead of moving
    // further left.
    ImGui::SetCursorPosX(std::max(right - trash_width - style.ItemSpacing.x - capture_width, ImGui::GetCursorPosX()));

    // Asked once, so the grayed look and the check before capturing rest on the same answer.
    const bool can_capture = can_capture_style(app);
    ImGui::BeginDisabled(!can_capture);
    const bool capture_clicked = ImGui::Button(capture_label);
    ImGui::EndDisabled();
    // Without this flag ImGui reports no hover on a disabled button, and the tooltip would be
    // missing just when the button is grayed out.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        ImGui::SetTooltip("Capture selected object's appearance as a Style Preset");
    }
    ImGui::SameLine();
    const bool can_delete = can_delete_style(app);
    ImGui::BeginDisabled(!can_delete);
    // The part after "##" belongs to the ID and is not displayed.
    const bool delete_clicked = ImGui::Button((trash + "##delete_style").c_str());
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        ImGui::SetTooltip("Delete selected custom style from Current Document");
    }
    // Both actions wait until the two buttons are drawn, so a capture can't change the state the
    // delete button is based on within the same frame.
    if (capture_clicked && can_capture) capture_style_from_selection(app);
    if (delete_clicked && can_delete) delete_selected_style(app);
}

}  // namespace

// Runs from top to bottom: picker, tiles, buttons. The tiles leave room for the button row, so a
// change to the gap or the buttons here also affects the height worked out in `style_tiles`.
void styles_panel(EditorApp& app) {
    const Palette palette = app.palette;
    library_picker(app, palette);
    ImGui::Dummy(ImVec2(1.0f, 3.0f));
    // Fetched after the picker has run, so it uses the library index as the picker left it. The
    // tiles are drawn from this local list, which stays put while a click is handled.
    const std::vector<StylePreset> presets = style_library_presets(app, app.style_library);
    style_tiles(app, presets, palette);
    ImGui::Dummy(ImVec2(1.0f, 2.0f));
    style_buttons(app);
}

}  // namespace tavorline
