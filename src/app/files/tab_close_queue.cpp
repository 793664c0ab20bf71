/*
 * Closes tabs from a list of indices kept in the app, so the work can stop at a dirty tab and go
 * on after its prompt is answered. close_tabs replaces the list and starts the loop. The loop ends
 * when the list is empty or `pending_close_tab` is set.
 */
#include "app/files/tab_close_queue.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "app/editor_app.h"
#include "app/files/document_tabs.h"
#include "app/files/unsaved_prompts.h"

namespace tavorline {

void close_tabs(EditorApp& app, std::vector<std::size_t> indices) {
    std::erase_if(indices, [&](std::size_t index) { return index >= app.documents.size(); });
    std::sort(indices.begin(), indices.end(), std::greater<>());
    // std::unique drops equal neighbours only, so it needs the sort: {1, 3, 1} becomes {3, 1, 1},
    // then {3, 1}.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    app.tab_close_queue = std::move(indices);
    work_off_tab_close_queue(app);
}

void work_off_tab_close_queue(EditorApp& app) {
    while (!app.pending_close_tab && !app.tab_close_queue.empty()) {
        std::size_t index = app.tab_close_queue.front();
        // Taken out before the tab is handled, so a later run starts with the next index.
        app.tab_close_queue.erase(app.tab_close_queue.begin());
        if (index >= app.documents.size()) continue;
        if (tab_is_dirty(app, index)) {
            // The prompt asks about the tab on screen: with two tabs of one
            // name, the user sees which edits Don't Save would drop.
            if (index != app.active_document) switch_document(app, index);
            app.pending_close_tab = index;
            return;
        }
        close_document_tab(app, index);
    }
}

void close_all_tabs(EditorApp& app) {
    std::vector<std::size_t> all(app.documents.size());
    std::iota(all.begin(), all.end(), std::size_t{0});
    close_tabs(app, std::move(all));
}

}  // namespace tavorline
