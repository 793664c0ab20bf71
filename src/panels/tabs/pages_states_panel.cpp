// The shared body of the Pages, States and Layers panels, and its Pages and
// States modes (the Layers mode is in layers_panel.cpp).

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/editor_app.h"
#include "app/object/pages.h"
#include "app/panels/pages_states.h"
#include "doc/document.h"
#include "panels/panel_bodies.h"
#include "panels/tabs/document_panel_widgets.h"
#include "panels/tabs/layers_panel.h"
#include "ui/painter_colors.h"
#include "ui/number_fields.h"
#include "colors/color_controls.h"

namespace tavorline {

namespace {

constexpr float kPageListHeight = 114.0f;
constexpr float kStateListHeight = 110.0f;
// The list clippers work out scroll positions from this height plus the item spacing, so whatever
// a row draws has to keep to it.
constexpr float kRowHeight = 16.0f;
constexpr float kDelayFieldWidth = 84.0f;
// Between the swatch or number and the label of a row.
constexpr float kRowGap = 6.0f;

// A list area at most `limit` high that leaves the control row under it in view.
bool begin_list(const char* id, float limit, std::size_t rows) {
    // A row takes its own height and the spacing below it: with a spacing of 4 that is 20, so 3
    // rows have a content height of 60. Counts above 1000 are treated as 1000.
    const float row = kRowHeight + ImGui::GetStyle().ItemSpacing.y;
    const float content = static_cast<float>(std::min<std::size_t>(rows, 1000)) * row;
    return ImGui::BeginChild(id, ImVec2(0.0f, fitted_list_height(limit, button_row_height(), 3.0f * row, content)),
                             false);
}

void pages_body(EditorApp& app) {
    const Palette palette = app.palette;
    const std::size_t count = app.doc.pages.size();
    const std::size_t current_index = current_page_index(app.doc);
    // A click is only noted while the rows are drawn. Acting on it inside the loop could change
    // the page list that the loop and the clipper are still walking, with `count` already fixed.
    std::optional<std::size_t> clicked;
    if (begin_list("##page_list", kPageListHeight, count)) {
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(count), kRowHeight + ImGui::GetStyle().ItemSpacing.y);
        // Only the rows in view are submitted; the clipper reserves the space of the others, so a
        // long list costs no more than a short one.
        while (clipper.Step()) {
            for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
                const auto i = static_cast<std::size_t>(row);
                const bool current = i == current_index;
                // The rows share the id "##page_row", and the row number keeps them apart.
                ImGui::PushID(row);
                // Reserves a 22 by 16 box in the layout, whose screen rectangle then tells the
                // painter where to draw the swatch.
                ImGui::Dummy(ImVec2(22.0f, kRowHeight));
                const ImVec2 min = ImGui::GetItemRectMin();
                const ImVec2 max = ImGui::GetItemRectMax();
                ImDrawList* painter = ImGui::GetWindowDrawList();
                painter->AddRectFilled(min, max, to_im_color(app.doc.pages[i].bg_color));
                // Drawn after the fill, so that the outline stays visible on top of it.
                painter->AddRect(min, max, to_im_color(current ? palette.selection : palette.stroke));
                ImGui::SameLine(0.0f, kRowGap);
                if (document_text_selectable("##page_row", page_row_label(app, i), current, kRowHeight,
                                             to_im_color(palette.text))) {
                    clicked = i;
                }
                ImGui::PopID();
            }
        }
    }
    // EndChild() has to run even when begin_list() returned false, unlike the End calls of combos
    // and tables.
    ImGui::EndChild();
    ImGui::Separator();

    coloured_text(page_count_label(count), to_im_color(palette.text_dim));
    ImGui::SameLine();
    const ImU32 well = to_im_color(palette.well);
    // Chooses the colour of the icon and nothing more; a click is passed on to
    // delete_page_from_panel() whatever the value is.
    const bool can_delete = can_delete_page(app);
    const bool delete_clicked = panel_icon_button(
        "##delete_page", 59, to_im_color(can_delete ? palette.text : palette.text_dim), well, "Delete Page");
    ImGui::SameLine();
    const bool add_clicked = panel_icon_button("##new_page", 0, to_im_color(palette.text), well, "New Page");
    ImGui::SameLine();
    const bool duplicate_clicked =
        panel_icon_button("##duplicate_page", 8, to_im_color(palette.text), well, "Duplicate Page");

    // The row click goes first, while its index still matches the list as it was drawn. Deleting
    // or adding a page may shift the indices.
    if (clicked) click_page_row(app, *clicked);
    if (delete_clicked) delete_page_from_panel(app);
    if (add_clicked) add_page(app);
    if (duplicate_clicked) duplicate_page_from_panel(app);
}

void states_body(EditorApp& app) {
    const Palette palette = app.palette;
    // A reference into the document. It is read only before the writes at the end, since adding
    // states may move or replace what it refers to.
    const Page& page = current_page_ref(app.doc);
    const std::size_t count = page.states.size();
    const std::size_t current = page.current_state;
    std::optional<std::size_t> clicked;
    // Holds the row and its new delay, so that the write can wait until the list has been drawn.
    std::optional<std::pair<std::size_t, int>> delay_changed;
    if (begin_list("##state_list", kStateListHeight, count)) {
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(count), kRowHeight + ImGui::GetStyle().ItemSpacing.y);
        while (clipper.Step()) {
            for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
                const auto i = static_cast<std::size_t>(row);
                ImGui::PushID(row);
                coloured_text(state_number_label(i), to_im_color(palette.text_dim));
                ImGui::SameLine(0.0f, kRowGap);
                // The label gets what the delay field and one gap leave over: of 250 free, 250 -
                // 84 - 6 = 160. The floor of 1 keeps the width positive in a very narrow panel.
                const float label_width =
                    std::max(ImGui::GetContentRegionAvail().x - kDelayFieldWidth - kRowGap, 1.0f);
                if (document_text_selectable("##state_row", state_row_label(app, i), i == current, kRowHeight,
                                             to_im_color(palette.text), label_width)) {
                    clicked = i;
                }
                ImGui::SameLine(0.0f, kRowGap);
                // The limit is applied to the unsigned value, so a huge stored delay cannot become
                // negative as an int. The field counts hundredths of a second: 50 reads "50
                // /100s", half a second.
                int delay = static_cast<int>(std::min<std::uint32_t>(page.states[i].delay_cs, kMaxStateDelay));
                ImGui::SetNextItemWidth(kDelayFieldWidth);
                // The low vertical padding keeps the field close to the fixed row height that the
                // clipper counts on.
                ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4.0f, 1.0f));
                if (drag_whole_number("##state_delay", delay, 0.25f, static_cast<int>(kMinStateDelay),
                                   static_cast<int>(kMaxStateDelay), "%d /100s", ImGuiSliderFlags_AlwaysClamp)) {
                    delay_changed = {i, delay};
                }
                ImGui::PopStyleVar();
                ImGui::PopID();
            }
        }
    }
    ImGui::EndChild();
    ImGui::Separator();

    // The box writes straight into the app's flag; unlike the buttons beside it, it needs no call
    // after the drawing.
    ImGui::Checkbox("Onion", &app.onion_skin);
    ImGui::SameLine();
    const bool tween_clicked = ImGui::Button("Tween 3x");
    ImGui::SameLine();
    const ImU32 well = to_im_color(palette.well);
    const bool add_clicked =
        panel_icon_button("##new_state", 0, to_im_color(palette.text), well, "New Animation State");
    ImGui::SameLine();
    const bool duplicate_clicked =
        panel_icon_button("##duplicate_state", 8, to_im_color(palette.text), well, "Duplicate State");

    // The delay and the row click carry indices from the drawn list, so they run before the calls
    // that may add states.
    if (delay_changed) set_state_delay(app, delay_changed->first, delay_changed->second, held_gesture());
    if (clicked) click_state_row(app, *clicked);
    if (tween_clicked) tween_three_states(app);
    if (add_clicked) add_state(app);
    if (duplicate_clicked) duplicate_state(app);
}

}  // namespace

// Mode 0 is Pages and 1 is States; any other value, including one out of range, shows Layers.
void pages_states_layers_panel(EditorApp& app) {
    switch (app.layers_panel_mode) {
        case 0: pages_body(app); break;
        case 1: states_body(app); break;
        default: layers_panel_body(app); break;
    }
}

}  // namespace tavorline
