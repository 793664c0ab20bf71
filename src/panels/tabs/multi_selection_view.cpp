/*
 * Draws the inspector content for a selection of several objects: a bold count, the group,
 * duplicate and delete buttons, the align buttons and a line of shared fill, stroke, opacity and
 * shadow controls. Each row is measured first and then centred, because ImGui places items as they
 * are submitted and cannot centre them afterwards. The appearance controls load their shown values
 * from the snapshot into locals, let the widgets change those, and hand the result to an app
 * function only in a frame that reports a change.
 */
#include <imgui.h>

#include <algorithm>
#include <string>

#include "app/arrange/align.h"
#include "app/edit/clipboard.h"
#include "app/edit/object_ops.h"
#include "app/editor_app.h"
#include "app/inspector/multi_selection.h"
#include "app/inspector/properties_view.h"
#include "doc/colors.h"
#include "panels/tabs/inspector_controls.h"
#include "panels/tabs/properties_views.h"
#include "ui/window_context.h"
#include "colors/color_controls.h"

namespace tavorline {

namespace {

constexpr float kOpacitySliderWidth = 120.0f;

float button_width(const char* label) {
    return ImGui::CalcTextSize(label).x + ImGui::GetStyle().FramePadding.x * 2.0f;
}

// Moves the cursor so that a row `width` wide sits in the middle of the
// space left on the line.
void centre_next(float width) {
    float space = ImGui::GetContentRegionAvail().x;
    // With 300 free and a row of 200 the cursor moves right by 50. A row wider than the space
    // stays where it is, so it is never pushed off to the left.
    if (space > width) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (space - width) * 0.5f);
}

// Adds the item widths and one spacing between neighbours: widths 50, 60 and 40 with spacing 8
// give 150 + 16 = 166. The size test matters for an empty list, where the unsigned size() - 1
// would wrap round.
float row_width(std::initializer_list<float> items) {
    float spacing = ImGui::GetStyle().ItemSpacing.x;
    float width = 0.0f;
    for (float item : items) width += item;
    return width + spacing * static_cast<float>(items.size() > 0 ? items.size() - 1 : 0);
}

void centred_caption(const std::string& text, Rgba color, bool strong) {
    ImFont* font = strong ? window_context().fonts.bold : nullptr;
    // The font is pushed before the text is measured, so the width used for centring is that of
    // the text as drawn.
    if (font) ImGui::PushFont(font);
    centre_next(ImGui::CalcTextSize(text.c_str()).x);
    colored_label(text, color);
    if (font) ImGui::PopFont();
}

void selection_command_buttons(EditorApp& app) {
    centre_next(row_width({button_width("Group (Ctrl+G)"), button_width("Duplicate"), button_width("Delete")}));
    if (ImGui::Button("Group (Ctrl+G)")) group_selection(app);
    ImGui::SameLine();
    if (ImGui::Button("Duplicate")) duplicate_selection(app);
    ImGui::SameLine();
    if (ImGui::Button("Delete")) delete_selection(app);
}

void align_selection_buttons(EditorApp& app) {
    // Starts one spacing below zero because the loop adds a spacing for every button, and a row
    // has one gap fewer than it has buttons.
    float width = -ImGui::GetStyle().ItemSpacing.x;
    for (const AlignSelectionButton& button : align_selection_buttons_table()) {
        width += button_width(std::string(button.label).c_str()) + ImGui::GetStyle().ItemSpacing.x;
    }
    centre_next(width);
    bool first = true;
    for (const AlignSelectionButton& button : align_selection_buttons_table()) {
        if (!first) ImGui::SameLine();
        first = false;
        if (ImGui::Button(std::string(button.label).c_str())) align_selection(app, button.key);
    }
}

// Undoes the premultiplied alpha before scaling to 0..1, since the picker expects plain channel
// values.
std::array<float, 3> straight_rgb(Rgba stored) {
    Rgba straight = unpremultiplied(stored);
    return {straight.r / 255.0f, straight.g / 255.0f, straight.b / 255.0f};
}

void selection_appearance_controls(EditorApp& app, const std::optional<Obj>& snapshot) {
    float swatch = ImGui::GetFrameHeight();
    // These widths must list the items submitted below, or the row sits off centre.
    centre_next(row_width({swatch, swatch, kOpacitySliderWidth, button_width("+ Shadow")}));
    Rgba fill = shown_selection_fill(app, snapshot);
    std::array<float, 3> fill_rgb = straight_rgb(fill);
    if (rgb_color_button("##multi_fill", fill_rgb, "Fill all selected objects")) {
        fill_all_selected(app, with_picked_rgb(fill, fill_rgb), held_gesture());
    }
    ImGui::SameLine();
    Rgba stroke = shown_selection_stroke(app, snapshot);
    std::array<float, 3> stroke_rgb = straight_rgb(stroke);
    if (rgb_color_button("##multi_stroke", stroke_rgb, "Stroke all selected objects")) {
        stroke_all_selected(app, with_picked_rgb(stroke, stroke_rgb), held_gesture());
    }
    ImGui::SameLine();
    float opacity = shown_selection_opacity_percent(snapshot);
    ImGui::SetNextItemWidth(kOpacitySliderWidth);
    bool opacity_changed = checked_slider_float("##multi_opacity", opacity, 0.0f, 100.0f, "%.0f%%");
    // IsItemHovered() asks about the last item submitted, so this must directly follow the slider.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Opacity for all selected objects");
    if (opacity_changed) edit_selection_opacity_percent(app, opacity, held_gesture());
    ImGui::SameLine();
    if (ImGui::Button("+ Shadow")) add_shadow_to_selection(app);
}

}  // namespace

void multi_selection_properties(EditorApp& app, Rgba caption, Rgba count, const std::optional<Obj>& snapshot) {
    ImGui::BeginGroup();
    centred_caption(selection_count_caption(app), count, true);
    selection_command_buttons(app);
    ImGui::Separator();
    centred_caption("Align Selection:", caption, false);
    align_selection_buttons(app);
    ImGui::Separator();
    centred_caption("Selection Appearance:", caption, false);
    selection_appearance_controls(app, snapshot);
    ImGui::EndGroup();
}

}  // namespace tavorline
