#pragma once

// Closing several document tabs at once. Clean tabs close at once; a tab
// with unsaved changes becomes `pending_close_tab`, so the Save Changes?
// prompt asks about it, and the tabs after it wait in `tab_close_queue`.

#include <cstddef>
#include <vector>

namespace tavorline {

struct EditorApp;

// Queues the tabs (those that exist, highest index first, each once) in place
// of any earlier queue and works the queue off.
void close_tabs(EditorApp& app, std::vector<std::size_t> indices);

// Unless a tab is already waiting for an answer: takes indices from the front
// of the queue, skips those past the last tab, closes clean tabs and stops at
// the first dirty one, which is brought to the front (the active tab) and
// becomes `pending_close_tab`. Closing from the
// highest index down keeps the lower queued indices valid.
void work_off_tab_close_queue(EditorApp& app);

// Every open tab, through the queue.
void close_all_tabs(EditorApp& app);

}  // namespace tavorline
