#pragma once

#include <string>
#include <vector>

namespace tavorline {

// The desktop editor's start: parses the desktop options, opens the window
// and runs the frame loop. Returns the process exit code.
int run_desktop(const std::vector<std::string>& args);

}  // namespace tavorline
