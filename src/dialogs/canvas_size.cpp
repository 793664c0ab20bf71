/*
 * Draws the canvas size dialog and passes its edits on at two different times. The size, anchor
 * and unit are held in EditorApp while the dialog is open and take effect through Apply, whereas
 * the resolution is edited in the document as soon as its field or preset changes. The rows run
 * from top to bottom each frame, so a preset picked in the first row already shows in the size
 * fields below it, while a new unit, chosen further down, reaches them in the next frame.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <fmt/format.h>

#include "app/dialogs/canvas_size_dialog.h"
#include "app/dialogs/new_document_dialog.h"
#include "app/editor_app.h"
#include "app/object/pages.h"
#include "dialogs/dialog_chrome.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/document_dialogs.h"
#include "ui/painter_colors.h"
#include "ui/accent_selection.h"
#include "ui/field_focus.h"

namespace tavorline {

namespace {

// Writes both sides straight into app.new_doc_size, without going through edit_canvas_size as the
// typed fields do. The closed box shows the current size as text, so it also has something to show
// for a size that matches no preset.
void preset_row(EditorApp& app) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Preset:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(185.0f);
    if (ImGui::BeginCombo("##canvas_preset", size_box_text(app.new_doc_size).c_str())) {
        for (const CanvasSizePreset& preset : kCanvasSizePresets) {
            std::string label(preset.label);
            if (accent_selectable(label.c_str(), preset_matches(app.new_doc_size, preset), app.palette)) {
                app.new_doc_size = {preset.width, preset.height};
            }
        }
        ImGui::EndCombo();
    }
}

void size_row(EditorApp& app) {
    // The fields edit this local copy, expressed in the chosen unit. edit_canvas_size takes the
    // changed numbers back into the dialog's state.
    ShownCanvasSize shown = shown_canvas_size(app);
    UnitRange range = unit_range(app.canvas_size_unit);
    // fmt fills in only the braces and leaves "%.2f" for the field's own printf-style formatting:
    // a label of "px" gives "%.2f px".
    std::string format = fmt::format("%.2f {}", size_unit_label(app.canvas_size_unit));
    // A lone percent sign would start another conversion, so it is doubled to print as one.
    if (app.canvas_size_unit == SizeUnit::Percent) format = "%.2f %%";
    // An empty value means that side was not touched in this frame, which lets edit_canvas_size
    // tell an edited side from one that merely has a value.
    std::optional<float> width, height;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Width:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(150.0f);
    // What is typed as the dialog opens is the width.
    if (opening_number_field("##canvas_width", [&] {
            return dialog_drag_float("##canvas_width", shown.width, 2.0f, range.min, range.max, format.c_str());
        })) {
        width = shown.width;
    }
    ImGui::SameLine();
    ImGui::TextUnformatted("Height:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(150.0f);
    if (dialog_drag_float("##canvas_height", shown.height, 2.0f, range.min, range.max, format.c_str())) {
        height = shown.height;
    }
    if (width || height) edit_canvas_size(app, width, height);
}

void anchor_row(EditorApp& app, const Palette& palette) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Anchor:");
    const auto& choices = anchor_choices();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const AnchorChoice& choice = choices[i];
        // The comparison is exact, which holds for an anchor assigned from this same list by the
        // button below. An anchor equal to none of the choices highlights none.
        bool current = choice.anchor.x == app.canvas_anchor.x && choice.anchor.y == app.canvas_anchor.y;
        // A spacing of -1 asks for the style's normal gap after the caption; the buttons
        // themselves stand 2 px apart.
        ImGui::SameLine(0.0f, i == 0 ? -1.0f : 2.0f);
        ImGui::PushID(static_cast<int>(i));
        ImVec4 fill = to_im_vec4(current ? palette.accent : palette.panel_alt);
        ImGui::PushStyleColor(ImGuiCol_Button, fill);
        // The push and its pop both test `current`, which was computed before the button. A click
        // therefore cannot unbalance the colour stack, and the highlight moves in the next frame.
        if (current) ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(palette.accent_text));
        if (ImGui::Button(choice.glyph, ImVec2(26.0f, 22.0f))) app.canvas_anchor = choice.anchor;
        if (current) ImGui::PopStyleColor();
        ImGui::PopStyleColor();
        if (ImGui::IsItemHovered()) {
            std::string tip = fmt::format("Anchor: {} (keeps this point fixed)", anchor_name(choice.anchor));
            ImGui::SetTooltip("%s", tip.c_str());
        }
        ImGui::PopID();
    }
    ImGui::SameLine(0.0f, ImGui::GetStyle().ItemSpacing.x + 6.0f);
    ImGui::Checkbox("Constrain proportions", &app.constrain_proportions);
}

void unit_row(EditorApp& app) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Units:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(100.0f);
    std::string shown(size_unit_label(app.canvas_size_unit));
    if (ImGui::BeginCombo("##canvas_unit", shown.c_str())) {
        for (std::size_t i = 0; i < kSizeUnitCount; ++i) {
            // Relies on the units being numbered from 0 to kSizeUnitCount - 1 without gaps.
            auto unit = static_cast<SizeUnit>(i);
            std::string label(size_unit_label(unit));
            if (accent_selectable(label.c_str(), unit == app.canvas_size_unit, app.palette)) app.canvas_size_unit = unit;
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    ImGui::TextUnformatted("Resolution:");
    ImGui::SameLine();
    // A copy, so that the document changes only through edit_document_resolution and not by the
    // field writing into it.
    std::uint32_t resolution = app.doc.dpi;
    ImGui::SetNextItemWidth(100.0f);
    if (dialog_drag_uint("##canvas_dpi", resolution, 5.0f, 36, 1200, "%u ppi")) {
        // A drag over many frames, or a typed value, is one undo step.
        edit_document_resolution(app, resolution,
                                 EditGesture{ImGui::GetActiveID(), static_cast<std::uint64_t>(ImGui::GetFrameCount())});
    }
    ImGui::SameLine();
    ImGui::SetNextItemWidth(90.0f);
    if (ImGui::BeginCombo("##canvas_dpi_presets", "Presets")) {
        for (std::uint32_t choice : dpi_presets()) {
            if (accent_selectable(fmt::format("{} ppi", choice).c_str(), app.doc.dpi == choice, app.palette)) {
                // A pick from the list has no drag behind it, so it passes an empty gesture.
                edit_document_resolution(app, choice, EditGesture{});
            }
        }
        ImGui::EndCombo();
    }
}

}  // namespace

// The two small lines are built after the rows above them have run, so they describe this frame's
// values. Cancel only ends the dialog: it does not touch the resolution, which unit_row edits
// directly.
void canvas_size_body(EditorApp& app, const Palette& palette, bool& finished) {
    dialog_header(palette, "Canvas Size & Resolution",
                  "Resize the canvas, pick an anchor (objects stay put), and lock proportions — without scaling "
                  "artwork.");
    preset_row(app);
    size_row(app);
    anchor_row(app, palette);
    dialog_small_label(palette.text_dim, canvas_size_anchor_line(app));
    unit_row(app);
    dialog_small_label(palette.text_dim, canvas_size_measure_line(app));
    dialog_separator(palette.stroke);

    if (ImGui::Button("Fit to Objects")) {
        // Ends the dialog on its own, without passing through apply_canvas_size.
        fit_canvas(app);
        finished = true;
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) finished = true;
    align_to_right_for("Apply");
    if (dialog_button(palette, "Apply")) {
        apply_canvas_size(app);
        finished = true;
    }
}

}  // namespace tavorline
