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

// A dirty document has changes the last save may not hold: input came
// since the frame that made it.
bool documents_pending(const EditorApp& app) {
    return some_document_dirty(app) && app.input_frames != app.autosave_input_frames;
}

}  // namespace

std::optional<double> run_autosave_rule(EditorApp& app, double now, const WorkspaceSaver& saver) {
    std::uint64_t signature = saver.signature(app);
    bool dirty = some_document_dirty(app);
    if (app.any_document_dirty != dirty) app.any_document_dirty = dirty;

    bool writes_allowed = !app.screenshot_path.has_value();
    bool changed = documents_pending(app) || signature != app.last_workspace_signature;
    if (writes_allowed && changed && now - app.last_autosave >= kAutosaveSpacing) {
        app.last_autosave = now;
        app.last_workspace_signature = saver.signature(app);
        app.autosave_input_frames = app.input_frames;
        saver.save(app);
    }
    if (!writes_allowed) return std::nullopt;

    if (saver.signature(app) != app.last_workspace_signature || documents_pending(app)) {
        return std::max(app.last_autosave + kAutosaveSpacing - now, 0.0);
    }
    return std::nullopt;
}

void run_save_hook(EditorApp& app, const WorkspaceSaver& saver) {
    if (app.screenshot_path) return;
    saver.save(app);
}

std::array<float, 4> clear_color(const EditorApp& app) {
    const Rgba& bg = app.palette.bg;
    return {bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, 1.0f};
}

}  // namespace tavorline
