/*
 * Draws the document's properties as blocks in a row: a page tile with the document name, the
 * canvas controls, and the brush controls when they apply. Values are copied out of the document
 * or the app, edited by a widget, and written back through a setter only when the widget reports a
 * change. Groups keep each block together, so the separators and SameLine treat it as one item.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "app/canvas/canvas_strip.h"
#include "app/dialogs/canvas_size_dialog.h"
#include "app/dialogs/new_document_dialog.h"
#include "app/editor_app.h"
#include "app/inspector/canvas_options.h"
#include "app/object/pages.h"
#include "doc/document.h"
#include "panels/tabs/inspector_controls.h"
#include "panels/tabs/properties_views.h"
#include "ui/capped_text.h"
#include "ui/number_fields.h"
#include "ui/painter_colors.h"
#include "ui/accent_selection.h"
#include "colors/color_controls.h"

namespace tavorline {

namespace {

const ImVec2 kTileSize{30.0f, 38.0f};
constexpr float kSizeChoiceWidth = 150.0f;
constexpr float kResolutionChoiceWidth = 78.0f;
constexpr float kToolSliderWidth = 140.0f;

// The empty item reserves the space and gives the rectangle to paint in. The tile has a fixed size
// and shows the page's background colour, not its proportions.
void page_tile(const Palette& palette, const Page& page) {
    ImGui::Dummy(kTileSize);
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    painter->AddRectFilled(min, max, to_im_color(page.bg_color));
    painter->AddRect(min, max, to_im_color(palette.stroke));
}

// Drawn on one line, as wrapping is turned off. The colour makes a round trip through the packed
// form because the style wants a float colour.
void unformatted_dim(const std::string& text, Rgba color) {
    CappedTextStyle style;
    style.wrap = false;
    style.color = ImGui::ColorConvertU32ToFloat4(to_im_color(color));
    capped_text(text, style);
}

// The popup of the size choice.
void canvas_size_action(EditorApp& app) {
    const Page& page = current_page_ref(app.doc);
    for (const CanvasSizePreset& preset : kCanvasSizePresets) {
        std::string label(preset.label);
        if (accent_selectable(label.c_str(), canvas_size_preset_selected(page, preset), app.palette)) {
            choose_canvas_size_preset(app, preset);
        }
    }
}

// The popup of a resolution choice; true when an entry was clicked.
bool resolution_choices(std::uint32_t& dpi, const Palette& palette) {
    // The caller passes a copy of its value; it is overwritten only by a click, and the result
    // tells the caller whether to store it.
    bool chosen = false;
    for (std::uint32_t preset : dpi_presets()) {
        if (accent_selectable(resolution_label(preset).c_str(), preset == dpi, palette)) {
            dpi = preset;
            chosen = true;
        }
    }
    return chosen;
}

void canvas_section(EditorApp& app, const Palette& palette) {
    Page& page = current_page_mut(app.doc);
    ImGui::AlignTextToFramePadding();
    colored_label("Canvas:", palette.text_dim);
    ImGui::SameLine();
    Rgba background = page.bg_color;
    // The swatch asks whether there is a colour, while the page stores whether there is none, so
    // the flag is turned round here.
    bool present = !page.transparent_bg;
    if (inspector_swatch(app, "prop_canvas_bg_swatch", palette, background, &present)) {
        set_page_background(app, background, present, held_gesture());
    }
    ImGui::SameLine();
    if (ImGui::Button("Canvas Size…")) open_canvas_size_dialog(app);
    ImGui::SameLine();
    if (ImGui::Button("Image Size…")) open_canvas_size_dialog(app);
    ImGui::SameLine();
    if (ImGui::Button("Fit Canvas")) fit_canvas(app);
    ImGui::SameLine();
    colored_label("Size:", palette.text_dim);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kSizeChoiceWidth);
    // Fetched after the swatch and the buttons, so the size box reads the page as a click on them
    // has left it.
    const Page& shown = current_page_ref(app.doc);
    if (ImGui::BeginCombo("##prop_canvas_size", size_box_text({shown.width, shown.height}).c_str())) {
        canvas_size_action(app);
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    colored_label("DPI:", palette.text_dim);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kResolutionChoiceWidth);
    if (ImGui::BeginCombo("##prop_canvas_dpi", resolution_label(app.doc.dpi).c_str())) {
        // A local copy, so the document's resolution changes only through the setter and only
        // after a click on an entry.
        std::uint32_t dpi = app.doc.dpi;
        if (resolution_choices(dpi, app.palette)) set_canvas_row_resolution(app, dpi);
        ImGui::EndCombo();
    }
}

void brush_size_controls(EditorApp& app, Rgba label_color) {
    ImGui::AlignTextToFramePadding();
    colored_label(brush_size_label(app), label_color);
    ImGui::SameLine();
    // The slider works on a copy, and the app's size changes only through set_brush_size.
    float size = app.brush_size;
    ImGui::SetNextItemWidth(kToolSliderWidth);
    if (checked_slider_float("##prop_brush_size", size, kMinBrushSize, kMaxBrushSize, "%.0f px")) {
        set_brush_size(app, size);
    }
}

// The slider shows `percent_formatter`'s text; a typed text is read by
// `percent_parser` once it is committed ("40" and "40%" are 40 %).
void feather_field(EditorApp& app, Rgba label_color) {
    ImGui::AlignTextToFramePadding();
    colored_label("Feather:", label_color);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kToolSliderWidth);
    std::string format;
    // The text is used as a printf format, where a lone percent sign would start a conversion.
    // Doubling it turns "40%" into "40%%", which is shown as "40%" again.
    for (char c : percent_formatter(app.brush_softness)) format += c == '%' ? "%%" : std::string(1, c);
    float feather = app.brush_softness;
    // The slider's own value is a fraction from 0 to 1; only the shown and typed text is in
    // percent.
    if (slider_number("##prop_feather", feather, 0.0f, 1.0f, format.c_str(), 0, percent_parser)) {
        set_brush_feather(app, feather);
    }
}

}  // namespace

void canvas_properties(EditorApp& app, const Palette& palette) {
    const Page& page = current_page_ref(app.doc);
    page_tile(palette, page);
    ImGui::SameLine();
    // Title and name are grouped so that they stand together beside the tile; without the group
    // the name would start below it.
    ImGui::BeginGroup();
    strong_label("Document", palette.accent);
    unformatted_dim(shown_document_name(app.doc), palette.text_dim);
    ImGui::EndGroup();
    block_separator(palette);

    ImGui::BeginGroup();
    canvas_section(app, palette);
    unformatted_dim(canvas_dimensions_line(app.doc), palette.text_dim);
    ImGui::EndGroup();
    block_separator(palette);

    // Leaving here is possible because the groups above are already closed. It also means the
    // feather field appears only together with the brush size.
    if (!shows_brush_size(app)) return;
    ImGui::BeginGroup();
    brush_size_controls(app, palette.text_dim);
    if (shows_feather(app)) feather_field(app, palette.text_dim);
    ImGui::EndGroup();
}

}  // namespace tavorline
