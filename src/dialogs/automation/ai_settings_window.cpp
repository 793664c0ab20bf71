// The AI Assistant — Endpoint & Key window's body. The fields edit the
// assistant's settings in place; Cancel and Done both close and keep them.

#include <imgui_internal.h>

#include <algorithm>

#include "app/automation/assistant.h"
#include "app/editor_app.h"
#include "dialogs/automation/automation_windows.h"
#include "dialogs/dialog_chrome.h"
#include "dialogs/dialog_rows.h"
#include "net/ai_request.h"
#include "ui/capped_text.h"
#include "ui/window_context.h"
#include "ui/field_focus.h"

namespace tavorline {

namespace {

constexpr float kColumnGap = 6.0f;
constexpr float kRowGap = 4.0f;

// One labelled field. `text` points at the app's own string, and its address also tells the rows
// apart: the loop below compares it to pick out the endpoint and the key.
struct SettingRow {
    const char* label;
    const char* id;
    std::string* text;
    ImGuiInputTextFlags flags;
    // Goes to the status line when the field had to shorten its text.
    const char* cut_message;
};

}  // namespace

void ai_settings_body(EditorApp& app, const Palette& palette, bool& finished) {
    dialog_header(palette, "AI Assistant — Endpoint & Key",
                  "OpenAI-compatible /chat/completions endpoint. Key can also come from TAVORLINE_AI_API_KEY.");

    // The key field masks what it shows and refuses copy and cut.
    const SettingRow rows[] = {
        {"Endpoint:", "##ai_endpoint", &app.ai_base_url, 0, "The endpoint was cut to 64 KiB"},
        {"Model:", "##ai_model", &app.ai_model, 0, "The model name was cut to 64 KiB"},
        {"Key:", "##ai_key", &app.ai_api_key, ImGuiInputTextFlags_Password, "The key was cut to 64 KiB"},
    };
    ImFont* small = window_context().fonts.small ? window_context().fonts.small : ImGui::GetFont();
    // The widest label decides where all fields start. With labels 52, 38 and 24 wide and the gap
    // of 6, each field begins 58 to the right of `left`.
    float label_width = 0.0f;
    for (const SettingRow& row : rows) {
        label_width = std::max(label_width, small->CalcTextSizeA(small->FontSize, FLT_MAX, 0.0f, row.label).x);
    }
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kColumnGap, kRowGap));
    // Read before the first row, since the offset given to SameLine counts from the window's left
    // side and not from the label.
    const float left = ImGui::GetCursorPosX();
    for (const SettingRow& row : rows) {
        ImGui::AlignTextToFramePadding();
        dialog_small_label(palette.text_dim, row.label);
        ImGui::SameLine(left + label_width + kColumnGap);
        ImGui::SetNextItemWidth(-1.0f);
        // The endpoint, first, holds the window's keyboard.
        CappedFieldResult field = row.text == &app.ai_base_url
                                      ? window_text_field(row.id, *row.text, nullptr, row.flags)
                                      : capped_input_text(row.id, *row.text, nullptr, row.flags);
        if (field.cut) app.status = row.cut_message;
        // IsItemDeactivated speaks of the item drawn last, so this check has to stay directly
        // after the field. It is true only in the frame the field stops being active, so the call
        // is made when editing ends and not for each typed character.
        if (row.text == &app.ai_api_key && ImGui::IsItemDeactivated()) ai_key_field_left(app);
    }
    // Ends the tighter spacing before the separators and buttons, and balances the push above.
    ImGui::PopStyleVar();

    ImGui::Separator();
    ImGui::PushTextWrapPos(0.0f);
    dialog_small_label(palette.text_dim,
                       "The endpoint is used for /chat/completions requests. The key is stored in memory only and is "
                       "never written to disk.");
    ImGui::PopTextWrapPos();
    dialog_separator(palette.stroke);

    // The question is the chat window's; it stays in its field.
    if (ImGui::Button("Test request")) send_ai_request(app);
    ImGui::SameLine();
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine();
    // Only Cancel and Done set `finished`; a test request leaves the window open.
    if (ImGui::Button("Cancel")) finished = true;
    ImGui::SameLine();
    if (dialog_button(palette, "Done")) finished = true;
}

}  // namespace tavorline
