#pragma once

// What the History panel shows and what its rows and Clear do.

#include <cstddef>
#include <string>
#include <vector>

namespace tavorline {

struct EditorApp;

// The rows' texts, oldest step first: "{}. {}" with the step number and label.
std::vector<std::string> history_row_labels(const EditorApp& app);

// True when both stacks are empty: the panel shows its empty-history line.
bool history_is_empty(const EditorApp& app);

// A click on the row of step `row` (0 for the oldest): undoes that step and
// every later one.
void jump_to_history_row(EditorApp& app, std::size_t row);

// Drops every undo and redo step ("History cleared"); the document stays.
void clear_history(EditorApp& app);

}  // namespace tavorline
