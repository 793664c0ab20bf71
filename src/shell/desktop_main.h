#pragma once

#include <string>
#include <vector>

#include "app/shell/launch.h"
#include "shell/window_shell.h"

namespace tavorline {

inline constexpr const char* kApplicationId = "tavorline.editor";
inline constexpr const char* kWindowTitle = "Tavorline — Open Source Raster and Vector Graphics Editor";

// The main window as the options describe it. A screenshot run keeps no
// toolkit memory and no window geometry, so it leaves the user's
// configuration folder alone.
WindowOptions desktop_window_options(const LaunchOptions& options);

// The desktop editor's start: parses the desktop options (`args` are the
// arguments after the program path), opens the window and runs the frame
// loop. Returns the process exit code.
int run_desktop(const std::vector<std::string>& args);

}  // namespace tavorline
