// The History panel: the recorded steps and the Undo, Redo, Replay and Clear buttons.

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/object/live_filters.h"
#include "app/panels/history_panel.h"
#include "panels/panel_bodies.h"
#include "panels/tabs/document_panel_widgets.h"
#include "ui/painter_colors.h"

namespace tavorline {

namespace {

// The most the step list may take, in pixels; a shorter history gets a shorter list.
constexpr float kListHeight = 100.0f;

}  // namespace

// Button and row clicks are only noted while the panel is drawn and are acted on at the end, so
// the row labels and the disabled states of one frame all come from the same history.
void history_panel(EditorApp& app) {
    const Palette palette = app.palette;
    std::optional<std::size_t> clicked;
    // Either stack is enough to show the list, so it stays after every step has been undone and
    // only redo steps remain.
    if (!app.undo_stack.empty() || !app.redo_stack.empty()) {
        const std::vector<std::string> rows = history_row_labels(app);
        const float row = ImGui::GetTextLineHeightWithSpacing();
        // With 17 px lines and 8 px padding, three rows need 67 px and get them, while five need
        // 101 px and are held to 100. Counting at least one row keeps the list from collapsing if
        // there are no labels.
        const float needed = static_cast<float>(std::max<std::size_t>(rows.size(), 1)) * row +
                             2.0f * ImGui::GetStyle().WindowPadding.y;
        if (ImGui::BeginChild("##history_list", ImVec2(0.0f, std::min(needed, kListHeight)), false)) {
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // The index serves as the id because two steps may have the same label.
                ImGui::PushID(static_cast<int>(i));
                if (document_text_selectable("##history_row", rows[i], i + 1 == rows.size(),
                                             ImGui::GetTextLineHeight(), to_im_color(palette.text))) {
                    clicked = i;
                }
                ImGui::PopID();
            }
            // The newest step in view as steps are added.
            if (!rows.empty() && ImGui::GetScrollMaxY() > 0.0f && app.undo_stack.size() != 0 &&
                ImGui::IsWindowAppearing()) {
                ImGui::SetScrollHereY(1.0f);
            }
        }
        // ImGui requires EndChild even when BeginChild returned false, so it stays outside the
        // condition.
        ImGui::EndChild();
    } else {
        coloured_text("No history steps recorded yet.", to_im_color(palette.text_dim));
    }

    ImGui::BeginDisabled(app.undo_stack.empty());
    const bool undo_clicked = ImGui::Button("Undo");
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(app.redo_stack.empty());
    const bool redo_clicked = ImGui::Button("Redo");
    ImGui::EndDisabled();
    ImGui::SameLine();
    const bool can_replay = app.primary_selection.has_value();
    ImGui::BeginDisabled(!can_replay);
    const bool replay_clicked = ImGui::Button("Replay");
    ImGui::EndDisabled();
    // Without this flag a disabled button would not count as hovered, and the hint would be
    // missing just when nothing is selected.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        ImGui::SetTooltip("Duplicate and repeat last transformation");
    }
    ImGui::SameLine();
    const bool clear_clicked = ImGui::Button("Clear");

    if (clicked) jump_to_history_row(app, *clicked);
    // The stacks are tested again here because a row jump just above runs first, after the buttons
    // were drawn.
    if (undo_clicked && !app.undo_stack.empty()) undo(app);
    if (redo_clicked && !app.redo_stack.empty()) redo(app);
    if (replay_clicked && can_replay) replay_last_step(app);
    if (clear_clicked) clear_history(app);
}

}  // namespace tavorline
