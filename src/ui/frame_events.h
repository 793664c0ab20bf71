#pragma once

// The key presses and clipboard commands of one frame, in the order they
// arrived. The window shell collects them with its own GLFW callbacks
// (installed before the toolkit backend's, which chains them); shortcut
// handling reads them and can take a key away from the widgets.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct ImGuiIO;

namespace tavorline {

enum class Key : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    ArrowLeft, ArrowRight, ArrowUp, ArrowDown,
    Escape, Tab, Backspace, Enter, Space, Insert, Delete, Home, End, PageUp, PageDown,
    Comma, Period, Minus, Plus, Equals, Semicolon, OpenBracket, CloseBracket,
};

struct Modifiers {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;

    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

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
