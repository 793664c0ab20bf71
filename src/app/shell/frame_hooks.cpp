/*
 * Decides after each frame whether the workspace has to be written and when to look again. The
 * rule compares the app with what was last saved through the `WorkspaceSaver` functions, and
 * `last_autosave` spaces the writes.
 */
#include "app/shell/frame_hooks.h"

#include <algorithm>

namespace tavorline {

bool some_document_dirty(const EditorApp& app) {
    if (app.doc.dirty) return true;
    for (const Document& doc : app.documents) {
        if (doc.dirty) return true;
    }
    return false;
}

namespace {

bool writes_workspace(const EditorApp& app) { return !app.screenshot_path && !app.workspace_elsewhere; }

// How long after the last save a change still unwritten is due; nothing
// when everything is written.
std::optional<double> pending_spacing(const EditorApp& app, const WorkspaceSaver& saver) {
    const DocumentsChange change = saver.documents_change(app);
    // Tested first, so a session change gets the short delay even when the layout changed too.
    if (change == DocumentsChange::Session) return kSessionSaveSpacing;
    if (change == DocumentsChange::Edited || saver.signature(app) != app.last_workspace_signature) {
        return kAutosaveSpacing;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> run_autosave_rule(EditorApp& app, double now, const WorkspaceSaver& saver) {
    bool dirty = some_document_dirty(app);
    if (app.any_document_dirty != dirty) app.any_document_dirty = dirty;
    if (!writes_workspace(app)) return std::nullopt;

    std::optional<double> spacing = pending_spacing(app, saver);
    if (!spacing) return std::nullopt;
    if (now - app.last_autosave >= *spacing) {
        // Time and signature are stored before the save runs, so the app already holds the new
        // values while it is written.
        app.last_autosave = now;
        app.last_workspace_signature = saver.signature(app);
        saver.save(app);
        // Asked again because something may still be pending; it then waits a full spacing from
        // now.
        spacing = pending_spacing(app, saver);
        if (!spacing) return std::nullopt;
    }
    // Last save at 10.0, spacing 2.5 and now 11.0 give 1.5 seconds.
    return std::max(app.last_autosave + *spacing - now, 0.0);
}

void run_save_hook(EditorApp& app, const WorkspaceSaver& saver) {
    if (!writes_workspace(app)) return;
    // Neither the spacing nor pending changes are checked here.
    saver.save(app);
}

std::array<float, 4> clear_color(const EditorApp& app) {
    const Rgba& bg = app.palette.bg;
    return {bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, 1.0f};
}

}  // namespace tavorline
