// The MCP & Headless CLI Console's body: presets and a typed request handed
// to the MCP handler with the running editor's state, the reply shown and
// copied, and the command lines that scripts can run.

#include <imgui.h>

#include <fmt/format.h>

#include "dialogs/automation/automation_windows.h"
#include "mcp/mcp_console.h"
#include "app/editor_app.h"
#include "dialogs/dialog_chrome.h"
#include "dialogs/dialog_rows.h"
#include "ui/capped_text.h"
#include "ui/fitted_scroll_area.h"
#include "ui/monospace_text.h"
#include "ui/painter_colors.h"
#include "ui/field_focus.h"
#include "mcp/protocol_version.h"

namespace tavorline {

namespace {

constexpr float kReplyAreaMaxHeight = 150.0f;

// Wraps text at the right edge of the content region: a wrap position of 0 means that edge.
// dialog_label draws unformatted text, which does not wrap unless a wrap position is pushed around
// it.
void wrapped_label(Rgba color, std::string_view text) {
    ImGui::PushTextWrapPos(0.0f);
    dialog_label(color, text);
    ImGui::PopTextWrapPos();
}

}  // namespace

// Draws one frame and acts on clicks as it goes. The reply is read after the buttons, so a change
// that a dispatch makes to it during this call shows in the same frame.
void mcp_console_body(EditorApp& app, const Palette& palette, bool& finished) {
    dialog_header(palette, "MCP & Headless CLI Console",
                  "Test the live JSON-RPC server or copy a headless command for scripts and CI.");
    wrapped_label(palette.text_dim,
                  fmt::format("MCP Protocol {} · Tools: tavorline.info, tavorline.apply, tavorline.export, "
                              "tavorline.undo, tavorline.redo, tavorline.listCommands",
                              kMcpProtocolVersion));
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    dialog_strong_label(palette.text, "Headless CLI Commands (run on tavorline):");
    monospace_text_label(palette, kHeadlessCommandLines);
    ImGui::Separator();

    dialog_strong_label(palette.text, "Live MCP JSON-RPC 2.0 Test Request:");
    for (std::size_t i = 0; i < kMcpConsolePresets.size(); ++i) {
        // The first preset starts a new line under the heading; the later ones join its row.
        if (i > 0) ImGui::SameLine();
        std::string label(kMcpConsolePresets[i].label);
        if (ImGui::Button(label.c_str())) run_mcp_console_preset(app, i);
    }

    ImGui::SetNextItemWidth(-1.0f);
    // The field edits app.mcp_request in place, so the Dispatch button below works on this frame's
    // text.
    if (window_text_field("##mcp_request", app.mcp_request).cut) app.status = "The request was cut to 64 KiB";

    if (ImGui::Button("Dispatch JSON-RPC Request")) dispatch_mcp_console(app);
    ImGui::SameLine();
    if (ImGui::Button("Copy Reply")) copy_mcp_reply(app);
    align_to_right_for("Close");
    if (dialog_button(palette, "Close")) finished = true;

    // With no reply yet, neither the rule nor the area is drawn. Rows added below this line would
    // be skipped too.
    if (app.mcp_reply.empty()) return;
    ImGui::Separator();
    if (begin_fitted_scroll_area("mcp_reply", kReplyAreaMaxHeight)) monospace_text_label(palette, app.mcp_reply);
    // Called whether or not the area reported itself open, so it must stay outside the if.
    end_fitted_scroll_area();
}

}  // namespace tavorline
