#pragma once

// The text field that holds the keyboard in a window with one: it takes the
// keyboard focus when its window opens, and again after a click in the
// window that hits no widget (one that just missed the field), so that keys
// typed in the window reach the field and not the canvas behind it (Ctrl+A
// and BackSpace there would clear the page). A click on a button of the
// window leaves the keyboard to the shortcuts, as Enter in the field does.

#include <functional>
#include <optional>
#include <string>

#include "ui/capped_text.h"

struct ImGuiWindow;

namespace tavorline {

// `capped_input_text` for the window's keyboard field. Opening the window
// selects a single-line field's text, so typing replaces it (a multi-line
// field keeps its draft, the caret at its end); taken back later, the field
// keeps its caret, or puts it at the end.
CappedFieldResult window_text_field(const char* id, std::string& text, const char* hint = nullptr,
                                    ImGuiInputTextFlags flags = 0,
                                    std::optional<ImVec2> multiline_size = std::nullopt);

// The number field (of ui/number_fields.h, drawn by `field` under `id`) that
// holds the keyboard when its dialog opens: the dialog's first field. Opened,
// and opened again even in the frame after it closed, the window starts the
// field's typing with its text selected, so that what is typed at once
// replaces it and Tab goes on to the next field. Returns what `field` does.
bool opening_number_field(const char* id, const std::function<bool()>& field);

// Marks the current window as a dialog: while it (or a window inside it)
// has the keyboard, the window's shortcuts hold back (src/layout/shortcuts.h).
// Call after its Begin, every frame it is drawn.
void mark_dialog_window();

// A dialog that closed in the frame it was drawn (an ending button, its
// close box, Enter): it keeps the keyboard no longer, its field lets go of
// its text, and opened again, even in the next frame, it opens as it did
// the first time (its keyboard field takes the keyboard with its text
// selected, and Tab goes on from that field).
void forget_dialog_window(ImGuiWindow* window);

// Whether the window that has the keyboard is a dialog drawn in the last
// frame and still open.
bool dialog_has_keyboard();

// For a window over all others that keeps the keyboard for its own field
// (the command palette): while it is drawn, no other window's field takes
// the keyboard. Call every frame before the other windows are drawn.
void claim_keyboard_for_frame();

}  // namespace tavorline
