/*
 * Draws the body of the dialog that sets up a new canvas: its size, resolution and colour. The
 * widgets write straight into fields of `app`, with no draft copy, so the preset lists and the
 * number fields edit the same values and follow each other. new_document_body lays out the parts
 * and sets `finished` on Cancel or once a document has been created. Nothing here sets it back to
 * false or restores the fields on Cancel.
 */
#include <imgui.h>

#include <fmt/format.h>

#include "app/dialogs/new_document_dialog.h"
#include "app/editor_app.h"
#include "dialogs/dialog_chrome.h"
#include "dialogs/dialog_rows.h"
#include "dialogs/document_dialogs.h"
#include "ui/accent_selection.h"
#include "ui/color_edit.h"
#include "ui/field_focus.h"

namespace tavorline {

namespace {

// No chosen preset is stored. The preview text and the marked row are both worked out from `size`,
// so typing a preset's width and height marks that preset too.
void preset_combo(const char* id, float width, Vec2f& size, const Palette& palette) {
    ImGui::SetNextItemWidth(width);
    if (ImGui::BeginCombo(id, size_box_text(size).c_str())) {
        for (const CanvasSizePreset& preset : kCanvasSizePresets) {
            std::string label(preset.label);
            if (accent_selectable(label.c_str(), preset_matches(size, preset), palette)) size = {preset.width, preset.height};
        }
        ImGui::EndCombo();
    }
}

// The preview shows whatever `dpi` holds, so a value that isn't among the presets still reads
// correctly, with no row marked.
void resolution_combo(std::uint32_t& dpi, const Palette& palette) {
    ImGui::SetNextItemWidth(90.0f);
    if (ImGui::BeginCombo("##new_dpi_presets", fmt::format("{} ppi", dpi).c_str())) {
        for (std::uint32_t choice : dpi_presets()) {
            if (accent_selectable(fmt::format("{} Pixels/Inch", choice).c_str(), dpi == choice, palette)) dpi = choice;
        }
        ImGui::EndCombo();
    }
}

void size_grid(EditorApp& app) {
    // Popped after the `if`, outside it, so push and pop balance whether or not the table opens.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(5.0f, 3.0f));
    if (ImGui::BeginTable("new_document_grid", 3, ImGuiTableFlags_SizingFixedFit)) {
        // Starts a row and stops in the second column, where the control goes; `unit_cell` then
        // moves on to the third. Each row has to call them in that order.
        auto label_cell = [](const char* text) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(text);
            ImGui::TableNextColumn();
        };
        auto unit_cell = [](const char* text) {
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(text);
        };
        label_cell("Preset Size:");
        preset_combo("##new_preset", 175.0f, app.new_doc_size, app.palette);
        unit_cell("");
        label_cell("Width:");
        ImGui::SetNextItemWidth(175.0f);
        // What is typed as the dialog opens is the width.
        opening_number_field("##new_width", [&app] {
            return dialog_drag_float("##new_width", app.new_doc_size.x, 2.0f, 1.0f, 16384.0f, "%.0f");
        });
        unit_cell("Pixels");
        label_cell("Height:");
        ImGui::SetNextItemWidth(175.0f);
        dialog_drag_float("##new_height", app.new_doc_size.y, 2.0f, 1.0f, 16384.0f, "%.0f");
        unit_cell("Pixels");
        label_cell("Resolution:");
        // The 79 px here and the 90 px list leave 6 px for the gap within the 175 px of the fields
        // above, so the edges line up when item spacing is 6.
        ImGui::SetNextItemWidth(79.0f);
        dialog_drag_uint("##new_dpi", app.new_doc_dpi, 1.0f, 36, 1200, "%u");
        ImGui::SameLine();
        resolution_combo(app.new_doc_dpi, app.palette);
        unit_cell("Pixels/Inch");
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

void canvas_color_row(EditorApp& app) {
    // Read once before the options are drawn, so a click moves the mark on the next frame.
    CanvasColorChoice choice = canvas_color_choice(app);
    auto option = [&](const char* label, CanvasColorChoice value) {
        // A selectable without a size fills the rest of the row; the text's own size leaves room
        // for its neighbours.
        ImVec2 size = ImGui::CalcTextSize(label);
        if (accent_selectable(label, choice == value, app.palette, 0, size)) choose_canvas_color(app, value);
        // Also runs after the last option, which puts the colour button on the same line as
        // "Custom:".
        ImGui::SameLine();
    };
    option("White", CanvasColorChoice::White);
    option("Transparent", CanvasColorChoice::Transparent);
    option("Custom:", CanvasColorChoice::Custom);
    if (rgb_edit_button("##new_canvas_color", app.new_document_background)) {
        // Editing the colour asks for a filled canvas, so the transparent flag has to go, or it
        // would stay set beside the new colour.
        app.new_document_transparent = false;
    }
}

}  // namespace

void new_document_body(EditorApp& app, const Palette& palette, bool& finished) {
    dialog_header(palette, "New Document", "Set up the canvas and color space. Presets are editable before creation.");
    if (app.clipboard_size) {
        dialog_small_label(palette.accent,
                           fmt::format("Pre-sized to clipboard image ({:.0f}×{:.0f} px) — the canvas will fit to it "
                                       "when created.",
                                       app.clipboard_size->x, app.clipboard_size->y));
        ImGui::Dummy(ImVec2(1.0f, 4.0f));
    }
    // Drawn above the grid, so a size or resolution changed there shows in this line on the next
    // frame.
    dialog_small_label(palette.text_dim, new_document_memory_line(app.new_doc_size, app.new_doc_dpi));
    ImGui::Dummy(ImVec2(1.0f, 4.0f));
    size_grid(app);
    ImGui::Separator();
    dialog_strong_label(palette.text, "Canvas color");
    canvas_color_row(app);
    dialog_separator(palette.stroke);

    // The `&&` runs the creation only on a click and closes only if it returns true; after a
    // failure the dialog stays open with its values. Create below works the same way.
    if (ImGui::Button("Template: Web Hero") && create_template_document(app)) finished = true;
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) finished = true;
    align_to_right_for("Create");
    if (dialog_button(palette, "Create") && create_new_document(app)) finished = true;
}

}  // namespace tavorline
