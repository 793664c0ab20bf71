#pragma once

// The key presses and clipboard commands of one frame, in the order they
// arrived. The window shell collects them with its own GLFW callbacks
// (installed before the toolkit backend's, which chains them); shortcut
// handling reads them and can take a key away from the widgets.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "app/layout/keys.h"

struct ImGuiIO;

namespace tavorline {

struct KeyEvent {
    Key key = Key::A;
    bool pressed = true;  // false for a release
    bool repeat = false;  // an auto-repeated press
    Modifiers modifiers;
};

enum class ClipboardCommand : std::uint8_t { Copy, Cut, Paste };

struct ClipboardEvent {
    ClipboardCommand command = ClipboardCommand::Copy;
    std::string text;  // the pasted text
};

// Typed text, one character per event.
struct TextEvent {
    std::string text;
};

struct InputEvent {
    std::variant<KeyEvent, ClipboardEvent, TextEvent> event;
    bool consumed = false;  // taken by a handler; later handlers skip it
    // Kept by the text field that has the keyboard (its Escape gives back
    // what it held): no handler of the window acts on it, the field sees it.
    bool kept_by_field = false;
    // An Escape that closed an open list or popover: only the list closes,
    // not the window it was opened from.
    bool closed_popup = false;
};

// GLFW's key code for a key (the toolkit's key map uses GLFW codes), and back.
int glfw_key_code(Key key);
bool key_from_glfw(int glfw_key, Key& key);

// Fills the toolkit's key map with GLFW codes, as the GLFW backend does;
// for contexts that run without the backend.
void install_glfw_key_map(ImGuiIO& io);

// Marks the event as taken and, for a key press, hides it from the widgets
// for the rest of this frame.
void consume_event(ImGuiIO& io, InputEvent& event);

// Marks the press as the focused field's: consumed for the window's
// handlers, and left to the widgets.
void keep_for_field(InputEvent& event);

// The event is a press of Escape (with any modifiers).
bool is_escape_press(const InputEvent& input);

// An Escape press of the frame, whoever took it (the shortcuts, a field).
bool escape_pressed(const std::vector<InputEvent>& events);

// An Escape press of the frame that is the window's, whether the shortcuts
// took it or not; one a text field kept, or one that closed a list or a
// popover, is not.
bool window_escape_pressed(const std::vector<InputEvent>& events);

}  // namespace tavorline
