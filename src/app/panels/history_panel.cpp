/*
 * Lists the undo steps as numbered rows, steps back to a clicked row by repeated undo, and empties
 * both stacks on request.
 */
#include "app/panels/history_panel.h"

#include <fmt/format.h>

#include "app/edit/history.h"
#include "app/editor_app.h"

namespace tavorline {

std::vector<std::string> history_row_labels(const EditorApp& app) {
    std::vector<std::string> labels;
    labels.reserve(app.undo_stack.size());
    for (std::size_t i = 0; i < app.undo_stack.size(); ++i) {
        labels.push_back(fmt::format("{}. {}", i + 1, app.undo_stack[i].label));
    }
    return labels;
}

bool history_is_empty(const EditorApp& app) { return app.undo_stack.empty() && app.redo_stack.empty(); }

void jump_to_history_row(EditorApp& app, std::size_t row) {
    const std::size_t count = app.undo_stack.size();
    if (row >= count) return;
    // The count is taken beforehand because undoing alters the stack. With 5 steps, a click on row
    // 3 undoes twice, for steps 4 and 3.
    for (std::size_t step = row; step < count; ++step) undo(app);
}

void clear_history(EditorApp& app) {
    app.undo_stack.clear();
    app.redo_stack.clear();
    app.status = "History cleared";
}

}  // namespace tavorline
