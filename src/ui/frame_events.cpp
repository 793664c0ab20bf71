/*
 * Translates between the program's keys and GLFW key codes, and answers what a frame's input
 * events mean for the widgets and the window. One table built at compile time serves both
 * directions: indexed by key for the code, searched by code for the key. The marking functions set
 * flags on an event, and the Escape queries read those flags, so a handler must mark an event
 * before a query that depends on the mark.
 */
#include "ui/frame_events.h"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <utility>

namespace tavorline {

namespace {

// Holds only while CloseBracket is the last key: a key declared after it would index past the
// table.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::CloseBracket) + 1;

// The three loops rely on A to Z, 0 to 9 and F1 to F12 being consecutive in the key enum; for
// example A + 2 gets GLFW_KEY_A + 2, which is GLFW_KEY_C. A key left out here keeps code 0, which
// is no GLFW key.
constexpr std::array<int, kKeyCount> kGlfwCodes = [] {
    std::array<int, kKeyCount> codes{};
    for (int i = 0; i < 26; ++i) codes[static_cast<std::size_t>(Key::A) + i] = GLFW_KEY_A + i;
    for (int i = 0; i < 10; ++i) codes[static_cast<std::size_t>(Key::Num0) + i] = GLFW_KEY_0 + i;
    for (int i = 0; i < 12; ++i) codes[static_cast<std::size_t>(Key::F1) + i] = GLFW_KEY_F1 + i;
    auto set = [&codes](Key key, int code) { codes[static_cast<std::size_t>(key)] = code; };
    set(Key::ArrowLeft, GLFW_KEY_LEFT);
    set(Key::ArrowRight, GLFW_KEY_RIGHT);
    set(Key::ArrowUp, GLFW_KEY_UP);
    set(Key::ArrowDown, GLFW_KEY_DOWN);
    set(Key::Escape, GLFW_KEY_ESCAPE);
    set(Key::Tab, GLFW_KEY_TAB);
    set(Key::Backspace, GLFW_KEY_BACKSPACE);
    set(Key::Enter, GLFW_KEY_ENTER);
    set(Key::Space, GLFW_KEY_SPACE);
    set(Key::Insert, GLFW_KEY_INSERT);
    set(Key::Delete, GLFW_KEY_DELETE);
    set(Key::Home, GLFW_KEY_HOME);
    set(Key::End, GLFW_KEY_END);
    set(Key::PageUp, GLFW_KEY_PAGE_UP);
    set(Key::PageDown, GLFW_KEY_PAGE_DOWN);
    set(Key::Comma, GLFW_KEY_COMMA);
    set(Key::Period, GLFW_KEY_PERIOD);
    set(Key::Minus, GLFW_KEY_MINUS);
    set(Key::Plus, GLFW_KEY_KP_ADD);
    set(Key::Equals, GLFW_KEY_EQUAL);
    set(Key::Semicolon, GLFW_KEY_SEMICOLON);
    set(Key::OpenBracket, GLFW_KEY_LEFT_BRACKET);
    set(Key::CloseBracket, GLFW_KEY_RIGHT_BRACKET);
    return codes;
}();

}  // namespace

int glfw_key_code(Key key) { return kGlfwCodes[static_cast<std::size_t>(key)]; }

// Folds keypad codes onto the main keyboard first, then searches the table: keypad 5 (325) becomes
// 53, the code of Num0 + 5. Keypad plus needs no folding because the table lists it for Plus
// itself. On false, `key` is left as it was.
bool key_from_glfw(int glfw_key, Key& key) {
    // The keypad's keys mean what the main keyboard's do.
    if (glfw_key >= GLFW_KEY_KP_0 && glfw_key <= GLFW_KEY_KP_9) glfw_key = GLFW_KEY_0 + (glfw_key - GLFW_KEY_KP_0);
    if (glfw_key == GLFW_KEY_KP_ENTER) glfw_key = GLFW_KEY_ENTER;
    if (glfw_key == GLFW_KEY_KP_SUBTRACT) glfw_key = GLFW_KEY_MINUS;
    if (glfw_key == GLFW_KEY_KP_DECIMAL) glfw_key = GLFW_KEY_PERIOD;
    if (glfw_key == GLFW_KEY_KP_EQUAL) glfw_key = GLFW_KEY_EQUAL;
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        if (kGlfwCodes[i] == glfw_key) {
            key = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

// Keypad Enter has an entry of its own here, unlike in `key_from_glfw`, since the toolkit tells
// the two Enter keys apart.
void install_glfw_key_map(ImGuiIO& io) {
    const std::pair<ImGuiKey, int> pairs[] = {
        {ImGuiKey_Tab, GLFW_KEY_TAB},         {ImGuiKey_LeftArrow, GLFW_KEY_LEFT},
        {ImGuiKey_RightArrow, GLFW_KEY_RIGHT}, {ImGuiKey_UpArrow, GLFW_KEY_UP},
        {ImGuiKey_DownArrow, GLFW_KEY_DOWN},  {ImGuiKey_PageUp, GLFW_KEY_PAGE_UP},
        {ImGuiKey_PageDown, GLFW_KEY_PAGE_DOWN}, {ImGuiKey_Home, GLFW_KEY_HOME},
        {ImGuiKey_End, GLFW_KEY_END},         {ImGuiKey_Insert, GLFW_KEY_INSERT},
        {ImGuiKey_Delete, GLFW_KEY_DELETE},   {ImGuiKey_Backspace, GLFW_KEY_BACKSPACE},
        {ImGuiKey_Space, GLFW_KEY_SPACE},     {ImGuiKey_Enter, GLFW_KEY_ENTER},
        {ImGuiKey_Escape, GLFW_KEY_ESCAPE},   {ImGuiKey_KeyPadEnter, GLFW_KEY_KP_ENTER},
        {ImGuiKey_A, GLFW_KEY_A},             {ImGuiKey_C, GLFW_KEY_C},
        {ImGuiKey_V, GLFW_KEY_V},             {ImGuiKey_X, GLFW_KEY_X},
        {ImGuiKey_Y, GLFW_KEY_Y},             {ImGuiKey_Z, GLFW_KEY_Z},
    };
    for (const auto& [imgui_key, code] : pairs) io.KeyMap[imgui_key] = code;
}

void consume_event(ImGuiIO& io, InputEvent& event) {
    event.consumed = true;
    if (const auto* key = std::get_if<KeyEvent>(&event.event); key && key->pressed) {
        int code = glfw_key_code(key->key);
        if (code >= 0 && code < IM_ARRAYSIZE(io.KeysDown)) {
            // Both are needed: the toolkit has already turned the down state into a duration for
            // this frame, and a negative duration means the key is up.
            io.KeysDown[code] = false;
            io.KeysDownDuration[code] = -1.0f;
        }
    }
}

void keep_for_field(InputEvent& event) {
    event.consumed = true;
    event.kept_by_field = true;
}

bool is_escape_press(const InputEvent& input) {
    const auto* key = std::get_if<KeyEvent>(&input.event);
    return key && key->pressed && key->key == Key::Escape;
}

bool escape_pressed(const std::vector<InputEvent>& events) {
    return std::any_of(events.begin(), events.end(), is_escape_press);
}

// An Escape that a shortcut merely consumed still counts. One marked by `keep_for_field` does not,
// although `escape_pressed` reports it.
bool window_escape_pressed(const std::vector<InputEvent>& events) {
    return std::any_of(events.begin(), events.end(),
                       [](const InputEvent& input) {
                           return is_escape_press(input) && !input.kept_by_field && !input.closed_popup;
                       });
}

}  // namespace tavorline
