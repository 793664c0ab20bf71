/*
 * Draws the rows under the file list and writes the export settings straight into EditorApp. The
 * format is not stored separately here: export_option_rows derives it from the extension of the
 * typed file name once per frame and hands it to the rows, which show the settings that suit it.
 * The file name and last rows do not confirm or close anything themselves; they report Enter, the
 * confirm button and Cancel to the caller, which decides what happens.
 */
#include "dialogs/file_browser/file_browser_options.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "app/dialogs/dialog_settings.h"
#include "app/editor_app.h"
#include "app/files/file_browser.h"
#include "dialogs/dialog_chrome.h"
#include "dialogs/setup/setup_combos.h"
#include "doc/document.h"
#include "ui/accent_selection.h"
#include "ui/capped_text.h"
#include "ui/painter_colors.h"
#include "ui/field_focus.h"
#include "ui/number_fields.h"
#include "app/inspector/optimize.h"

namespace tavorline {

namespace {

// Draws the text as given, without the ui_text conversion that dialog_label applies.
void colored_label(Rgba color, const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_im_vec4(color));
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopStyleColor();
}

// The line stands within the current row, so callers put SameLine before it, and after it when
// more follows.
void vertical_separator() { ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical); }

// Computed anew on each call from the kind's estimate preset and the current quality.
// export_option_rows shows it twice, beside the format and at the end.
std::string size_estimate(const EditorApp& app, FileKind kind) {
    return estimate_text(estimate_export_size_kb(app, export_estimate_preset(kind), app.export_quality));
}

// `kind` was read before this row ran. After a pick, the rest of this frame still shows the old
// format's rows, and the next frame derives the new kind.
void format_row(EditorApp& app, const Palette& palette, FileKind kind) {
    ImGui::AlignTextToFramePadding();
    colored_label(palette.text, "Format");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(110.0f);
    std::string shown(file_kind_browser_name(kind));
    if (ImGui::BeginCombo("##export_format", shown.c_str())) {
        for (FileKind choice : export_format_kinds()) {
            std::string label(file_kind_browser_name(choice));
            if (accent_selectable(label.c_str(), choice == kind, palette)) choose_export_format(app, choice);
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    colored_label(palette.accent, fmt::format("· {}", size_estimate(app, kind)));
}

void scale_row(EditorApp& app, const Palette& palette) {
    ImGui::AlignTextToFramePadding();
    colored_label(palette.text_dim, "Scale");
    ImGui::SameLine();
    // The slider needs an int, while the setting is stored in 16 bits; it is written back only
    // when the slider reports a change.
    int scale = app.export_scale;
    ImGui::SetNextItemWidth(180.0f);
    if (slider_whole_number("##export_scale", scale, 25, 400, "%d%%", ImGuiSliderFlags_AlwaysClamp)) {
        // Steps of 25.
        int stepped = static_cast<int>(std::lround(static_cast<double>(scale) / 25.0)) * 25;
        // Rounds to the nearest step: 137 / 25 is 5.48 and gives 125, while 138 / 25 is 5.52 and
        // gives 150. The clamp keeps the result within the slider's range before it is narrowed to
        // 16 bits.
        app.export_scale = static_cast<std::uint16_t>(std::clamp(stepped, 25, 400));
    }
    ImGui::SameLine();
    vertical_separator();
    // At 100% the output size equals the page, so no size is shown. The page test must come first,
    // since current_page_ref needs a page to refer to. An 800 by 600 page at 150% reads 1200×900
    // px.
    if (app.export_scale != 100 && !app.doc.pages.empty()) {
        const Page& page = current_page_ref(app.doc);
        float factor = static_cast<float>(app.export_scale) / 100.0f;
        ImGui::SameLine();
        colored_label(palette.text_dim, fmt::format("{:.0f}×{:.0f} px", page.width * factor, page.height * factor));
    }
}

void quality_slider(EditorApp& app, const Palette& palette) {
    ImGui::AlignTextToFramePadding();
    colored_label(palette.text_dim, "Quality");
    ImGui::SameLine();
    int quality = app.export_quality;
    ImGui::SetNextItemWidth(160.0f);
    if (slider_whole_number("##export_quality", quality, 10, 100, "%d%%", ImGuiSliderFlags_AlwaysClamp)) {
        // Clamped as an int before the cast, because a larger number would wrap around in 8 bits.
        app.export_quality = static_cast<std::uint8_t>(std::clamp(quality, 10, 100));
    }
    ImGui::SameLine();
    vertical_separator();
}

void transparency_box(EditorApp& app) {
    ImGui::Checkbox("Transparent background", &app.export_transparent);
    ImGui::SameLine();
    vertical_separator();
}

// JPEG gets quality alone, WebP both controls, and the other listed pictures transparency alone.
// Both helpers end with a vertical line, so whatever follows them on the row needs its own
// SameLine.
void quality_row(EditorApp& app, const Palette& palette, FileKind kind) {
    switch (kind) {
        case FileKind::Jpeg: quality_slider(app, palette); break;
        case FileKind::WebP:
            quality_slider(app, palette);
            ImGui::SameLine();
            transparency_box(app);
            break;
        case FileKind::Png:
        case FileKind::Gif:
        case FileKind::Tiff: transparency_box(app); break;
        case FileKind::Ico:
            transparency_box(app);
            ImGui::SameLine();
            colored_label(palette.text_dim, "ICO entries max 256×256 — rescaled automatically");
            break;
        // Kinds without such settings still take up one row of normal height, so the rows below do
        // not move when the format changes.
        default: ImGui::Dummy(ImVec2(1.0f, ImGui::GetFrameHeight())); break;
    }
}

void html_rows(EditorApp& app, const Palette& palette) {
    ImGui::AlignTextToFramePadding();
    colored_label(palette.text_dim, "HTML style");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(170.0f);
    std::string shown(html_markup_label(app.html_setup.markup));
    if (ImGui::BeginCombo("##html_style", shown.c_str())) {
        html_markup_combo(app.html_setup.markup, palette);
        ImGui::EndCombo();
    }
    // The four switches wrap onto a new line when the row is narrow.
    struct Switch {
        const char* label;
        // Points into app.html_setup, so a tick changes the setting directly. The table is rebuilt
        // each frame and does not outlive this call.
        bool* value;
    };
    const Switch switches[] = {{"Include slices", &app.html_setup.include_slices},
                               {"Viewport meta", &app.html_setup.viewport_meta},
                               {"Center in browser", &app.html_setup.center_stage},
                               {"Page background", &app.html_setup.export_background}};
    float right = ImGui::GetWindowContentRegionMax().x;
    for (std::size_t i = 0; i < std::size(switches); ++i) {
        if (i > 0) {
            float box = ImGui::GetFrameHeight() + ImGui::GetStyle().ItemInnerSpacing.x +
                        ImGui::CalcTextSize(switches[i].label).x;
            // The item's edge is in screen coordinates and `right` is relative to the window, so
            // the window's position is subtracted. If the last box ends at 300 with a spacing of 8
            // and the next needs 120, it ends at 428: it stays on the line when `right` is 500 and
            // wraps when it is 400.
            float next = ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x + ImGui::GetStyle().ItemSpacing.x;
            if (next + box <= right) ImGui::SameLine();
        }
        ImGui::Checkbox(switches[i].label, switches[i].value);
    }
}

}  // namespace

bool file_name_row(EditorApp& app) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("File name:");
    ImGui::SameLine();
    // A tiny negative width stretches the field to the right edge; zero would mean the default
    // width.
    ImGui::SetNextItemWidth(-FLT_MIN);
    CappedFieldResult field = window_text_field("##browser_file_name", browser_name_text(app));
    // Cutting changes the text as well, so it is reported as typing even if the field did not flag
    // an edit.
    if (field.edited || field.cut) browser_name_typed(app);
    if (field.cut) app.status = "The file name was cut to 64 KiB";
    return field.entered;
}

void export_option_rows(EditorApp& app, const Palette& palette) {
    // Typing another extension in the name field therefore switches the rows below, just as the
    // format box does.
    FileKind kind = file_kind_from_path(app.browser_file_name);
    format_row(app, palette, kind);
    // SVG and HTML skip scale and quality: HTML has its own settings, and SVG needs none.
    if (kind != FileKind::Svg && kind != FileKind::Html) {
        scale_row(app, palette);
        quality_row(app, palette, kind);
    } else if (kind == FileKind::Html) {
        html_rows(app, palette);
    } else {
        colored_label(palette.text_dim, "Vector: scales losslessly to any size");
    }
    colored_label(palette.accent, fmt::format("Estimated size: {}", size_estimate(app, kind)));
}

// Takes the app as const and only reports the presses. The caller settles what to do if Enter or a
// double-click confirmed in the same frame.
BrowserLastRow browser_last_row(const EditorApp& app, const Palette& palette) {
    BrowserLastRow row;
    std::string verb(browser_verb(app.browser_mode));
    row.confirm = dialog_button(palette, verb.c_str(), ImVec2(80.0f, 24.0f));
    ImGui::SameLine();
    row.cancel = ImGui::Button("Cancel", ImVec2(0.0f, 24.0f));
    const char* note = is_reading_mode(app.browser_mode)
                           ? "Layered .lx.png files reopen with pages, layers and off-page objects intact."
                           : "Only .lx.png keeps pages and layers; other formats hold a flattened picture.";
    float width = ImGui::CalcTextSize(note).x;
    float right = ImGui::GetWindowContentRegionMax().x;
    ImGui::SameLine(std::max(right - width, ImGui::GetCursorPosX()));
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (24.0f - ImGui::GetTextLineHeight()) * 0.5f);
    colored_label(palette.text_dim, note);
    return row;
}

}  // namespace tavorline
