// The AI Chat window's body: the header row, the transcript, the status
// row, the question field with Send and Clear, and the context row. What the
// buttons ask for is carried out by the windows step after the body.

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/automation/assistant.h"
#include "app/editor_app.h"
#include "dialogs/automation/assistant_rows.h"
#include "dialogs/automation/automation_windows.h"
#include "dialogs/dialog_rows.h"
#include "ui/capped_text.h"
#include "ui/painter_colors.h"
#include "ui/spinner.h"
#include "ui/text_frame.h"
#include "ui/window_context.h"
#include "ui/accent_selection.h"
#include "ui/field_focus.h"

namespace tavorline {

namespace {

// Floor for the transcript in a low window. With 200 pixels left and a footer of 190 it would get
// 10; it gets 64 instead, and the rows below run past the bottom.
constexpr float kTranscriptMinHeight = 64.0f;
constexpr float kEntryPadding = 6.0f;
constexpr float kEntryGap = 3.0f;
constexpr float kScopeComboWidth = 104.0f;
// What lies below the transcript before it was measured once.
constexpr float kFooterEstimate = 190.0f;

// The settings and console buttons only raise a flag in `requests`; copying the config happens at
// once, inside this call.
void header_row(EditorApp& app, const Palette& palette, bool configured, AiChatRequests& requests) {
    if (small_button("⚙ Settings", palette.text, "Configure AI endpoint, model and key")) requests.open_settings = true;
    ImGui::SameLine();
    if (small_button("MCP console", palette.text, "Open the live MCP JSON-RPC console")) requests.open_console = true;
    ImGui::SameLine();
    if (small_button("Copy MCP config", palette.text, "Copy the Tavorline MCP client configuration to the clipboard")) {
        copy_mcp_client_config(app);
    }
    const char* state = configured ? "● configured" : "○ not configured";
    // The state stands against the right edge, so its width has to be known before it is drawn:
    // with the edge at 400 and a text 80 wide it starts at 320.
    ImFont* small = window_context().fonts.small ? window_context().fonts.small : ImGui::GetFont();
    float width = small->CalcTextSizeA(small->FontSize, FLT_MAX, 0.0f, state).x;
    ImGui::SameLine(std::max(ImGui::GetWindowContentRegionMax().x - width,
                             ImGui::GetCursorPosX() + ImGui::GetStyle().ItemSpacing.x));
    ImGui::AlignTextToFramePadding();
    dialog_small_label(configured ? palette.accent : palette.text_dim, state);
}

void transcript(const EditorApp& app, const Palette& palette, float height) {
    // The floor also keeps the height above zero: the toolkit reads a zero or negative child
    // height as space to fill or to leave free, not as a size.
    ImGui::BeginChild("ai_transcript", ImVec2(0.0f, std::max(height, kTranscriptMinHeight)), false);
    if (app.ai_transcript.empty()) {
        ImGui::PushTextWrapPos(0.0f);
        dialog_small_label(palette.text_dim,
                           "Ask about the selection, the page, or the whole document. Context scope is set in the "
                           "footer below.");
        ImGui::PopTextWrapPos();
    }
    TextFrameStyle style;
    style.font = window_context().fonts.small;
    style.text = palette.text;
    style.padding = kEntryPadding;
    for (std::size_t i = 0; i < app.ai_transcript.size(); ++i) {
        const ChatMessage& message = app.ai_transcript[i];
        // Colour alone tells the speakers apart.
        const bool user = message.role == "user";
        style.fill = user ? palette.panel_alt : palette.well;
        style.outline = user ? palette.accent : palette.stroke;
        // The index keeps the ids of two messages with the same text apart.
        ImGui::PushID(static_cast<int>(i));
        text_frame(message.text, style);
        ImGui::PopID();
        // This gap comes on top of the style's item spacing.
        ImGui::Dummy(ImVec2(0.0f, kEntryGap));
    }
    ImGui::EndChild();
}

void status_row(const EditorApp& app, const Palette& palette) {
    if (app.ai_pending) {
        spinner("ai_chat_spinner", palette.accent);
        ImGui::SameLine();
    }
    small_capped_text(palette.text_dim, app.ai_status);
}

// The two-row question field; its hint is drawn over it while it is empty,
// as the toolkit's multi-line field has none.
void question_field(EditorApp& app) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // Two lines plus the frame's padding above and below: with a 13 pixel line and 3 of padding,
    // 32.
    const float height = ImGui::GetTextLineHeight() * 2.0f + style.FramePadding.y * 2.0f;
    CappedFieldResult field =
        window_text_field("##ai_prompt", app.ai_prompt, nullptr, 0, ImVec2(-1.0f, height));
    if (field.cut) app.status = "The question was cut to 64 KiB";
    if (app.ai_prompt.empty() && !field.active) {
        // This is the rectangle of the last item, so nothing may be laid out between the field and
        // here.
        ImVec2 at = ImGui::GetItemRectMin();
        at.x += style.FramePadding.x;
        at.y += style.FramePadding.y;
        ImGui::GetWindowDrawList()->AddText(at, ImGui::GetColorU32(ImGuiCol_TextDisabled),
                                            "Ask about the selection, the page, or the document…");
    }
}

void context_row(EditorApp& app, const Palette& palette) {
    ImGui::AlignTextToFramePadding();
    dialog_small_label(palette.text_dim, "Context:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kScopeComboWidth);
    std::string current(ai_scope_label(app.ai_context_scope));
    if (ImGui::BeginCombo("##ai_scope", current.c_str())) {
        // The choice goes straight into the app's state, which the More menu of the assistant tab
        // also edits, so both show the same scope.
        for (AiContextScope scope : {AiContextScope::Selection, AiContextScope::Page, AiContextScope::Document}) {
            std::string label(ai_scope_label(scope));
            if (accent_selectable(label.c_str(), scope == app.ai_context_scope, palette)) app.ai_context_scope = scope;
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    ImGui::Checkbox("Include editor context", &app.ai_include_context);
}

}  // namespace

void ai_chat_body(EditorApp& app, const Palette& palette, bool ready, AiChatRequests& requests) {
    header_row(app, palette, ready, requests);
    ImGui::Separator();
    small_strong_label(palette.text_dim, "TRANSCRIPT");

    // The transcript takes what the rows below leave, as measured last frame.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    // Key and storage belong to this window. Both are taken before the transcript's child begins,
    // inside which the toolkit's current storage is the child's.
    const ImGuiID footer_key = ImGui::GetID("ai_chat_footer");
    const float footer = storage->GetFloat(footer_key, kFooterEstimate);
    // With 400 pixels left and the first estimate of 190 the transcript gets 210.
    transcript(app, palette, ImGui::GetContentRegionAvail().y - footer);
    const float footer_top = ImGui::GetCursorPosY();

    ImGui::Separator();
    status_row(app, palette);
    question_field(app);

    // A disabled button reports no click, so `send` stays false while sending is not enabled.
    // Clear stands outside the pair and is not affected.
    ImGui::BeginDisabled(!ai_send_enabled(app));
    if (accent_button(palette, "Send")) requests.send = true;
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Clear")) requests.clear_transcript = true;

    ImGui::Separator();
    context_row(app, palette);
    ImGui::PushTextWrapPos(0.0f);
    dialog_small_label(palette.text_dim, "RAG: built-in document summary only. No external memory store is configured.");
    ImGui::PopTextWrapPos();
    // The measure includes the item spacing after the last row. That makes up for the spacing
    // between transcript and footer, so once the height has settled the last row ends at the
    // bottom of the space available.
    const float measured = ImGui::GetCursorPosY() - footer_top;
    // Stored for the next frame. If the rows grew from 190 to 196, this frame was still split with
    // 190; the repaint asked for below lets the next one draw the transcript 6 pixels shorter. A
    // difference of up to half a pixel asks for none, so a settled window does not keep repainting
    // itself.
    storage->SetFloat(footer_key, measured);
    // The spinner coming or going changes the rows' height; an idle window
    // would keep the old split until the next input.
    if (std::fabs(measured - footer) > 0.5f) request_repaint(0.0);
}

}  // namespace tavorline
