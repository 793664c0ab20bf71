/*
 * Draws the alignment controls: a mode switch, rows of align and distribute buttons, and the size
 * matching and spacing controls. The rows come from button tables, and a click passes the table
 * entry on to the app, so no command is carried out here. Whether the buttons are enabled is asked
 * once at the start of the panel and holds for the whole frame; the mode switch is drawn enabled
 * in either case.
 */
#include <imgui.h>

#include <string>

#include "app/editor_app.h"
#include "app/inspector/align_panel.h"
#include "panels/panel_bodies.h"
#include "panels/tabs/inspector_controls.h"
#include "ui/glyph_buttons.h"
#include "ui/painter_colors.h"
#include "ui/accent_selection.h"

namespace tavorline {

namespace {

const ImVec2 kPanelSpacing{3.0f, 2.0f};
constexpr float kGroupGap = 10.0f;
constexpr float kColumnGap = 8.0f;
constexpr float kButtonWidth = 22.0f;
constexpr float kSpacingBoxWidth = 64.0f;

// The switch at the row's right end, its label just left of it.
void align_mode_toggle(EditorApp& app, const Palette& palette) {
    ImVec2 start = ImGui::GetCursorScreenPos();
    // At least one button wide, so in a very narrow body the switch starts at the row's left edge
    // instead of before it.
    float right = start.x + std::max(ImGui::GetContentRegionAvail().x, kButtonWidth);
    float height = std::max(ImGui::GetFrameHeight(), 20.0f);
    // Centres the 20 px button in the row: a row 26 px high puts it 3 px down.
    ImGui::SetCursorScreenPos(ImVec2(right - kButtonWidth, start.y + (height - 20.0f) * 0.5f));
    std::string hover(align_mode_hover_text(app));
    IconButtonResponse response = align_icon_button(palette, app.align_to_canvas ? 1 : 0, true, app.align_to_canvas,
                                                    hover.c_str());
    if (response.clicked) click_align_mode_button(app);

    std::string_view label = align_mode_label(app);
    ImVec2 text_size = ImGui::CalcTextSize(label.data(), label.data() + label.size());
    ImVec2 label_pos(right - kButtonWidth - kPanelSpacing.x - text_size.x, start.y + (height - text_size.y) * 0.5f);
    ImGui::SetCursorScreenPos(label_pos);
    // An invisible button makes the label clickable; its size is held to 1 because the toolkit
    // asserts on zero.
    if (ImGui::InvisibleButton("align_mode_label", ImVec2(std::max(text_size.x, 1.0f), std::max(text_size.y, 1.0f)))) {
        click_align_mode_label(app);
    }
    // Read after the clicks, so the label names the mode now in force.
    label = align_mode_label(app);
    ImGui::GetWindowDrawList()->AddText(label_pos, to_im_color(palette.text), label.data(),
                                        label.data() + label.size());
    ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + height + kPanelSpacing.y));
    // The empty item lets the toolkit count the moved cursor in the window's content size; moving
    // the cursor alone does not.
    ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

// The wide gap goes before the button at index gap_after, so 3 splits the row after its third
// button. With 0 there is no wide gap, since the first button gets no gap at all.
template <std::size_t N>
void button_row(EditorApp& app, const Palette& palette, bool enabled, const std::array<AlignPanelButton, N>& buttons,
                std::size_t gap_after) {
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) ImGui::SameLine(0.0f, i == gap_after ? kGroupGap : kPanelSpacing.x);
        std::string hover(buttons[i].hover_text);
        // The button is drawn even when disabled, and its click is then dropped here.
        if (align_icon_button(palette, buttons[i].glyph, enabled, false, hover.c_str()).clicked && enabled) {
            click_align_panel_button(app, buttons[i]);
        }
    }
}

void spacing_choices(EditorApp& app) {
    for (std::string_view choice : spacing_choices_table()) {
        std::string label(choice);
        if (accent_selectable(label.c_str(), app.spacing_mode == choice, app.palette)) choose_spacing(app, choice);
    }
}

// Each label and its buttons form one group, so SameLine can set the two blocks side by side as if
// they were single items.
void match_and_space_section(EditorApp& app, const Palette& palette, bool enabled) {
    ImGui::BeginGroup();
    colored_label("Match Size:", palette.text_dim);
    button_row(app, palette, enabled, match_size_buttons_table(), 0);
    ImGui::EndGroup();
    ImGui::SameLine(0.0f, kColumnGap);
    ImGui::BeginGroup();
    colored_label("Space:", palette.text_dim);
    button_row(app, palette, enabled, space_buttons_table(), 0);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kSpacingBoxWidth);
    if (ImGui::BeginCombo("##align_spacing", app.spacing_mode.c_str())) {
        spacing_choices(app);
        ImGui::EndCombo();
    }
    ImGui::EndGroup();
}

}  // namespace

void align_panel(EditorApp& app) {
    const bool enabled = align_panel_enabled(app);
    const Palette palette = app.palette;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, kPanelSpacing);
    align_mode_toggle(app, palette);
    colored_label("Align:", palette.text_dim);
    button_row(app, palette, enabled, align_row_buttons(), 3);
    colored_label("Distribute:", palette.text_dim);
    button_row(app, palette, enabled, distribute_row_buttons(), 3);
    match_and_space_section(app, palette, enabled);
    ImGui::PopStyleVar();
}

}  // namespace tavorline
