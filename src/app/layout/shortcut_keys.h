#pragma once

// The key table: which key, under exactly which modifiers, runs which
// `ShortcutAction`. Every text that names a shortcut (menu rows, the context
// menu, tooltips, the palette) is spelled by `shortcut_text`, so a label
// never names a key in another way or a key that does something else.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/layout/keys.h"
#include "app/layout/shortcut_actions.h"

namespace tavorline {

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

// The keys the fixed tests take before the table (Escape, Tab, Shift+Tab)
// and what they do; none for any other key.
std::optional<ShortcutAction> fixed_key_action(KeyChord chord);

// What pressing the key does: its table row or its fixed test.
std::optional<ShortcutAction> key_action(KeyChord chord);

// "Ctrl+Shift+D", "Alt+Shift+F12", "Ctrl+Up", "[".
std::string shortcut_text(Key key, Modifiers modifiers);
std::string shortcut_text(KeyChord chord);
// The keys joined by " / "; empty for none.
std::string shortcut_text(const ShortcutKeys& keys);

// The key a text spells as `shortcut_text` does; none for any other text.
std::optional<KeyChord> chord_from_text(std::string_view text);

// The text of the first row that runs the action, e.g. "Ctrl+D" for
// `shortcut::Duplicate{}`; none when no key does.
std::optional<std::string> shortcut_text_for(const ShortcutAction& action);

}  // namespace tavorline
