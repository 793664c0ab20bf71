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

}  // namespace tavorline
