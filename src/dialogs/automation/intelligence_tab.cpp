/*
 * Receives the assistant's replies and draws its tab: a header row with the chat toggle and the
 * More menu, then a status row. Each frame it polls first, so the rows show the state the poll
 * left, and it asks for the repaint that fits the result. The toggle and the menu act directly on
 * the app's flags and settings. The chat window edits the same context scope and context flag, so
 * a change in one place shows in the other.
 */
#include "dialogs/automation/intelligence_tab.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/automation/assistant.h"
#include "app/editor_app.h"
#include "base/utf8.h"
#include "dialogs/automation/assistant_rows.h"
#include "dialogs/dialog_rows.h"
#include "mcp/protocol_version.h"
#include "net/ai_request.h"
#include "ui/accent_selection.h"
#include "ui/capped_text.h"
#include "ui/spinner.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

constexpr float kMoreComboWidth = 216.0f;
const ImVec2 kChatButtonMinimum(84.0f, 24.0f);
// Each waiting frame asks for the next one, so polling goes on without any input, about eight
// times a second.
constexpr double kWaitingRepaintSeconds = 0.12;
constexpr std::size_t kShownModelBytes = 512;

void vertical_separator() {
    ImGui::SameLine();
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine();
}

bool menu_button(const char* label) {
    // A plain button leaves the popup open, so it is closed by hand; this must be called inside
    // the open popup. The rest of the menu is still drawn in this frame.
    if (!ImGui::Button(label)) return false;
    ImGui::CloseCurrentPopup();
    return true;
}

bool menu_choice(const char* label, bool selected, const Palette& palette) {
    // A selectable closes the popup by itself.
    return accent_selectable(label, selected, palette);
}

void more_menu(EditorApp& app, const Palette& palette) {
    ImGui::SetNextItemWidth(kMoreComboWidth);
    // The whole menu, not the toolkit's list height.
    ImGui::SetNextWindowSizeConstraints(ImVec2(kMoreComboWidth, 0.0f), ImVec2(FLT_MAX, FLT_MAX));
    if (!ImGui::BeginCombo("##ai_more", "More ▾")) return;
    small_strong_label(palette.text_dim, "AI ASSISTANT");
    if (menu_button("Configure endpoint…")) app.ai_settings_visible = true;
    // The model may come from the environment, of any length.
    std::string_view model = cut_to_cap(trim_white_space(app.ai_model), kShownModelBytes);
    // The name was trimmed before the cut, so leading blanks do not use up the 512 bytes, and a
    // name of blanks alone counts as not set.
    dialog_small_label(palette.text_dim, model.empty() ? std::string("Model: (not set)") : fmt::format("Model: {}", model));
    ImGui::Separator();

    small_strong_label(palette.text_dim, "MCP SERVER");
    if (menu_button("Copy client config")) copy_mcp_client_config(app);
    if (menu_button("Open MCP console…")) app.mcp_console_visible = true;
    dialog_small_label(palette.text_dim, fmt::format("stdio · {}", kMcpProtocolVersion));
    ImGui::Separator();

    small_strong_label(palette.text_dim, "MEMORY / RAG");
    // Two entries over one flag: one of them is marked at a time, and choosing the marked one
    // changes nothing.
    if (menu_choice("Built-in document summary", app.ai_include_context, palette)) app.ai_include_context = true;
    if (menu_choice("No context", !app.ai_include_context, palette)) app.ai_include_context = false;
    // The popup has no upper width limit, so without this wrap position the long text would
    // stretch it.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kMoreComboWidth);
    dialog_small_label(palette.text_dim,
                       "No external memory store is configured. Retrieval is structural (selection / page / document "
                       "metadata), never fabricated search results.");
    ImGui::PopTextWrapPos();
    ImGui::Separator();

    small_strong_label(palette.text_dim, "CHAT");
    for (AiContextScope scope : {AiContextScope::Selection, AiContextScope::Page, AiContextScope::Document}) {
        std::string label = fmt::format("Context: {}", ai_scope_label(scope));
        if (menu_choice(label.c_str(), app.ai_context_scope == scope, palette)) app.ai_context_scope = scope;
    }
    if (menu_button("Clear transcript")) clear_ai_transcript(app);
    if (menu_button("Hide chat widget")) app.ai_chat_visible = false;
    ImGui::EndCombo();
}

}  // namespace

void intelligence_tab(EditorApp& app) {
    // The only place where a request's result is received.
    // A reply that came in changes the status line, drawn earlier in the frame.
    AiPoll poll = poll_ai_reply(app);
    if (poll == AiPoll::Waiting) request_repaint(kWaitingRepaintSeconds);
    if (poll == AiPoll::Received) request_repaint(0.0);

    const bool configured = ai_configured(app);
    const Palette palette = app.palette;

    // The header row, its parts centred on the chat button's height.
    const UiFonts& fonts = window_context().fonts;
    const float row_top = ImGui::GetCursorPosY();
    const float row_height = std::max(kChatButtonMinimum.y, ImGui::GetFrameHeight());
    // Each part is centred from `row_top`, since SameLine goes back to the height of the part
    // before. A 13 pixel text in a 24 pixel row starts 5 lower, 5.5 rounded down.
    auto centre = [&](float height) { ImGui::SetCursorPosY(row_top + std::floor((row_height - height) * 0.5f)); };
    const float small_height = fonts.small ? fonts.small->FontSize : ImGui::GetFontSize();
    centre(ImGui::GetFontSize());
    dialog_label(configured ? palette.accent : palette.text_dim, "●");
    ImGui::SameLine();
    centre(small_height);
    small_strong_label(palette.accent, "AI Assistant");
    ImGui::SameLine();
    centre(small_height);
    dialog_small_label(configured ? palette.text : palette.text_dim, configured ? "Configured" : "Not configured");
    ImGui::SameLine();
    centre(row_height);
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine();
    centre(row_height);
    // The part from ### on alone makes the id, so the button stays the same item when its text
    // changes with the click.
    if (accent_button(palette, app.ai_chat_visible ? "Hide Chat###ai_chat_toggle" : "AI Chat###ai_chat_toggle",
                      kChatButtonMinimum)) {
        app.ai_chat_visible = !app.ai_chat_visible;
    }
    ImGui::SameLine();
    centre(ImGui::GetFrameHeight());
    more_menu(app, palette);
    // The centring moved the cursor by hand, so the next row is held below the header's full
    // height: with the top at 10, a height of 24 and spacing of 4, it starts no higher than 38.
    ImGui::SetCursorPosY(std::max(ImGui::GetCursorPosY(), row_top + row_height + ImGui::GetStyle().ItemSpacing.y));

    // The status row: a spinner while a request runs, the scope and the
    // assistant's status.
    if (app.ai_pending) {
        spinner("ai_tab_spinner", palette.accent);
        ImGui::SameLine();
    }
    ImGui::AlignTextToFramePadding();
    dialog_small_label(palette.accent, fmt::format("Scope: {}", ai_scope_label(app.ai_context_scope)));
    vertical_separator();
    small_capped_text(palette.text_dim, app.ai_status);
}

}  // namespace tavorline
