/*
 * Draws the body of the layers panel from top to bottom: blend mode and opacity of the active
 * layer, the list of layers and objects, then the buttons. The list asks the application for just
 * the rows in view and draws each as a layer row or an object row. Rows do not change the document
 * themselves; they record a click in a ListClick, which is applied once the list is finished. The
 * other two parts likewise draw their controls first and call the editing functions afterwards.
 */
#include "panels/tabs/layers_panel.h"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>
#include <cstdint>
#include <vector>

#include "app/edit/clipboard.h"
#include "app/editor_app.h"
#include "app/object/insert_shapes.h"
#include "app/object/pages.h"
#include "app/panels/layers_panel.h"
#include "panels/tabs/document_panel_widgets.h"
#include "ui/accent_selection.h"
#include "ui/painter_colors.h"
#include "ui/number_fields.h"
#include "colors/color_controls.h"

namespace tavorline {

namespace {

// The largest height of the list, passed as the limit to fitted_list_height; the panel's free room
// can make it smaller.
constexpr float kListHeight = 128.0f;
constexpr float kRowHeight = 16.0f;
constexpr float kBlendComboWidth = 96.0f;

// What was clicked in the list, applied once the list is drawn.
enum class ClickTarget : std::uint8_t { None, LayerVisibility, LayerLock, LayerLabel, ObjectVisibility, ObjectLabel };
// Starts as None for each frame. `object` matters only for the object targets, and `toggle` only
// for ObjectLabel; the short initialisers in the row functions leave them at their defaults.
struct ListClick {
    ClickTarget target = ClickTarget::None;
    std::size_t layer = 0;
    std::size_t object = 0;
    bool toggle = false;
};

// `layer` and `object` are passed on as the row data supplied them, not as positions in the flat
// list.
void apply_click(EditorApp& app, const ListClick& click) {
    switch (click.target) {
        case ClickTarget::None: break;
        case ClickTarget::LayerVisibility: toggle_layer_visibility(app, click.layer); break;
        case ClickTarget::LayerLock: toggle_layer_lock(app, click.layer); break;
        case ClickTarget::LayerLabel: click_layer_row(app, click.layer); break;
        case ClickTarget::ObjectVisibility: toggle_object_visibility(app, click.layer, click.object); break;
        case ClickTarget::ObjectLabel: click_object_row(app, click.layer, click.object, click.toggle); break;
    }
}

void blend_opacity_row(EditorApp& app, const Palette& palette) {
    const BlendMode current = active_layer_blend_mode(app);
    // The choice is kept until the combo is closed off, so `current` marks the same entry
    // throughout the loop.
    std::optional<BlendMode> chosen;
    ImGui::SetNextItemWidth(kBlendComboWidth);
    const std::string face(blend_mode_name(current));
    if (ImGui::BeginCombo("##layer_blend_mode", face.c_str())) {
        for (std::size_t i = 0; i < BLEND_MODES.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            const std::string name(blend_mode_name(BLEND_MODES[i]));
            if (accent_selectable(name.c_str(), BLEND_MODES[i] == current, palette)) chosen = BLEND_MODES[i];
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    coloured_text("Opacity:", to_im_color(palette.text_dim));
    ImGui::SameLine();
    // A local copy read afresh each frame: the drag edits this value, and the document changes
    // only through the setter below.
    float percent = active_layer_opacity_percent(app);
    // Takes the rest of the line but at least 40 px, so the field stays usable in a narrow panel.
    ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x, 40.0f));
    const bool changed =
        drag_number("##layer_opacity", percent, 1.0f, 0.0f, 100.0f, "%.0f%%", ImGuiSliderFlags_AlwaysClamp);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Layer Opacity");
    if (chosen) set_active_layer_blend_mode(app, *chosen);
    if (changed) set_active_layer_opacity_percent(app, percent, held_gesture());
}

void layer_row(const LayerListRow& row, const Palette& palette, ListClick& click) {
    const ImU32 text = to_im_color(palette.text);
    const ImU32 dim = to_im_color(palette.text_dim);
    const ImU32 well = to_im_color(palette.well);
    if (panel_icon_button("##layer_eye", row.visible ? 55 : 56, row.visible ? text : dim, well,
                          "Toggle Layer Visibility")) {
        click = {ClickTarget::LayerVisibility, row.layer};
    }
    ImGui::SameLine();
    if (panel_icon_button("##layer_lock", row.locked ? 57 : 58, row.locked ? text : dim, well, "Toggle Layer Lock")) {
        click = {ClickTarget::LayerLock, row.layer};
    }
    ImGui::SameLine();
    // The layer's kind icon is not clickable: the Dummy only reserves 14 by 14 px, and the icon is
    // painted into its rectangle.
    ImGui::Dummy(ImVec2(14.0f, 14.0f));
    draw_icon(ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), row.web ? 40 : 60,
              to_im_color(palette.accent));
    ImGui::SameLine();
    // Lives until the function returns, so it spans the label but not the icons drawn before it.
    const AccentSelection scope(row.highlighted, palette);
    if (document_text_selectable("##layer_label", row.label, row.highlighted, kRowHeight,
                                 selection_text_color(row.highlighted, palette, text))) {
        click = {ClickTarget::LayerLabel, row.layer};
    }
}

void object_row(const LayerListRow& row, const Palette& palette, ListClick& click) {
    const ImU32 text = to_im_color(palette.text);
    // An empty item that indents objects under their layer; the spacing between items adds to its
    // 16 px.
    ImGui::Dummy(ImVec2(16.0f, kRowHeight));
    ImGui::SameLine();
    if (panel_icon_button("##object_eye", row.visible ? 55 : 56, row.visible ? text : to_im_color(palette.text_dim),
                          to_im_color(palette.well), "Toggle Object Visibility")) {
        click = {ClickTarget::ObjectVisibility, row.layer, row.object};
    }
    ImGui::SameLine();
    ImGui::Dummy(ImVec2(10.0f, kRowHeight));
    // Centres the 10 px colour chip in the 16 px row, which puts it 3 px below the top.
    const ImVec2 min(ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y + (kRowHeight - 10.0f) * 0.5f);
    const ImVec2 max(min.x + 10.0f, min.y + 10.0f);
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->AddRectFilled(min, max, to_im_color(row.chip));
    painter->AddRect(min, max, to_im_color(palette.stroke), 0.0f, 0, 0.8f);
    ImGui::SameLine();
    const AccentSelection scope(row.highlighted, palette);
    if (document_text_selectable("##object_label", row.label, row.highlighted, kRowHeight,
                                 selection_text_color(row.highlighted, palette, text))) {
        const ImGuiIO& io = ImGui::GetIO();
        // Holding Shift or Ctrl at the click sets `toggle`; both keys have the same effect.
        click = {ClickTarget::ObjectLabel, row.layer, row.object, io.KeyShift || io.KeyCtrl};
    }
}

// The row height is fixed so that the list can be clipped: 16 px plus the 1 px vertical spacing
// pushed here gives a step of 17. A change to either number must also reach row_step, or the
// clipper's positions drift from the drawn rows.
void layer_list(EditorApp& app, const Palette& palette, ListClick& click) {
    const std::size_t count = layer_list_row_count(app);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(3.0f, 1.0f));
    const float row_step = kRowHeight + 1.0f;
    // The cap of 1000 rows does not alter the result, since eight rows already need 136 px and
    // exceed the 128 px limit. Four rows ask for 68 px.
    const float rows = static_cast<float>(std::min<std::size_t>(count, 1000)) * row_step;
    // Three rows, or 51 px, are kept even when the panel has less room than that.
    const float height = fitted_list_height(kListHeight, button_row_height(), 3.0f * row_step, rows);
    if (ImGui::BeginChild("##layer_list", ImVec2(0.0f, height), false)) {
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(count), row_step);
        while (clipper.Step()) {
            const auto first = static_cast<std::size_t>(clipper.DisplayStart);
            const auto last = static_cast<std::size_t>(clipper.DisplayEnd);
            // Fetched for each range the clipper asks for, so the cost follows the visible rows
            // and not the document's size. The loop runs over what was returned, not over the
            // requested range.
            const std::vector<LayerListRow> rows = layer_list_rows(app, first, last);
            for (std::size_t k = 0; k < rows.size(); ++k) {
                // Ids from the flat row index: names repeat.
                ImGui::PushID(static_cast<int>(first + k));
                if (rows[k].is_layer) layer_row(rows[k], palette, click);
                else object_row(rows[k], palette, click);
                ImGui::PopID();
            }
        }
    }
    // Needed whatever BeginChild returned, and before the pop so the spacing covers the whole
    // list.
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

void layer_buttons(EditorApp& app, const Palette& palette) {
    const bool slice_clicked = ImGui::Button("+ Web Slice");
    ImGui::SameLine();
    const bool layer_clicked = ImGui::Button("+ Layer");
    ImGui::SameLine();
    const ImU32 text = to_im_color(palette.text);
    const ImU32 well = to_im_color(palette.well);
    const bool delete_clicked =
        panel_icon_button("##delete_layer_item", 59, text, well, "Delete Selected Object or Layer");
    ImGui::SameLine();
    const bool duplicate_clicked = panel_icon_button("##duplicate_selection", 8, text, well, "Duplicate Selection");
    // Handled after the whole row is drawn, so an edit cannot change the state while its buttons
    // are still being submitted.
    if (slice_clicked) add_web_slice(app, false);
    if (layer_clicked) add_layer(app);
    if (delete_clicked) delete_selection_or_layer(app);
    if (duplicate_clicked) duplicate_selection(app);
}

}  // namespace

void layers_panel_body(EditorApp& app) {
    const Palette palette = app.palette;
    blend_opacity_row(app, palette);
    ListClick click;
    layer_list(app, palette, click);
    // Must come after layer_list has returned: toggling or selecting earlier could change the rows
    // while the clipper is still walking them.
    apply_click(app, click);
    ImGui::Separator();
    layer_buttons(app, palette);
}

}  // namespace tavorline
