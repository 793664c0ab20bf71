#include "shell/xdnd_hover.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <X11/Xlib.h>
// The hook into the X library's event conversion; the header also defines
// `min` and `max` as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace tavorline {

void note_xdnd_message(FileHover& hover, XdndMessage message, double now) {
    if (message == XdndMessage::Enter || message == XdndMessage::Position) {
        hover.hovering = true;
        hover.since = now;
    } else {
        hover.hovering = false;
    }
}

bool files_hover_at(const FileHover& hover, double now) {
    return hover.hovering && now - hover.since <= kFileHoverTimeout;
}

double seconds_until_hover_ends(const FileHover& hover, double now) {
    return files_hover_at(hover, now) ? std::max(hover.since + kFileHoverTimeout - now, 0.0) : 0.0;
}

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// What the X library's hook saw. The hook runs inside the library with the
// display locked, so it only notes the last XDND message for our window;
// the frame stamps it with its time.
struct XdndWatch {
    bool started = false;
    Display* display = nullptr;
    Window window = 0;
    Atom enter = 0, position = 0, leave = 0, drop = 0;
    WireToEvent previous = nullptr;
    std::uint64_t messages = 0;  // XDND messages seen so far
    std::uint64_t stamped = 0;   // of which the frames took note
    XdndMessage last = XdndMessage::Leave;
    FileHover hover;
};

// One main window, and the X library's hook takes no data of its own.
XdndWatch watch;

// Converts a ClientMessage off the wire as the library does, then notes
// the XDND ones sent to our window; the event stays queued for GLFW.
Bool on_client_message(Display* display, XEvent* event, xEvent* wire) {
    Bool converted = watch.previous(display, event, wire);
    if (!converted || event->type != ClientMessage || display != watch.display) return converted;
    const XClientMessageEvent& message = event->xclient;
    if (message.window != watch.window) return converted;
    const Atom kind = message.message_type;
    if (kind == watch.enter) watch.last = XdndMessage::Enter;
    else if (kind == watch.position) watch.last = XdndMessage::Position;
    else if (kind == watch.leave) watch.last = XdndMessage::Leave;
    else if (kind == watch.drop) watch.last = XdndMessage::Drop;
    else return converted;
    ++watch.messages;
    return converted;
}

// GLFW's native X11 calls, looked up at run time: a GLFW built for Wayland
// has none, and then there is nothing to watch.
void start_watching(GLFWwindow* window) {
    watch.started = true;
    using DisplayOf = Display* (*)();
    using WindowOf = Window (*)(GLFWwindow*);
    auto display_of = reinterpret_cast<DisplayOf>(dlsym(RTLD_DEFAULT, "glfwGetX11Display"));
    auto window_of = reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "glfwGetX11Window"));
    if (!display_of || !window_of) return;
    Display* display = display_of();
    Window x_window = display ? window_of(window) : 0;
    if (!display || !x_window) return;
    watch.display = display;
    watch.window = x_window;
    watch.enter = XInternAtom(display, "XdndEnter", False);
    watch.position = XInternAtom(display, "XdndPosition", False);
    watch.leave = XInternAtom(display, "XdndLeave", False);
    watch.drop = XInternAtom(display, "XdndDrop", False);
    // The library converts every core event, so there is always one to chain to.
    watch.previous = XESetWireToEvent(display, ClientMessage, on_client_message);
}

}  // namespace

bool xdnd_messages_waiting() { return watch.messages != watch.stamped; }

bool watch_file_hover(GLFWwindow* window, double now, std::optional<double>& wake_after) {
    if (!watch.started) start_watching(window);
    if (!watch.display) return false;
    if (watch.messages != watch.stamped) {
        watch.stamped = watch.messages;
        note_xdnd_message(watch.hover, watch.last, now);
    }
    if (!files_hover_at(watch.hover, now)) return false;
    double wake = seconds_until_hover_ends(watch.hover, now);
    wake_after = wake_after ? std::min(*wake_after, wake) : wake;
    return true;
}

}  // namespace tavorline
