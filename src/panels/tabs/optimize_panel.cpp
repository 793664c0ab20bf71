/*
 * Draws the export settings of the current document: a two-column table with format, palette,
 * quality and dither, then the transparency box, the matte colour and a line with the estimated
 * size and an export button. Every control reads app.doc.optimize and sends its change through an
 * app function at once, in the middle of the frame. Controls further down therefore already see
 * what an earlier one changed.
 */
#include <imgui.h>

#include <string>

#include "app/editor_app.h"
#include "app/files/file_browser_request.h"
#include "app/inspector/optimize.h"
#include "panels/panel_bodies.h"
#include "panels/tabs/inspector_controls.h"
#include "ui/capped_text.h"
#include "ui/accent_selection.h"
#include "colors/color_controls.h"

namespace tavorline {

namespace {

constexpr float kChoiceWidth = 145.0f;
// A document's texts may be of any length; a closed choice shows the start.
constexpr std::size_t kClosedTextBytes = 256;

// Lists the choices inside an open combo and calls `choose` for the one clicked. `field` has to
// refer to the document's own string: given a copy, the highlight would still show the old value
// after a click. The choice text is also the ImGui id, so a list must not hold the same text
// twice.
template <std::size_t N>
void text_choices(EditorApp& app, const std::array<std::string_view, N>& choices, const std::string& field,
                  void (*choose)(EditorApp&, std::string_view)) {
    for (std::string_view choice : choices) {
        std::string label(choice);
        // Compared with the field as it is now: a click earlier in the list
        // shows at once.
        if (accent_selectable(label.c_str(), field == choice, app.palette)) choose(app, choice);
    }
}

// Must be called inside the two-column table. It opens a row, puts the label in the first column
// and leaves the cursor in the second, with a width that applies only to the next widget.
void settings_label(const char* text, Rgba text_dim) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    colored_label(text, text_dim);
    ImGui::TableNextColumn();
    ImGui::SetNextItemWidth(kChoiceWidth);
}

void optimize_settings_controls(EditorApp& app, Rgba text_dim) {
    OptimizeSettings& settings = app.doc.optimize;
    settings_label("Format:", text_dim);
    // The closed text is a copy: a choice below replaces the field.
    if (ImGui::BeginCombo("##optimize_format", std::string(cut_to_cap(settings.format, kClosedTextBytes)).c_str())) {
        text_choices(app, export_presets(), app.doc.optimize.format, choose_export_format);
        ImGui::EndCombo();
    }
    settings_label("Palette:", text_dim);
    if (ImGui::BeginCombo("##optimize_palette", std::string(cut_to_cap(settings.palette, kClosedTextBytes)).c_str())) {
        text_choices(app, optimize_palettes(), app.doc.optimize.palette, choose_optimize_palette);
        ImGui::EndCombo();
    }
    settings_label("Quality:", text_dim);
    // `settings` refers to the live document, so the slider moves a copy and the setter does the
    // writing.
    float quality = settings.quality;
    if (checked_slider_float("##optimize_quality", quality, 1.0f, 100.0f, "%.0f%%")) set_optimize_quality(app, quality);
    settings_label("Dither:", text_dim);
    float dither = settings.dither;
    if (checked_slider_float("##optimize_dither", dither, 0.0f, 100.0f, "%.0f%%")) set_optimize_dither(app, dither);
}

void matte_field(EditorApp& app, Rgba text_dim) {
    ImGui::AlignTextToFramePadding();
    colored_label("Matte:", text_dim);
    ImGui::SameLine();
    std::array<float, 3> rgb = matte_shown_rgb(app.doc.optimize.matte);
    if (rgb_color_button("##optimize_matte", rgb)) set_optimize_matte(app, rgb, held_gesture());
}

void export_now_button(EditorApp& app, Rgba accent) {
    colored_label(estimated_size_label(app), accent);
    ImGui::SameLine();
    // Nothing is exported here; the click opens the file browser in its export mode.
    if (ImGui::SmallButton("Export Now…")) open_file_browser(app, BrowserMode::Export);
}

}  // namespace

void optimize_panel(EditorApp& app) {
    const Palette palette = app.palette;
    // The padding has to be in place before BeginTable(), which reads it. The pop stands outside
    // the if, because the push needs its match even when BeginTable() returns false, while
    // EndTable() may run only after true.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(4.0f, 2.0f));
    if (ImGui::BeginTable("optimize_settings", 2, ImGuiTableFlags_SizingFixedFit)) {
        optimize_settings_controls(app, palette.text_dim);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
    bool transparency = app.doc.optimize.transparency;
    if (ImGui::Checkbox("Transparent", &transparency)) set_optimize_transparency(app, transparency);
    matte_field(app, palette.text_dim);
    export_now_button(app, palette.accent);
}

}  // namespace tavorline
