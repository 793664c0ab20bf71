#pragma once

// Keyboard shortcuts. The key table is data: menus and tooltips that name a
// shortcut read its text from here (`shortcut_text_for`), so a label never
// disagrees with what the key does.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/layout/shortcut_actions.h"
#include "ui/frame_events.h"

namespace tavorline {

struct EditorApp;

// One row of the key table: a key pressed with exactly these modifiers.
struct ShortcutRow {
    Key key;
    Modifiers modifiers;
    ShortcutAction action;
};

// Every row, in the order of the toolkit's key set.
const std::vector<ShortcutRow>& shortcut_table();

// The row's action for the key under its exact modifiers; none for a
// combination the table does not list.
std::optional<ShortcutAction> table_action(Key key, Modifiers modifiers);

// "Ctrl+Shift+D", "Alt+Shift+F12", "Ctrl+Up", "[".
std::string shortcut_text(Key key, Modifiers modifiers);

// The text of the first row that runs the action, e.g. "Ctrl+D" for
// `shortcut::Duplicate{}`; none when no key does.
std::optional<std::string> shortcut_text_for(const ShortcutAction& action);

// What the frame's input asks of the shortcuts, and the state they depend on.
struct ShortcutFrame {
    bool text_focus = false;           // a text field is being edited
    bool top_menu_open = false;        // the menu keeps its arrows, Enter and Space
    bool pen_in_progress = false;
    bool inline_text_editing = false;
    bool pointer_over_canvas = false;
    bool swatch_popover_open = false;  // the popover takes Escape
};

struct ShortcutDecision {
    std::optional<ShortcutAction> action;
    bool clear_focus = false;             // take keyboard focus from the field that has it
    std::vector<std::size_t> consume;     // indices of the events taken out of the frame
};

// The frame's one action: the fixed tests first (Escape, Enter for the Pen,
// Shift+Tab, Tab, Ctrl+A, the canvas paste while a field has focus), then
// the first event that matches a table row. Events already consumed are
// skipped.
ShortcutDecision decide_shortcuts(const std::vector<InputEvent>& events, const ShortcutFrame& frame);

// Runs the frame's shortcuts on the state, taking what it handled out of the
// input and asking for another frame. True only for the close-tab shortcut
// in a floating document window.
bool handle_shortcuts(EditorApp& app, bool from_floating_window);

}  // namespace tavorline
