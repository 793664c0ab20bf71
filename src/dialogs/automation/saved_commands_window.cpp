// The Manage Saved Commands window's body: the saved names with a Run
// button each, and a field to save another name.

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/automation/saved_commands.h"
#include "app/editor_app.h"
#include "dialogs/automation/automation_windows.h"
#include "dialogs/dialog_chrome.h"
#include "dialogs/dialog_rows.h"
#include "ui/capped_text.h"
#include "ui/fitted_scroll_area.h"
#include "ui/field_focus.h"

namespace tavorline {

namespace {

constexpr float kListMaxHeight = 170.0f;
constexpr std::size_t kShownNameBytes = 512;

}  // namespace

void saved_commands_body(EditorApp& app, const Palette& palette, bool& finished) {
    dialog_header(palette, "Saved Commands", "Reusable automation steps and batch actions for the current document.");

    // The clicked name runs once the list is drawn, so no operation runs
    // while the list is being walked.
    std::optional<std::size_t> run;
    if (begin_fitted_scroll_area("saved_commands_list", kListMaxHeight)) {
        const float run_width = ImGui::CalcTextSize("Run").x + ImGui::GetStyle().FramePadding.x * 2.0f;
        for (std::size_t i = 0; i < app.saved_commands.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            ImGui::AlignTextToFramePadding();
            // Names are the user's own text of any length: a row shows its start.
            dialog_label(palette.text, cut_to_cap(app.saved_commands[i], kShownNameBytes));
            ImGui::SameLine(std::max(ImGui::GetWindowContentRegionMax().x - run_width,
                                     ImGui::GetCursorPosX() + ImGui::GetStyle().ItemSpacing.x));
            if (ImGui::Button("Run")) run = i;
            ImGui::Separator();
            ImGui::PopID();
        }
    }
    end_fitted_scroll_area();
    if (run) run_saved_command(app, std::string(app.saved_commands[*run]));

    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    ImGui::AlignTextToFramePadding();
    dialog_label(palette.text, "New command:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-1.0f);
    if (window_text_field("##saved_command_name", app.saved_command_name, "Name this command").cut) {
        app.status = "The command name was cut to 64 KiB";
    }

    dialog_separator(palette.stroke);
    if (dialog_button(palette, "Save Step")) save_saved_command(app);
    align_to_right_for("Close");
    if (ImGui::Button("Close")) finished = true;
}

}  // namespace tavorline
