/*
 * Draws the bodies of two settings dialogs, one for HTML export and one for printing. The widgets
 * edit the settings held in `app` directly; the buttons at the foot then act on `app` and set
 * `finished`. That flag is never cleared here, so the caller has to do it before showing the
 * dialog again.
 */
#include <imgui.h>

#include <string>

#include "app/dialogs/dialog_settings.h"
#include "app/editor_app.h"
#include "app/files/print_preview.h"
#include "dialogs/dialog_chrome.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/document_dialogs.h"
#include "dialogs/setup/setup_combos.h"

namespace tavorline {

void html_setup_body(EditorApp& app, const Palette& palette, bool& finished) {
    // A reference, not a copy: each change is in `app` as soon as it is made, before OK. Cancel
    // and Escape only close, and put no earlier values back.
    HtmlSetup& setup = app.html_setup;
    dialog_header(palette, "HTML Setup", "Choose the markup style and web overlays included in HTML export.");
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("HTML Style:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(190.0f);
    // The temporary string lives until BeginCombo returns, which is long enough for the preview.
    if (ImGui::BeginCombo("##html_setup_markup", std::string(html_markup_label(setup.markup)).c_str())) {
        html_markup_combo(setup.markup, palette);
        ImGui::EndCombo();
    }
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Extension:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(90.0f);
    if (ImGui::BeginCombo("##html_setup_extension", setup.extension.c_str())) {
        html_extension_combo(setup.extension, palette);
        ImGui::EndCombo();
    }
    ImGui::Checkbox("Include Slices & Hotspots", &setup.include_slices);
    ImGui::Checkbox("Center Stage in Browser", &setup.center_stage);
    ImGui::Checkbox("Include Responsive Viewport Meta", &setup.viewport_meta);
    ImGui::Checkbox("Export Document Background Color", &setup.export_background);
    dialog_separator(palette.stroke);

    // Closes without going through confirm_html_setup. The key in the label is only text here;
    // this body doesn't listen for it.
    if (ImGui::Button("Preview in Browser (F12)")) {
        preview_in_browser(app);
        finished = true;
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel") || dialog_escape_pressed()) finished = true;
    // Takes the same text as the button it makes room for, so change both together.
    align_to_right_for("OK");
    if (dialog_button(palette, "OK")) {
        confirm_html_setup(app);
        finished = true;
    }
}

void page_setup_body(EditorApp& app, const Palette& palette, bool& finished) {
    PageSetup& setup = app.page_setup;
    dialog_header(palette, "Page Setup",
                  "Print layout, margins, and guide output. These settings do not resize the canvas.");
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Paper Size:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(195.0f);
    if (ImGui::BeginCombo("##page_setup_paper", std::string(paper_label(setup.paper)).c_str())) {
        paper_size_combo(setup.paper, palette);
        ImGui::EndCombo();
    }
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Orientation:");
    ImGui::SameLine();
    // Two buttons share one flag. Each sets its own side rather than toggling, so clicking the
    // active one changes nothing.
    if (ImGui::RadioButton("Portrait", !setup.landscape)) setup.landscape = false;
    ImGui::SameLine();
    if (ImGui::RadioButton("Landscape", setup.landscape)) setup.landscape = true;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Margins:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(120.0f);
    dialog_drag_float("##page_setup_margin", setup.margin_in, 0.05f, 0.0f, 3.0f, "%.2f in");
    ImGui::Checkbox("Fit Artwork to Page", &setup.fit_artwork);
    // Tested after the checkbox is drawn, so the scale row comes and goes in the same frame.
    // `scale_percent` keeps its value while hidden.
    if (!setup.fit_artwork) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted("Scale:");
        ImGui::SameLine();
        ImGui::SetNextItemWidth(120.0f);
        // The doubled percent sign prints one: 100 reads "100%".
        dialog_drag_float("##page_setup_scale", setup.scale_percent, 1.0f, 10.0f, 400.0f, "%.0f%%");
    }
    ImGui::Checkbox("Print Guides & Slice Overlays", &setup.print_overlays);
    dialog_separator(palette.stroke);

    // Prints and closes without going through confirm_page_setup, which only OK calls.
    if (ImGui::Button("Print…")) {
        print_document(app);
        finished = true;
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel") || dialog_escape_pressed()) finished = true;
    align_to_right_for("OK");
    if (dialog_button(palette, "OK")) {
        confirm_page_setup(app);
        finished = true;
    }
}

}  // namespace tavorline
