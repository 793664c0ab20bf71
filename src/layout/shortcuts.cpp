#include "layout/shortcuts.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>

#include "app/editor_app.h"
#include "canvas/inline_text_editor.h"
#include "ui/field_focus.h"
#include "ui/popover.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

using namespace shortcut;

const KeyEvent* key_press(const InputEvent& input) {
    const auto* key = std::get_if<KeyEvent>(&input.event);
    return key && key->pressed ? key : nullptr;
}

// Indices of the unconsumed presses that pass the test.
template <class Test>
std::vector<std::size_t> presses(const std::vector<InputEvent>& events, Test test) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].consumed) continue;
        if (const KeyEvent* key = key_press(events[i]); key && test(*key)) found.push_back(i);
    }
    return found;
}

bool menu_keeps(Key key) {
    return key == Key::ArrowLeft || key == Key::ArrowRight || key == Key::ArrowUp || key == Key::ArrowDown ||
           key == Key::Enter || key == Key::Space;
}

// A fixed test that fired: its presses are taken out, and it is the frame's action.
ShortcutDecision fired(std::vector<std::size_t> consumed, ShortcutAction action, bool clear_focus = false) {
    ShortcutDecision decision;
    decision.action = std::move(action);
    decision.consume = std::move(consumed);
    decision.clear_focus = clear_focus;
    return decision;
}

ShortcutDecision paste_into_canvas(const std::vector<InputEvent>& events) {
    auto ctrl_v = presses(events, [](const KeyEvent& k) { return k.key == Key::V && k.modifiers.ctrl && !k.modifiers.alt; });
    if (ctrl_v.empty()) return {};
    std::optional<std::string> text;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].consumed) continue;
        const auto* clipboard = std::get_if<ClipboardEvent>(&events[i].event);
        if (!clipboard || clipboard->command != ClipboardCommand::Paste) continue;
        if (!text) text = clipboard->text;
        ctrl_v.push_back(i);  // the field must not receive it either
    }
    std::sort(ctrl_v.begin(), ctrl_v.end());
    return fired(std::move(ctrl_v), Paste{text});
}

// Rows that only open or close a window (About, the command palette, Find
// and Replace), open a top menu or quit; a dialog with the keyboard leaves
// them to the window. A field being typed in keeps even those.
bool opens_or_closes_windows(const ShortcutAction& action) {
    return std::holds_alternative<ToggleAbout>(action) || std::holds_alternative<ToggleCommandPalette>(action) ||
           std::holds_alternative<OpenFindReplace>(action) || std::holds_alternative<TopMenu>(action) ||
           std::holds_alternative<Quit>(action);
}

// Rows for the files and the window: New, Open, Save, Save As, Export,
// Close and Quit. An open popover or popup leaves them, and the rows that
// open or close windows, to the window.
bool file_or_window_row(const ShortcutAction& action) {
    if (const auto* browser = std::get_if<OpenBrowser>(&action)) return browser->mode != BrowserMode::Import;
    return std::holds_alternative<NewDocument>(action) || std::holds_alternative<Save>(action) ||
           std::holds_alternative<CloseTab>(action) || std::holds_alternative<Quit>(action);
}

// The first press of the frame that matches a table row passing the test.
template <class Test>
ShortcutDecision rows_only(const std::vector<InputEvent>& events, Test test) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        const KeyEvent* key = events[i].consumed ? nullptr : key_press(events[i]);
        if (!key) continue;
        std::optional<ShortcutAction> action = table_action(key->key, key->modifiers);
        if (action && test(*action)) return fired({i}, std::move(*action));
    }
    return {};
}

ShortcutDecision window_rows_only(const std::vector<InputEvent>& events, bool text_focus) {
    if (text_focus) return {};
    return rows_only(events, opens_or_closes_windows);
}

// A paste onto the canvas made while a field was typed in: the field's
// edit commits first, in the frame of the press, to what the field was
// opened for; the paste follows in the next frame, where the pointer was.
struct PasteAfterTyping {
    ImGuiContext* context = nullptr;
    int frame = 0;
    ShortcutAction action;
    std::optional<Vec2f> pointer;
};

std::optional<PasteAfterTyping>& paste_after_typing() {
    static std::optional<PasteAfterTyping> waiting;
    return waiting;
}

}  // namespace

ShortcutDecision decide_shortcuts(const std::vector<InputEvent>& events, const ShortcutFrame& frame) {
    if (frame.popup_open) {
        // The popup keeps Escape and the keys of the canvas, the panels and
        // the tools; the files and the window are still there.
        if (frame.text_focus || frame.dialog_has_keyboard) return {};
        return rows_only(events, [](const ShortcutAction& action) {
            return file_or_window_row(action) || opens_or_closes_windows(action);
        });
    }
    // Escape alone, with Shift or with Alt.
    auto escapes = presses(events, [](const KeyEvent& k) { return k.key == Key::Escape && !k.modifiers.ctrl; });
    // Escape in a dialog's field closes the dialog, and the canvas's
    // in-place text ends with it; any other field keeps it.
    const bool field_keeps_escape = frame.text_focus && !frame.dialog_has_keyboard && !frame.inline_text_editing;
    if (!escapes.empty() && !field_keeps_escape && !frame.inline_text_holds_typing) {
        if (frame.pen_in_progress && !frame.dialog_has_keyboard) return fired(std::move(escapes), PenEscape{});
        return fired(std::move(escapes), Escape{}, true);
    }

    if (frame.dialog_has_keyboard) return window_rows_only(events, frame.text_focus);
    if (frame.text_focus) {
        // The field keeps its keys; only a paste over the canvas is the canvas's.
        ShortcutDecision decision;
        if (!frame.inline_text_editing && frame.pointer_over_canvas) decision = paste_into_canvas(events);
        if (!frame.inline_text_holds_typing) decision.keep_for_field = std::move(escapes);
        return decision;
    }

    if (frame.pen_in_progress) {
        auto enter = presses(events, [](const KeyEvent& k) { return k.key == Key::Enter && !k.modifiers.ctrl; });
        if (!enter.empty()) return fired(std::move(enter), PenEnter{});
    }
    auto shift_tab = presses(events, [](const KeyEvent& k) {
        return k.key == Key::Tab && k.modifiers.shift && !k.modifiers.ctrl;
    });
    if (!shift_tab.empty()) return fired(std::move(shift_tab), TogglePanels{});
    auto tab = presses(events, [](const KeyEvent& k) { return k.key == Key::Tab && !k.modifiers.ctrl; });
    if (!tab.empty()) return fired(std::move(tab), FullScreenCanvas{}, true);
    auto select = presses(events, [](const KeyEvent& k) {
        return k.key == Key::A && k.modifiers.ctrl && !k.modifiers.shift;
    });
    if (!select.empty()) return fired(std::move(select), SelectAll{});

    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& input = events[i];
        if (input.consumed) continue;
        std::optional<ShortcutAction> action;
        if (const auto* clipboard = std::get_if<ClipboardEvent>(&input.event)) {
            switch (clipboard->command) {
                case ClipboardCommand::Copy: action = Copy{}; break;
                case ClipboardCommand::Cut: action = Cut{}; break;
                case ClipboardCommand::Paste: action = Paste{clipboard->text}; break;
            }
        } else if (const KeyEvent* key = key_press(input)) {
            if (frame.top_menu_open && menu_keeps(key->key)) continue;
            action = table_action(key->key, key->modifiers);
        }
        // Ctrl+V arrives as a press and as the platform's paste event with the
        // clipboard's text: both are one paste, and it carries that text.
        if (action && std::holds_alternative<Paste>(*action)) return paste_into_canvas(events);
        if (action) return fired({i}, std::move(*action));
    }
    return {};
}

bool handle_shortcuts(EditorApp& app, bool from_floating_window) {
    ImGuiIO& io = ImGui::GetIO();
    std::vector<InputEvent>& events = window_context().events;
    bool close_window = false;
    std::optional<PasteAfterTyping>& waiting = paste_after_typing();
    if (waiting && waiting->context == ImGui::GetCurrentContext() && waiting->frame < ImGui::GetFrameCount()) {
        PasteAfterTyping paste = std::move(*waiting);
        waiting.reset();
        if (paste.frame == ImGui::GetFrameCount() - 1) {
            app.pointer_doc_pos = paste.pointer;
            close_window = run_shortcut_action(app, paste.action, from_floating_window);
            request_repaint(0.0);
        }
    }
    ShortcutFrame frame;
    // The field being typed in now: the toolkit's own flag still holds in the
    // frame after Enter ended the typing, when a shortcut typed at once is
    // the window's again.
    const ImGuiContext& g = *GImGui;
    frame.text_focus = io.WantTextInput && g.ActiveId != 0 && g.InputTextState.ID == g.ActiveId;
    frame.top_menu_open = app.open_top_menu.has_value();
    frame.pen_in_progress = !app.pen_points.empty();
    frame.inline_text_editing = app.inline_edit_object.has_value();
    // The in-place text's box opened by a click still under way, or what
    // was typed after the click not yet in its field: the keys are the
    // text's, not the tools'.
    frame.inline_text_holds_typing = frame.inline_text_editing && inline_text_field_holds_typing();
    if (frame.inline_text_editing && (inline_text_field_awaits_keyboard() || frame.inline_text_holds_typing)) {
        frame.text_focus = true;
    }
    frame.pointer_over_canvas = app.pointer_doc_pos.has_value();
    // Escape closes a menu with its submenus at once.
    frame.popup_open = popover_was_open() && !frame.top_menu_open && !app.context_menu_at;
    frame.dialog_has_keyboard = dialog_has_keyboard();

    ShortcutDecision decision = decide_shortcuts(events, frame);
    for (std::size_t index : decision.consume) consume_event(io, events[index]);
    for (std::size_t index : decision.keep_for_field) keep_for_field(events[index]);
    if (!decision.action) return close_window;
    if (frame.text_focus && std::holds_alternative<Paste>(*decision.action)) {
        ImGui::ClearActiveID();
        waiting = PasteAfterTyping{ImGui::GetCurrentContext(), ImGui::GetFrameCount(), std::move(*decision.action),
                                   app.pointer_doc_pos};
        request_repaint(0.0);
        return close_window;
    }
    if (decision.clear_focus && ImGui::GetActiveID() != 0) ImGui::ClearActiveID();
    close_window = run_shortcut_action(app, *decision.action, from_floating_window) || close_window;
    request_repaint(0.0);
    return close_window;
}

}  // namespace tavorline
