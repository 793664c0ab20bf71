/*
 * Queues raw key, character, button and pointer input and deals it out to frames so that quick
 * input keeps its order and effect when frames are slow. The builders turn a transition into an
 * entry with its events, and the queue functions append it, adding a pointer step where the
 * position matters. For a frame, `take_frame_input` removes the longest run from the front that
 * the toolkit can take at once, and `feed_frame_input` writes that run into the toolkit's input
 * state and returns its events. The held state passed to it carries keys, buttons and modifiers
 * from one frame to the next.
 */
#include "ui/frame_events_queue.h"

#include <GLFW/glfw3.h>
#include <imgui_internal.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace tavorline {

namespace {

// GLFW numbers the eight modifier keys without a gap, 340 to 347: left Shift, Control, Alt, Super,
// then the same four on the right.
bool is_modifier_key(int key) { return key >= GLFW_KEY_LEFT_SHIFT && key <= GLFW_KEY_RIGHT_SUPER; }

// Leaves out the lock bits GLFW may report, so Caps Lock or Num Lock cannot make two modifier
// states compare as different.
constexpr int kModifierBits = GLFW_MOD_SHIFT | GLFW_MOD_CONTROL | GLFW_MOD_ALT | GLFW_MOD_SUPER;

// The modifier bit a modifier key sets, and the key on the keyboard's other side.
int modifier_bit(int key) {
    switch (key) {
        case GLFW_KEY_LEFT_SHIFT: case GLFW_KEY_RIGHT_SHIFT: return GLFW_MOD_SHIFT;
        case GLFW_KEY_LEFT_CONTROL: case GLFW_KEY_RIGHT_CONTROL: return GLFW_MOD_CONTROL;
        case GLFW_KEY_LEFT_ALT: case GLFW_KEY_RIGHT_ALT: return GLFW_MOD_ALT;
        case GLFW_KEY_LEFT_SUPER: case GLFW_KEY_RIGHT_SUPER: return GLFW_MOD_SUPER;
        default: return 0;
    }
}
// Takes modifier keys only. The sides are four codes apart: left Shift 340 gives 344, and 344
// gives 340.
int other_side(int key) { return key <= GLFW_KEY_LEFT_SUPER ? key + 4 : key - 4; }

// Keys that type a character of their own when no Ctrl, Alt or Super is held.
bool is_printable_key(int key) {
    if (key >= GLFW_KEY_SPACE && key <= GLFW_KEY_GRAVE_ACCENT) return true;
    if (key == GLFW_KEY_WORLD_1 || key == GLFW_KEY_WORLD_2) return true;
    // The keypad range covers digits, operators and Equal; Enter lies inside it but types no
    // character.
    return key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_EQUAL && key != GLFW_KEY_KP_ENTER;
}

// Keys that move the keyboard's focus or end it (the toolkit's Tab and
// Shift+Tab, a field's Enter, Escape).
bool is_focus_key(int key) {
    return key == GLFW_KEY_TAB || key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER || key == GLFW_KEY_ESCAPE;
}

// `queued_key` sets the reader for a Ctrl+V press without Alt and never leaves it empty there, so
// its presence identifies a paste.
bool is_paste_press(const QueuedInput& input) { return static_cast<bool>(input.clipboard_text); }

Modifiers modifiers_of(int mods) {
    // The fields are filled by position: alt, ctrl, shift. Super has no place here and is kept in
    // the entry's raw modifier bits.
    return Modifiers{(mods & GLFW_MOD_ALT) != 0, (mods & GLFW_MOD_CONTROL) != 0, (mods & GLFW_MOD_SHIFT) != 0};
}

template <class Event>
void add_event(QueuedInput& input, Event event) {
    InputEvent entry;
    entry.event.emplace<Event>(std::move(event));
    input.events.push_back(std::move(entry));
}

}  // namespace

// Builds the entry in two layers: the raw code and modifiers for the toolkit, and the events for
// the shortcuts. A key without a counterpart in the key enum, such as Shift, is still queued but
// brings no events.
QueuedInput queued_key(int glfw_key, bool pressed, bool repeat, int mods,
                       const std::function<std::string()>& clipboard_text) {
    QueuedInput input;
    input.kind = QueuedInput::Kind::Key;
    input.code = glfw_key;
    input.pressed = pressed;
    input.repeat = repeat;
    const bool chord = (mods & (GLFW_MOD_CONTROL | GLFW_MOD_ALT | GLFW_MOD_SUPER)) != 0;
    // Shift+A only types, so it does not count; Ctrl+A and Backspace do. The release of a key that
    // merely typed is marked apart, which lets a letter's press, character and release share one
    // frame.
    const bool acts_on_text = !is_modifier_key(glfw_key) && (chord || !is_printable_key(glfw_key));
    input.editing = pressed && acts_on_text;
    input.typing_release = !pressed && !is_modifier_key(glfw_key) && !acts_on_text;
    // The platform reports the modifiers as they were before a modifier's
    // own transition.
    input.modifiers = mods & kModifierBits;
    if (const int bit = modifier_bit(glfw_key)) {
        input.modifiers = pressed ? input.modifiers | bit : input.modifiers & ~bit;
    }
    Key key;
    if (!key_from_glfw(glfw_key, key)) return input;
    KeyEvent event{key, pressed, repeat, modifiers_of(mods)};
    add_event(input, event);
    if (!pressed || !event.modifiers.ctrl || event.modifiers.alt) return input;
    // The platform's copy, cut and paste commands.
    if (key == Key::C) add_event(input, ClipboardEvent{ClipboardCommand::Copy, {}});
    if (key == Key::X) add_event(input, ClipboardEvent{ClipboardCommand::Cut, {}});
    if (key == Key::V) {
        add_event(input, ClipboardEvent{ClipboardCommand::Paste, {}});
        // The clipboard is read when the press reaches its frame, not now: a Ctrl+C queued just
        // before ends its own batch, so it is handled first. The fallback keeps the entry
        // recognisable as a paste when no reader was given.
        input.clipboard_text = clipboard_text ? clipboard_text : [] { return std::string(); };
    }
    return input;
}

QueuedInput queued_character(unsigned int codepoint) {
    QueuedInput input;
    input.kind = QueuedInput::Kind::Character;
    input.code = static_cast<int>(codepoint);
    // Four bytes are the longest UTF-8 sequence, plus the terminator.
    char utf8[5] = {};
    ImTextCharToUtf8(utf8, codepoint);
    add_event(input, TextEvent{utf8});
    return input;
}

QueuedInput queued_button(int button, bool pressed, ImVec2 pointer, double time) {
    QueuedInput input;
    input.kind = QueuedInput::Kind::MouseButton;
    input.code = button;
    input.pressed = pressed;
    input.pointer = pointer;
    input.time = time;
    return input;
}

QueuedInput queued_pointer(ImVec2 pointer) {
    QueuedInput input;
    input.kind = QueuedInput::Kind::Pointer;
    input.pointer = pointer;
    return input;
}

// When the pointer has moved since the position last queued, a pointer step goes in first. With
// (10, 10) told and a press at (50, 50), one frame gets the move and the next the press, so the
// widget is hovered before it is clicked.
void queue_button(std::deque<QueuedInput>& pending, ImVec2& pointer_told, int button, bool pressed, ImVec2 pointer,
                  double time) {
    if (pointer.x != pointer_told.x || pointer.y != pointer_told.y) pending.push_back(queued_pointer(pointer));
    pending.push_back(queued_button(button, pressed, pointer, time));
    pointer_told = pointer;
}

// Only a paste carries a position; other keys leave `pointer_told` alone.
void queue_key(std::deque<QueuedInput>& pending, ImVec2& pointer_told, QueuedInput key, ImVec2 pointer) {
    if (is_paste_press(key)) {
        if (pointer.x != pointer_told.x || pointer.y != pointer_told.y) pending.push_back(queued_pointer(pointer));
        key.pointer = pointer;
        pointer_told = pointer;
    }
    pending.push_back(std::move(key));
}

bool carries_pointer(const QueuedInput& input) { return input.pointer.x != -FLT_MAX; }

// Gives the position of the earliest paste still waiting, or nothing.
std::optional<ImVec2> pending_paste_pointer(const std::deque<QueuedInput>& pending) {
    for (const QueuedInput& input : pending) {
        if (is_paste_press(input) && carries_pointer(input)) return input.pointer;
    }
    return std::nullopt;
}

// Moves entries from the front until the next one would overwrite or reorder something already in
// the batch. The toolkit sees one state per frame for a key, a button, the pointer and the
// modifiers, so a second change of the same thing has to wait. What is not taken stays queued in
// order.
std::vector<QueuedInput> take_frame_input(std::deque<QueuedInput>& pending) {
    std::vector<QueuedInput> batch;
    // A pause is handed out alone, giving the toolkit a frame without new input.
    if (!pending.empty() && pending.front().kind == QueuedInput::Kind::Pause) {
        batch.push_back(std::move(pending.front()));
        pending.pop_front();
        return batch;
    }
    std::vector<int> keys_moved, buttons_moved;
    bool button_moved = false;
    bool pointer_moved = false;
    bool editing_pressed = false;
    bool typed = false;  // a key press (not a modifier's), character or button is in the batch
    // A key press, character or button is in the batch: the modifiers the
    // toolkit is told for the frame are theirs from here on.
    bool modifiers_fixed = false;
    std::optional<int> modifiers;  // as the batch's last key transition leaves them
    auto seen = [](const std::vector<int>& codes, int code) {
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    };
    while (!pending.empty()) {
        const QueuedInput& next = pending.front();
        // The first entry is taken unchecked, so a call on a queue that is not empty always makes
        // progress.
        if (!batch.empty()) {
            switch (next.kind) {
                case QueuedInput::Kind::MouseButton:
                    // A press and release of one button in the same frame would leave it up and
                    // lose the click; two different buttons may share a frame.
                    if (pointer_moved || seen(buttons_moved, next.code)) return batch;
                    break;
                case QueuedInput::Kind::Pointer:
                    // After a press the move waits, so a drag starts where the button went down.
                    if (button_moved || pointer_moved) return batch;
                    break;
                case QueuedInput::Kind::Key:
                    if (button_moved || (pointer_moved && is_paste_press(next))) return batch;
                    // Text typed before Tab or Enter reaches its field before the focus moves
                    // away.
                    if (next.pressed && !next.repeat && is_focus_key(next.code) && typed) return batch;
                    // Backspace down and up take two frames, as the release would otherwise erase
                    // the press from the key state.
                    if (!next.repeat && !next.typing_release && seen(keys_moved, next.code)) return batch;
                    // The toolkit gets the modifiers once, after the whole batch. For Shift down,
                    // Home down, Shift up, the last entry waits; otherwise Home would be seen
                    // without Shift.
                    if (modifiers_fixed && !next.repeat) {
                        if (is_modifier_key(next.code) || (modifiers && *modifiers != next.modifiers)) return batch;
                    }
                    break;
                case QueuedInput::Kind::Character:
                    // The toolkit's text fields insert a frame's characters before acting on its
                    // keys, so with Backspace and then "b" in one frame the "b" would be deleted.
                    // The opposite order may share a frame.
                    if (button_moved || editing_pressed) return batch;
                    break;
                case QueuedInput::Kind::Pause:
                    return batch;
            }
        }
        if (next.kind == QueuedInput::Kind::MouseButton) {
            buttons_moved.push_back(next.code);
            button_moved = true;
        } else if (next.kind == QueuedInput::Kind::Key && !next.repeat && !next.typing_release) {
            keys_moved.push_back(next.code);
        } else if (next.kind == QueuedInput::Kind::Pointer) {
            pointer_moved = true;
        }
        editing_pressed = editing_pressed || next.editing;
        if (next.kind == QueuedInput::Kind::Key) {
            modifiers = next.modifiers;
            if (next.pressed && !is_modifier_key(next.code)) modifiers_fixed = true;
        } else if (next.kind != QueuedInput::Kind::Pointer) {
            modifiers_fixed = true;
        }
        if (next.kind == QueuedInput::Kind::Character || next.kind == QueuedInput::Kind::MouseButton ||
            (next.kind == QueuedInput::Kind::Key && next.pressed && !is_modifier_key(next.code))) {
            typed = true;
        }
        // Worked out before the entry is moved and popped, since `next` refers to the queue's
        // front. Repeats do not count, so a held Tab adds no pauses.
        const bool key_press = next.kind == QueuedInput::Kind::Key && next.pressed && !next.repeat;
        const bool moves_focus = key_press && is_focus_key(next.code);
        const bool chord = key_press && !is_modifier_key(next.code) &&
                           (next.modifiers & (GLFW_MOD_CONTROL | GLFW_MOD_ALT | GLFW_MOD_SUPER)) != 0;
        batch.push_back(std::move(pending.front()));
        pending.pop_front();
        // Tab followed by "x" becomes three batches: Tab, the pause, then "x", so the character
        // arrives after the focus has moved.
        if (moves_focus) {
            QueuedInput pause;
            pause.kind = QueuedInput::Kind::Pause;
            pending.push_front(std::move(pause));
        }
        // A shortcut also ends its batch, so later input meets whatever the shortcut changed.
        if (moves_focus || chord) return batch;
    }
    return batch;
}

// Call before the toolkit's new frame, with its DeltaTime already set, because the click timing
// below counts on both. An empty batch is fine: buttons and modifiers are written again from
// `held`.
std::vector<InputEvent> feed_frame_input(ImGuiIO& io, HeldInput& held, std::vector<QueuedInput> batch) {
    std::vector<InputEvent> events;
    for (QueuedInput& input : batch) {
        switch (input.kind) {
            case QueuedInput::Kind::Pause:
                break;
            case QueuedInput::Kind::Key:
                // Written only when a key moves: a press that a shortcut took
                // stays hidden from the widgets until the key goes down again.
                if (!input.repeat && input.code >= 0 && input.code < static_cast<int>(held.keys.size())) {
                    held.keys[static_cast<std::size_t>(input.code)] = input.pressed;
                    if (input.code < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[input.code] = input.pressed;
                }
                held.modifiers = input.modifiers;
                // One side of a modifier let go while the other is still held.
                if (is_modifier_key(input.code) && !input.pressed &&
                    held.keys[static_cast<std::size_t>(other_side(input.code))]) {
                    // Releasing left Shift cleared the bit in `queued_key`; it is put back while
                    // right Shift is down.
                    held.modifiers |= modifier_bit(input.code);
                }
                if (input.clipboard_text) {
                    for (InputEvent& event : input.events) {
                        auto* clipboard = std::get_if<ClipboardEvent>(&event.event);
                        if (clipboard && clipboard->command == ClipboardCommand::Paste) clipboard->text = input.clipboard_text();
                    }
                }
                // A paste lands where it was pressed.
                if (carries_pointer(input) && io.MousePos.x != -FLT_MAX) io.MousePos = input.pointer;
                break;
            case QueuedInput::Kind::Character:
                io.AddInputCharacter(static_cast<unsigned int>(input.code));
                break;
            case QueuedInput::Kind::MouseButton:
                if (input.code >= 0 && input.code < static_cast<int>(held.buttons.size())) {
                    const auto b = static_cast<std::size_t>(input.code);
                    if (input.pressed && !held.buttons[b]) {
                        // The toolkit times the gap since the last press by
                        // its frames: told the gap in which the two were made.
                        if (input.time >= 0.0 && held.press_times[b] >= 0.0) {
                            const double gap = input.time - held.press_times[b];
                            // The coming frame's time is GetTime() + DeltaTime. With presses at
                            // 5.0 and 5.2 and a frame at 9.1, the earlier click is set to 8.9, so
                            // the toolkit measures the true 0.2 seconds for a double click. A
                            // negative time leaves the toolkit's own timing.
                            io.MouseClickedTime[b] = ImGui::GetTime() + io.DeltaTime - gap;
                        }
                        held.press_times[b] = input.time;
                    }
                    held.buttons[b] = input.pressed;
                }
                [[fallthrough]];
            case QueuedInput::Kind::Pointer:
                // The press lands where it was made, also when the pointer
                // has moved on since (a slow frame).
                if (io.MousePos.x != -FLT_MAX && input.pointer.x != -FLT_MAX) io.MousePos = input.pointer;
                break;
        }
        for (InputEvent& event : input.events) events.push_back(std::move(event));
    }
    // Written once from the held state, so a button stays down through frames in which it has no
    // entry.
    for (std::size_t i = 0; i < held.buttons.size(); ++i) io.MouseDown[i] = held.buttons[i];
    io.KeyCtrl = (held.modifiers & GLFW_MOD_CONTROL) != 0;
    io.KeyShift = (held.modifiers & GLFW_MOD_SHIFT) != 0;
    io.KeyAlt = (held.modifiers & GLFW_MOD_ALT) != 0;
    io.KeySuper = (held.modifiers & GLFW_MOD_SUPER) != 0;
    return events;
}

}  // namespace tavorline
