#pragma once

// Saved commands: names kept while the program runs, each run by matching it
// against the built-in steps (any other name replays the last step).

#include <string_view>

namespace tavorline {

struct EditorApp;

// Runs one name: the five built-in names exactly (whole text, case and
// spaces as they stand); anything else replays the last step.
void run_saved_command(EditorApp& app, std::string_view name);

// "Save Step": appends the trimmed `saved_command_name` to the list, empties
// the field and reports "Saved command: {}"; a blank name does nothing.
void save_saved_command(EditorApp& app);

}  // namespace tavorline
