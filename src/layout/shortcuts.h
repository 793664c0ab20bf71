#pragma once

// Keyboard shortcuts: the frame's key presses matched against the key table
// (app/layout/shortcut_keys.h) after the fixed tests.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/layout/shortcut_actions.h"
#include "app/layout/shortcut_keys.h"
#include "ui/frame_events.h"

namespace tavorline {

struct EditorApp;

// What the frame's input asks of the shortcuts, and the state they depend on.
struct ShortcutFrame {
    bool text_focus = false;           // a text field is being edited
    bool top_menu_open = false;        // the menu keeps its arrows, Enter and Space
    bool pen_in_progress = false;
    bool inline_text_editing = false;
    // Characters typed into the in-place text wait for its field: its
    // Escape is the field's, which types them first.
    bool inline_text_holds_typing = false;
    bool pointer_over_canvas = false;
    // A popover or a toolkit popup (a list, a submenu) is open: it takes
    // Escape, and of the shortcuts behind it only those of the files and the
    // window act (New, Open, Save, Save As, Export, Close, Quit, and those
    // that open or close windows), while no field has the keyboard and no
    // dialog does.
    bool popup_open = false;
    // A dialog has the keyboard: Escape closes it, its fields keep Tab and
    // the other keys, and only the shortcuts that open or close windows act.
    bool dialog_has_keyboard = false;
};

struct ShortcutDecision {
    std::optional<ShortcutAction> action;
    bool clear_focus = false;             // take keyboard focus from the field that has it
    std::vector<std::size_t> consume;     // indices of the events taken out of the frame
    std::vector<std::size_t> keep_for_field;  // indices of the presses left to the field alone
};

// The frame's one action: the fixed tests first (Escape, Enter for the Pen,
// Shift+Tab, Tab, Ctrl+A, the canvas paste while a field has focus), then
// the first event that matches a table row. Events already consumed are
// skipped. Behind an open popup only the rows of the files and the window
// act, those that open or close windows among them; behind a dialog with
// the keyboard, Escape and the rows that open or close windows. A panel's field
// being typed in keeps Escape, which gives back what it held: the next
// Escape is the window's.
ShortcutDecision decide_shortcuts(const std::vector<InputEvent>& events, const ShortcutFrame& frame);

// Runs the frame's shortcuts on the state, taking what it handled out of the
// input and asking for another frame. True only for the close-tab shortcut
// in a floating document window.
bool handle_shortcuts(EditorApp& app, bool from_floating_window);

}  // namespace tavorline
