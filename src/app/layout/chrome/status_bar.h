#pragma once

// What the status line shows of the state, without its drawing (that is in
// src/layout/chrome/status_bar.cpp).

#include <string>

namespace tavorline {

struct EditorApp;

// The status message as the line shows it: its first 2,000 characters, with
// control characters and malformed bytes escaped as the command line prints
// them (terminal_safe), so a file name it holds cannot break it into lines.
std::string status_line_text(const EditorApp& app);

}  // namespace tavorline
