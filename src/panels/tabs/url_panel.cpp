/*
 * Draws a text field with an assign button and, under it, one selectable row per suggested URL.
 * Field and rows meet in app.url_input: typing edits it, and the highlighted row is the one equal
 * to it.
 */
#include <imgui.h>

#include <string>

#include "app/editor_app.h"
#include "app/inspector/url_panel.h"
#include "panels/panel_bodies.h"
#include "panels/tabs/inspector_controls.h"
#include "ui/capped_text.h"
#include "ui/accent_selection.h"

namespace tavorline {

namespace {

constexpr float kUrlFieldWidth = 130.0f;

void assign_url_controls(EditorApp& app, Rgba text_dim) {
    ImGui::AlignTextToFramePadding();
    colored_label("URL:", text_dim);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kUrlFieldWidth);
    capped_input_text("##url_input", app.url_input, "https://...");
    ImGui::SameLine();
    bool clicked = ImGui::Button("+");
    // The tooltip test reads the last item, so it has to follow the button directly.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Assign URL to selection");
    if (clicked) assign_typed_url(app);
}

}  // namespace

void url_panel(EditorApp& app) {
    const Palette palette = app.palette;
    assign_url_controls(app, palette.text_dim);
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    int row = 0;
    for (std::string_view suggestion : url_suggestions()) {
        // The row number serves as ID, so suggestions with equal text stay separate widgets.
        ImGui::PushID(row++);
        std::string label(suggestion);
        // Compared with the field as it is now, so a click shows at once.
        if (accent_selectable(label.c_str(), app.url_input == suggestion, palette)) pick_url_suggestion(app, suggestion);
        ImGui::PopID();
    }
}

}  // namespace tavorline
