// The Info panel: the fill colour's channels, the pointer and the size readout.

#include <imgui.h>

#include "app/editor_app.h"
#include "app/panels/info_panel.h"
#include "panels/panel_bodies.h"
#include "panels/tabs/document_panel_widgets.h"
#include "ui/painter_colors.h"

namespace tavorline {

namespace {

// Each table row pairs a colour channel with a pointer or size value, giving four columns of
// label, value, label, value. Cell padding applies on both sides of a cell, so 5 and 2 produce the
// gaps of 10 and 4.
void info_panel_contents(const InfoReadout& readout, ImU32 label_colour) {
    // 10 px between columns, 4 px between rows.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(5.0f, 2.0f));
    if (ImGui::BeginTable("##info_grid", 4, ImGuiTableFlags_SizingFixedFit)) {
        // The value members are references into `readout`, so no strings are copied; the array
        // must not outlive it.
        const struct {
            const char* left;
            const std::string& left_value;
            const char* right;
            const std::string& right_value;
        } rows[] = {
            {"R:", readout.r, "X:", readout.x},
            {"G:", readout.g, "Y:", readout.y},
            {"B:", readout.b, "W:", readout.w},
            {"A:", readout.a, "H:", readout.h},
        };
        for (const auto& row : rows) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            coloured_text(row.left, label_colour);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(row.left_value.c_str());
            ImGui::TableNextColumn();
            coloured_text(row.right, label_colour);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(row.right_value.c_str());
        }
        // Unlike a child window, a table is ended only when BeginTable returned true. The style
        // variable was pushed before that test, so it is popped in either case.
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace

void info_panel(EditorApp& app) {
    const Palette palette = app.palette;
    // The readout lasts until the call returns, which the references held by the table rows depend
    // on.
    info_panel_contents(info_readout(app), to_im_color(palette.text_dim));
}

}  // namespace tavorline
