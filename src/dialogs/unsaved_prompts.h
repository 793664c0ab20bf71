#pragma once

// The Unsaved Changes and Save Changes? prompts' bodies. Their buttons go
// through the core (`app/files/unsaved_prompts.h`); the windows step frames
// them and carries out what a window's close means.

#include <cstddef>
#include <string>
#include <vector>

#include "app/layout/window_flags.h"
#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// `close_request` asks to quit: everything was saved, or Discard & Quit.
void show_quit_prompt(const Palette& palette, std::size_t count, const std::vector<std::string>& names,
                      EditorApp& app, bool& close_request);

// The buttons leave `pending_close_tab` as they mean it: cleared, or naming
// the next queued tab that asks in its turn.
void show_close_tab_prompt(const Palette& palette, const std::string& name, bool has_path, std::size_t tab,
                           EditorApp& app, bool& close_request);

// The prompts' bodies, which the windows step (layout/windows_by_flags.h)
// draws inside its window for each.
void unsaved_changes_body(EditorApp& app, const Palette& palette, UnsavedChangesPrompt& prompt);
void save_changes_body(EditorApp& app, const Palette& palette, SaveChangesPrompt& prompt);

// The question before a save writes over a file changed on disk since its
// document last read or wrote it: Replace, Save As… or Cancel
// (app/files/disk_changes.h). `answered` is set by any of them.
void disk_change_body(EditorApp& app, const Palette& palette, bool& answered);

}  // namespace tavorline
