#pragma once

// The Unsaved Changes and Save Changes? prompts' bodies. Their buttons go
// through the core (`app/files/unsaved_prompts.h`); `close_request` is set
// when a button ends the prompt.

#include <cstddef>
#include <string>
#include <vector>

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// `close_request` asks to quit: everything was saved, or Discard & Quit.
void show_quit_prompt(const Palette& palette, std::size_t count, const std::vector<std::string>& names,
                      EditorApp& app, bool& close_request);

void show_close_tab_prompt(const Palette& palette, const std::string& name, bool has_path, std::size_t tab,
                           EditorApp& app, bool& close_request);

}  // namespace tavorline
