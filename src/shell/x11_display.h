#pragma once

// The X display of the toolkit's platform layer. Declared here rather than
// through the platform layer's native header, which also needs the XRandR
// headers. Xlib's macros (None, Bool, Status…) come with it: include it last.
#include <X11/Xlib.h>

extern "C" Display* glfwGetX11Display(void);
