#include "ui/field_focus.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <functional>

#include "ui/window_context.h"

namespace tavorline {

namespace {

bool any_mouse_button_down() {
    for (bool down : ImGui::GetIO().MouseDown) {
        if (down) return true;
    }
    return false;
}

enum class Take { No, SelectAll, KeepCaret, CaretAtEnd };

// Whether a field of the current window may take the keyboard in this frame.
bool keyboard_free_for_field() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // A focus request while another item is active would take its active id
    // and spoil that click or edit; a held button may be a click under way.
    if (ImGui::IsAnyItemActive() || any_mouse_button_down()) return false;
    // Only the window in front takes the keyboard (of windows opened
    // together, the one drawn last), and only when no field drawn before in
    // this frame has asked for it (the command palette, over everything).
    return ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows) && g.NavActivateInputId == 0 &&
           window_context().keyboard_claimed_frame != g.FrameCount;
}

// The field took the keyboard: Tab goes on from it, since the keyboard's
// place in the window is the field, not the first control that the window's
// opening chose for it earlier in this frame.
void keyboard_place_is(ImGuiWindow* window, ImGuiID field_id) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    g.NavInitRequest = false;
    g.NavInitResultId = 0;
    if (g.NavId != field_id) ImGui::SetFocusID(field_id, window);
}

// Whether the field takes the keyboard in this frame, and how.
Take field_takes_focus(ImGuiWindow* window, ImGuiID field_id, bool multiline, ImGuiID opening_key,
                       ImGuiID missed_key) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiStorage* storage = ImGui::GetStateStorage();
    if (window->RootWindow->Appearing) storage->SetBool(opening_key, true);
    // A press in the window on no widget (the pointer hovered none in the
    // frame before either: a press comes a frame after its pointer); it ends
    // the field's editing, if it was on.
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        const bool missed = g.HoveredId == 0 && g.HoveredIdPreviousFrame == 0 &&
                            ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows);
        storage->SetBool(missed_key, missed);
    }
    if (g.ActiveId == field_id) {
        storage->SetBool(opening_key, false);
        return Take::No;
    }
    if (!keyboard_free_for_field()) return Take::No;
    if (storage->GetBool(opening_key)) return multiline ? Take::CaretAtEnd : Take::SelectAll;
    if (!storage->GetBool(missed_key)) return Take::No;
    // The toolkit keeps the caret of the field it edited last.
    if (ImGui::GetInputTextState(field_id)) return Take::KeepCaret;
    // Otherwise the field starts with all its text selected, and characters
    // of this frame would replace it before the caret is moved: wait for a
    // frame without any.
    if (g.IO.InputQueueCharacters.Size > 0) return Take::No;
    return Take::CaretAtEnd;
}

// Kept in a dialog's root window, whose memory goes with the toolkit's.
ImGuiID dialog_mark_key() { return ImHashStr("##tavorline_dialog_window"); }

}  // namespace

void mark_dialog_window() { ImGui::GetCurrentWindow()->RootWindow->StateStorage.SetBool(dialog_mark_key(), true); }

void forget_dialog_window(ImGuiWindow* window) {
    if (!window) return;
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow* root = window->RootWindow;
    root->StateStorage.SetBool(dialog_mark_key(), false);
    // A field of the closed window lets go of the keyboard now: kept till the
    // toolkit notices it is gone (a frame later), it would go on with its
    // text and caret in a window opened again at once.
    if (g.ActiveId != 0 && g.ActiveIdWindow && g.ActiveIdWindow->RootWindow == root) ImGui::ClearActiveID();
    // Opened again in the next frame, the window opens as after any pause:
    // the toolkit tells an opening by a frame it was not drawn in.
    root->LastFrameActive = std::min(root->LastFrameActive, g.FrameCount - 1);
}

bool dialog_has_keyboard() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    if (!g.NavWindow) return false;
    // Checked before the windows are drawn: the one in front last frame.
    ImGuiWindow* root = g.NavWindow->RootWindow;
    return root && root->WasActive && root->StateStorage.GetBool(dialog_mark_key(), false);
}

void claim_keyboard_for_frame() { window_context().keyboard_claimed_frame = ImGui::GetFrameCount(); }

CappedFieldResult window_text_field(const char* id, std::string& text, const char* hint, ImGuiInputTextFlags flags,
                                    std::optional<ImVec2> multiline_size) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID field_id = window->GetID(id);
    ImGui::PushID(id);
    const ImGuiID opening_key = ImGui::GetID("##opening");
    const ImGuiID missed_key = ImGui::GetID("##missed_click");
    ImGui::PopID();

    Take take = field_takes_focus(window, field_id, multiline_size.has_value(), opening_key, missed_key);
    if (take != Take::No) {
        // The field starts editing as when it is reached from the keyboard.
        g.NavActivateInputId = field_id;
        if (take == Take::KeepCaret) g.NavActivateFlags |= ImGuiActivateFlags_TryToPreserveState;
    }
    CappedFieldResult result = capped_input_text(id, text, hint, flags, multiline_size);
    if (take != Take::No && g.ActiveId == field_id) {
        ImGui::GetStateStorage()->SetBool(opening_key, false);
        ImGui::GetStateStorage()->SetBool(missed_key, false);
        keyboard_place_is(window, field_id);
    }
    if (take == Take::CaretAtEnd && g.ActiveId == field_id) {
        if (ImGuiInputTextState* state = ImGui::GetInputTextState(field_id)) {
            state->Stb.cursor = state->CurLenW;
            state->ClearSelection();
        }
    }
    return result;
}

bool opening_number_field(const char* id, const std::function<bool()>& field) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID field_id = window->GetID(id);
    ImGui::PushID(id);
    const ImGuiID opening_key = ImGui::GetID("##opening");
    ImGui::PopID();
    ImGuiStorage* storage = ImGui::GetStateStorage();
    if (window->RootWindow->Appearing) storage->SetBool(opening_key, true);
    // Kept from the opening until the field can take the keyboard (a button
    // still held, a window in front), then taken once; a control of the
    // dialog that the user took first keeps the keyboard.
    if (g.ActiveId != 0 && g.ActiveId != field_id && g.ActiveIdWindow &&
        g.ActiveIdWindow->RootWindow == window->RootWindow) {
        storage->SetBool(opening_key, false);
    }
    const bool take = storage->GetBool(opening_key) && g.ActiveId != field_id && keyboard_free_for_field();
    if (take) {
        // The field starts typing as when Tab reaches it: its text selected.
        g.NavActivateInputId = field_id;
        g.NavActivateFlags = ImGuiActivateFlags_PreferInput;
        // The keyboard's place, so that the field is drawn even while its
        // new window, hidden in its first frame to be measured, clips it.
        ImGui::SetFocusID(field_id, window);
    }
    const bool changed = field();
    if (g.ActiveId == field_id) {
        storage->SetBool(opening_key, false);
        if (take) keyboard_place_is(window, field_id);
    }
    return changed;
}

}  // namespace tavorline
