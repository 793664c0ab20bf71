#pragma once

// Files dragged over the main window before they are dropped. GLFW 3.3
// reports only the drop; on X11 the drag source tells the window with XDND
// client messages (XdndEnter, XdndPosition, XdndLeave, XdndDrop), which the
// watcher reads as the X library queues them for GLFW, leaving them in the
// queue. Elsewhere (a GLFW built for Wayland) nothing hovers.

#include <cstdint>
#include <optional>

struct GLFWwindow;

namespace tavorline {

enum class XdndMessage : std::uint8_t { Enter, Position, Leave, Drop };

// A source that goes quiet (it died, or lost the pointer without a Leave)
// stops counting as hovering after this long. Sources send positions only
// while the pointer moves, so it is generous.
inline constexpr double kFileHoverTimeout = 8.0;

// The hover as the messages tell it.
struct FileHover {
    bool hovering = false;
    double since = 0.0;  // when the last Enter or Position came
};

// Enter and Position start or keep the hover; Leave and Drop end it.
void note_xdnd_message(FileHover& hover, XdndMessage message, double now);

// Whether files hover at `now`: an Enter or Position came at most
// kFileHoverTimeout ago and no Leave or Drop after it. While they do, the
// seconds until the hover times out.
bool files_hover_at(const FileHover& hover, double now);
double seconds_until_hover_ends(const FileHover& hover, double now);

// Once per frame, before the frame is drawn, from the window loop: whether
// files hover over the window now. While they do, asks for a frame when the
// hover would time out (lowering `wake_after`). Starts watching on its first
// call; false where the window is no X11 window. There it also keeps a
// drag source that went away before GLFW answered it from ending the
// program (the X library's default handler would, over the missing window).
bool watch_file_hover(GLFWwindow* window, double now, std::optional<double>& wake_after);

// XDND messages came that no frame has taken note of yet: they reach the
// window with no GLFW callback (the source holds the pointer), so the loop
// draws a frame for them.
bool xdnd_messages_waiting();

}  // namespace tavorline
