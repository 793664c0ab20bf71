/*
 * Edits a working copy of the custom palette, which lives in the app state so that changes survive
 * from frame to frame. The colour rows and the two reset buttons write to that copy, while the
 * window itself is drawn with the separate `palette`. Apply hands over to the app and rebuilds the
 * widget style; Cancel and Escape just report that the window is finished.
 */
#include "layout/chrome/custom_theme.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "app/editor_app.h"
#include "app/layout/chrome/custom_theme.h"
#include "dialogs/dialog_chrome.h"
#include "layout/chrome/theme_style.h"
#include "ui/color_edit.h"
#include "ui/painter_colors.h"

namespace tavorline {

namespace {

void colored_label_job(std::string_view label, Rgba color) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(color));
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label.data(), label.data() + label.size());
    ImGui::PopStyleColor();
}

void custom_theme_color_slots(Palette& working, const Palette& palette) {
    const float label_width = 120.0f;
    for (const PaletteSlot& slot : custom_theme_slots()) {
        std::string id(slot.label);
        // Every row's button is called "##slot", so the row's label keeps their ids apart and has
        // to be unique among the slots.
        ImGui::PushID(id.c_str());
        float left = ImGui::GetCursorPosX();
        colored_label_job(slot.label, palette.text_dim);
        // Measured from the row's start, not the label's end, so the buttons form one column.
        ImGui::SameLine(left + label_width);
        ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
        ImGui::SameLine();
        // `field` is a pointer to member that picks this row's colour in the working copy.
        color_edit_button("##slot", working.*slot.field);
        ImGui::PopID();
    }
}

void custom_theme_body(EditorApp& app, Palette& working, const Palette& palette, bool& finished) {
    // Replaces every colour of the working copy at once.
    if (ImGui::Button("Reset to Dark")) working = dark_palette();
    ImGui::SameLine();
    if (ImGui::Button("Reset to Light")) working = light_palette();
    ImGui::SameLine();
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine();
    if (ImGui::Button("Cancel") || dialog_escape_pressed()) finished = true;
    ImGui::SameLine();
    if (dialog_button(palette, "Apply")) {
        apply_custom_theme(app);
        // When Custom already was the mode, the theme step would not
        // rebuild the widget visuals, so they are rebuilt here.
        app.applied_theme_mode.reset();
        apply_theme_visuals(app);
        finished = true;
    }
}

}  // namespace

void show_custom_theme(EditorApp& app, const Palette& palette, bool& finished) {
    // Copied only when there is no working copy yet; copying each frame would undo the edits.
    if (!app.custom_theme_working) app.custom_theme_working = app.custom_palette;
    Palette& working = *app.custom_theme_working;
    dialog_header(palette, "Custom Theme",
                  "Tweak the chrome colors. The palette applies as soon as you press Apply.");
    float rows_height = static_cast<float>(kPaletteColorCount) * ImGui::GetFrameHeightWithSpacing();
    float reserved = ImGui::GetFrameHeightWithSpacing() + 24.0f;  // the rule and the buttons
    // The smallest of three limits. With rows 25 px apart, 18 rows ask for 450, so 340 wins; with
    // 300 px left and 49 reserved it is 251, and the rows scroll.
    float height = std::max(std::min({rows_height, 340.0f, ImGui::GetContentRegionAvail().y - reserved}), 1.0f);
    ImGui::BeginChild("custom_theme_slots", ImVec2(0.0f, height), false);
    custom_theme_color_slots(working, palette);
    ImGui::EndChild();
    dialog_separator(palette.stroke);
    custom_theme_body(app, working, palette, finished);
}

}  // namespace tavorline
