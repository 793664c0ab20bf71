/*
 * Works out positions and sizes for windows and keeps the state behind the prompts. The geometry
 * functions depend on the usable area alone, while the prompt builders take a snapshot of the
 * app's documents. The window body sets its answer in that snapshot, and the matching finish
 * function then writes the result back to the app's flags and queues.
 */
#include "app/layout/window_flags.h"

#include <algorithm>
#include <cmath>

#include "app/editor_app.h"
#include "app/files/document_tabs.h"
#include "doc/document.h"

namespace tavorline {

// Halves round away from zero: 10.02 becomes 320.64, then 321, then 10.03125.
float round_to_32nd(float value) { return std::round(value * 32.0f) / 32.0f; }

Vec2f window_default_position(const UsableArea& area, Vec2f offset) {
    Vec2f centre = area.centre();
    return {round_to_32nd(centre.x + offset.x), round_to_32nd(centre.y + offset.y)};
}

Vec2f command_palette_position(const UsableArea& area) {
    return {round_to_32nd(area.centre().x - 300.0f), round_to_32nd(area.min.y + 54.0f)};
}

// For an area of 1000 × 600 at the origin, Export gives 780 × 552, a minimum of 780 × 360 and the
// position (110, 24).
FileBrowserGeometry file_browser_geometry(const UsableArea& area, BrowserMode mode) {
    Vec2f available = area.size();
    float cap_height = mode == BrowserMode::Export ? 640.0f : 500.0f;
    // A size that is not a number (no window yet) takes the largest size.
    float width = std::isnan(available.x) ? 780.0f : std::min(std::max(available.x - 48.0f, 420.0f), 780.0f);
    // NaN would pass through std::max and std::min unchanged, because comparisons with it are
    // false, so it is tested first.
    float height = std::isnan(available.y) ? cap_height : std::min(std::max(available.y - 48.0f, 300.0f), cap_height);
    FileBrowserGeometry geometry;
    geometry.size = {width, height};
    geometry.minimum = {width, std::min(height, 360.0f)};
    Vec2f centre = area.centre();
    geometry.position = {round_to_32nd(centre.x - width * 0.5f), round_to_32nd(centre.y - height * 0.5f)};
    return geometry;
}

UnsavedChangesPrompt unsaved_changes_prompt(const EditorApp& app) {
    UnsavedChangesPrompt prompt;
    for (std::size_t i = 0; i < app.documents.size(); ++i) {
        // The stored entry of the active tab is older than its working copy.
        const Document& tab = tab_document(app, i);
        if (tab.dirty) prompt.names.push_back(shown_document_name(tab));
    }
    // Without a valid active tab the loop never met the working copy, so it is added here, after
    // the tabs.
    bool active_has_tab = app.active_document < app.documents.size();
    if (!active_has_tab && app.doc.dirty) prompt.names.push_back(shown_document_name(app.doc));
    prompt.count = prompt.names.size();
    return prompt;
}

SaveChangesPrompt save_changes_prompt(const EditorApp& app) {
    SaveChangesPrompt prompt;
    // The fallback 0 merely fills the index; the optional is tested again below so that it is not
    // taken for the first tab.
    prompt.index = app.pending_close_tab.value_or(0);
    if (!app.pending_close_tab || prompt.index >= app.documents.size()) {
        prompt.name = "Untitled";
        return prompt;
    }
    const Document& tab = tab_document(app, prompt.index);
    prompt.name = shown_document_name(tab);
    prompt.has_path = tab.file_path.has_value();
    return prompt;
}

// The two tests are independent: a quit answer takes effect even while the window still counts as
// open.
void finish_unsaved_changes(EditorApp& app, const UnsavedChangesPrompt& prompt, bool window_open) {
    if (prompt.quit) {
        app.quit_confirmed = true;
        app.window_requests.close = true;
    }
    if (!window_open) {
        app.unsaved_changes_visible = false;
        app.save_all_pending = false;
    }
}

void cancel_tab_close(EditorApp& app) {
    app.pending_close_tab.reset();
    app.tab_close_queue.clear();
}

// Closing takes precedence over an answer. An answer alone leaves `tab_close_queue` as it is, so
// the tabs behind the answered one stay queued.
void finish_save_changes(EditorApp& app, const SaveChangesPrompt& prompt, bool window_open) {
    if (!window_open) {
        cancel_tab_close(app);
    } else if (prompt.answered) {
        app.pending_close_tab.reset();
    }
}

void close_file_browser(EditorApp& app) {
    app.file_browser_visible = false;
    app.file_browser_recentre = true;
    app.save_all_pending = false;
    app.close_after_save.reset();
    app.tab_close_queue.clear();
    app.browser_replace.reset();
    app.browser_document.reset();
}

}  // namespace tavorline
