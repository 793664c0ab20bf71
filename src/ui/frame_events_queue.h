#pragma once

// Input as the window shell's GLFW callbacks receive it, queued in arrival
// order and handed to the toolkit one frame's worth at a time. The toolkit
// samples keys and mouse buttons once a frame, so a press and its release
// that fall between two frames would reach a widget only as a press: a
// quick click would never complete and a quick Ctrl+A would be dropped.
// Each frame therefore gets at most one transition of any key or button,
// and typed characters wait for the key or click before them to act.
// The toolkit also reads one set of modifiers a frame: a modifier that goes
// down or up after a key, character or click of the frame waits for the
// next one, so every key reaches the widgets with the modifiers that were
// down when it was pressed, however quickly a chord is typed.
// A key that moves or ends the keyboard's focus (Tab, Shift+Tab, Enter,
// Escape) waits for what was typed before it and is followed by a frame
// without input, in which the toolkit moves the focus: what follows is read
// where the focus went. A chord (a key with Ctrl, Alt or Super) ends its
// frame: each shortcut acts before the next key is read, and a paste reads
// the clipboard a copy before it has filled.

#include <imgui.h>

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/frame_events.h"

namespace tavorline {

struct QueuedInput {
    // Pointer: the pointer comes to where a press follows, one frame ahead,
    // for widgets that take a press only where the pointer already hovered.
    // Pause: a frame without input after a key that moves the focus.
    enum class Kind : std::uint8_t { Key, Character, MouseButton, Pointer, Pause };
    Kind kind = Kind::Key;
    int code = 0;          // GLFW key or mouse button; the code point of a character
    bool pressed = false;  // down, for keys and buttons
    bool repeat = false;   // an auto-repeated key press
    // A key press that edits or moves within a text field (not a plain
    // printable key, nor a modifier): characters typed after it wait for it.
    bool editing = false;
    // The release of a key that only types (a printable key, no Ctrl, Alt or
    // Super): it may share the frame of its press, so typing is not slowed
    // to a frame for each key.
    bool typing_release = false;
    // Keys: GLFW's Ctrl, Shift, Alt and Super bits in effect once this
    // transition is made (a modifier key's own included).
    int modifiers = 0;
    // Where the pointer was at a button transition, a move or a paste press.
    ImVec2 pointer{-FLT_MAX, -FLT_MAX};
    // When the platform reported a button transition, in seconds of the
    // window shell's clock; negative when not known.
    double time = -1.0;
    std::vector<InputEvent> events;  // what the layout's handlers see with it
    // A paste press: reads the clipboard for its paste command when its
    // frame is fed, after the frames before it have copied what they copy.
    std::function<std::string()> clipboard_text;
};

// A key transition from a GLFW key callback; `mods` are GLFW's modifier bits.
// A Ctrl+V press carries the platform's paste command, whose text
// `clipboard_text` reads when the press is fed to a frame.
QueuedInput queued_key(int glfw_key, bool pressed, bool repeat, int mods,
                       const std::function<std::string()>& clipboard_text = {});
QueuedInput queued_character(unsigned int codepoint);
QueuedInput queued_button(int button, bool pressed, ImVec2 pointer, double time = -1.0);
QueuedInput queued_pointer(ImVec2 pointer);

// Queues a button transition made at `pointer`. A transition away from
// where the toolkit was last told the pointer is comes a frame after the
// pointer: a widget that takes a press only where the pointer hovered sees
// it there, and a release after moves that no frame showed ends a drag
// where it was let go, its button still held in the frame before.
// `pointer_told` is where the toolkit will have seen the pointer last;
// `time` is when the platform reported the transition.
void queue_button(std::deque<QueuedInput>& pending, ImVec2& pointer_told, int button, bool pressed, ImVec2 pointer,
                  double time = -1.0);

// Queues a key transition made with the pointer at `pointer`. A paste press
// goes where the pointer was when it was pressed, as a button press does:
// it carries that position, and comes a frame after a move to it.
void queue_key(std::deque<QueuedInput>& pending, ImVec2& pointer_told, QueuedInput key, ImVec2 pointer);

// Input that tells the toolkit where the pointer is (a button, a move, a
// paste press).
bool carries_pointer(const QueuedInput& input);

// Where the first paste press still queued was made: until it is fed, the
// frames before it see the pointer there, not where it went after the
// press, so the paste lands where it was pressed.
std::optional<ImVec2> pending_paste_pointer(const std::deque<QueuedInput>& pending);

// Takes the next frame's input from the front of the queue: at least one
// item when there is any, then more while no key or button goes through two
// transitions (a typing key's release aside), nothing follows a button
// transition but more buttons, no button or paste press follows a pointer
// move, no character follows an editing key press, and no modifier changes
// after a key press, character or button. A press of a key that moves the
// focus comes after the frame of any key, character or button before it,
// and a pause follows it; nothing follows a chord's press in its frame.
std::vector<QueuedInput> take_frame_input(std::deque<QueuedInput>& pending);

// The keys, buttons and modifiers held as the toolkit has been told so far.
struct HeldInput {
    std::array<bool, 512> keys{};
    std::array<bool, 5> buttons{};
    int modifiers = 0;  // GLFW bits, as the last key transition left them
    // When each button's last press fed to the toolkit was made (negative:
    // not known), so that a double click is told by when its clicks were
    // made, not by the frames that were slow to take them one at a time.
    std::array<double, 5> press_times{-1.0, -1.0, -1.0, -1.0, -1.0};
};

// Tells the toolkit one frame's input: key and button states, modifiers and
// characters, and the pointer position of a button transition or paste press
// (a paste reads the clipboard now). The
// modifiers are those the frame's keys carried, not rebuilt from the keys
// held. Returns the
// layout's events of the frame in order. Call after the platform backend's
// NewFrame, which samples the live buttons (the held ones replace them) and
// sets the frame's time step, and before the toolkit's NewFrame: a press
// made within the double-click time of the one before is a double click
// however long the frames between them took.
std::vector<InputEvent> feed_frame_input(ImGuiIO& io, HeldInput& held, std::vector<QueuedInput> batch);

}  // namespace tavorline
