/*
 * Replaces Xlib's fatal error handling with a handler that prints the error to stderr and returns.
 */
#include "shell/x_errors.h"

#include <cstdio>

#include "shell/x11_display.h"

namespace tavorline {

namespace {

int log_x_error(Display* display, XErrorEvent* error) {
    char text[160] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error ignored: %s (request %u.%u, resource 0x%lx)\n", text,
                 static_cast<unsigned>(error->request_code), static_cast<unsigned>(error->minor_code),
                 static_cast<unsigned long>(error->resourceid));
    // Xlib ignores the value; returning at all is what lets the program go on.
    return 0;
}

}  // namespace

void keep_x_errors_harmless() {
    if (glfwGetX11Display()) XSetErrorHandler(log_x_error);
}

}  // namespace tavorline
