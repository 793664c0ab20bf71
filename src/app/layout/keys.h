#pragma once

// The keys of the keyboard the editor reads, with their modifiers, and the
// keys a row of a menu names for its shortcut.

#include <array>
#include <cstdint>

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

// The modifier sets the key table binds.
namespace modifier_sets {
inline constexpr Modifiers kNone{};
inline constexpr Modifiers kShift{.shift = true};
inline constexpr Modifiers kCtrl{.ctrl = true};
inline constexpr Modifiers kAlt{.alt = true};
inline constexpr Modifiers kCtrlShift{.ctrl = true, .shift = true};
inline constexpr Modifiers kCtrlAlt{.alt = true, .ctrl = true};
inline constexpr Modifiers kAltShift{.alt = true, .shift = true};
inline constexpr Modifiers kCtrlAltShift{.alt = true, .ctrl = true, .shift = true};
}  // namespace modifier_sets

// A key with its modifiers, as a row of the table or a text names it.
struct KeyChord {
    Key key = Key::A;
    Modifiers modifiers;

    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

namespace chord {
constexpr KeyChord plain(Key key) { return {key, modifier_sets::kNone}; }
constexpr KeyChord shift(Key key) { return {key, modifier_sets::kShift}; }
constexpr KeyChord ctrl(Key key) { return {key, modifier_sets::kCtrl}; }
constexpr KeyChord ctrl_shift(Key key) { return {key, modifier_sets::kCtrlShift}; }
constexpr KeyChord ctrl_alt(Key key) { return {key, modifier_sets::kCtrlAlt}; }
constexpr KeyChord alt_shift(Key key) { return {key, modifier_sets::kAltShift}; }
constexpr KeyChord ctrl_alt_shift(Key key) { return {key, modifier_sets::kCtrlAltShift}; }
}  // namespace chord

// The keys a row shows, at most three ("Insert / Ctrl+0"); none shows no text.
struct ShortcutKeys {
    std::array<KeyChord, 3> chords{};
    std::uint8_t count = 0;

    constexpr ShortcutKeys() = default;
    constexpr ShortcutKeys(KeyChord only) : chords{only}, count(1) {}
    constexpr ShortcutKeys(KeyChord first, KeyChord second) : chords{first, second}, count(2) {}
    constexpr ShortcutKeys(KeyChord first, KeyChord second, KeyChord third)
        : chords{first, second, third}, count(3) {}

    constexpr bool empty() const { return count == 0; }
    constexpr const KeyChord* begin() const { return chords.data(); }
    constexpr const KeyChord* end() const { return chords.data() + count; }
};

}  // namespace tavorline
