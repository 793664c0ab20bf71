// The Check for Updates window's body: the outcome of the last check, and
// buttons to check again, open the releases page and copy the version line.

#include <imgui.h>

#include <fmt/format.h>

#include "app/automation/update_window.h"
#include "app/editor_app.h"
#include "base/version.h"
#include "dialogs/automation/automation_windows.h"
#include "dialogs/dialog_chrome.h"
#include "dialogs/dialog_rows.h"
#include "ui/capped_text.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

void update_check_body(EditorApp& app, const Palette& palette, bool& finished) {
    dialog_header(palette, "Check for Updates", "Tavorline can check GitHub Releases for a newer build.");
    dialog_strong_label(palette.accent, fmt::format("Tavorline v{}", kProgramVersion));
    ImGui::Dummy(ImVec2(0.0f, 6.0f));

    // The outcome names the release tag, raw network text of any length.
    CappedTextStyle outcome;
    capped_text(app.update_status, outcome);
    if (app.latest_release_tag) {
        CappedTextStyle tag;
        tag.font = window_context().fonts.small;
        tag.color = to_im_vec4(palette.text_dim);
        capped_text(fmt::format("Latest GitHub Release: {}", *app.latest_release_tag), tag);
    }
    ImGui::Dummy(ImVec2(0.0f, 10.0f));

    if (dialog_button(palette, "Check Now")) check_for_updates(app);
    ImGui::SameLine();
    if (ImGui::Button("Open Releases Page")) open_releases_page(app);
    dialog_separator(palette.stroke);
    if (ImGui::Button("Copy Version Info")) copy_version_info(app);
    align_to_right_for("Close");
    if (dialog_button(palette, "Close")) finished = true;
}

}  // namespace tavorline
