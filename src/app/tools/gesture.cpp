/*
 * Keeps the record of a canvas gesture and gives the tools access to the objects they change. A
 * press that may edit the page goes through start_drag_with_step, which saves what recording an
 * undo step destroys; settle_press_step puts it back at the release if the page is still equal to
 * the snapshot. The object lookups check their indices first and give a null pointer when nothing
 * matches.
 */
#include "app/tools/gesture.h"

#include <algorithm>
#include <cmath>

#include "app/edit/history.h"
#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "base/numeric.h"
#include "doc/document.h"

namespace tavorline {

CanvasDrag& start_drag(EditorApp& app, DragKind kind, Vec2f at) {
    CanvasDrag drag;
    drag.kind = kind;
    drag.start = at;
    drag.current = at;
    app.drag = std::move(drag);
    // The reference points into app.drag, so it must not be used after the gesture is cleared.
    return *app.drag;
}

CanvasDrag& start_drag_with_step(EditorApp& app, DragKind kind, Vec2f at, std::string label) {
    // Taken before push_history, which empties the redo stack.
    std::vector<UndoSnapshot> redo = std::move(app.redo_stack);
    app.redo_stack.clear();
    std::optional<UndoSnapshot> oldest;
    // At the limit the push drops the front step, so a copy is kept. The depth then stays at
    // kUndoLimit instead of growing by one.
    if (app.undo_stack.size() >= kUndoLimit) oldest = app.undo_stack.front();
    const bool dirty = app.doc.dirty;
    push_history(app, std::move(label));
    CanvasDrag& drag = start_drag(app, kind, at);
    drag.press_step_depth = app.undo_stack.size();
    drag.held_redo = std::move(redo);
    drag.held_oldest = std::move(oldest);
    drag.dirty_before = dirty;
    return drag;
}

void settle_press_step(EditorApp& app, CanvasDrag& drag) {
    // Another depth means that the top step is no longer known to be the press's own, so nothing
    // is taken back.
    if (!drag.press_step_depth || app.undo_stack.size() != *drag.press_step_depth || app.undo_stack.empty()) return;
    const UndoSnapshot& step = app.undo_stack.back();
    const Page& page = current_page_ref(app.doc);
    // Evaluated in full before the pop below, which destroys the snapshot that step refers to.
    const bool unchanged = step.page_index == app.doc.current_page && step.state_index == page.current_state &&
                           step.page_size == Vec2f{page.width, page.height} && step.layers == page.layers;
    if (!unchanged) return;
    app.undo_stack.pop_back();
    if (drag.held_oldest) app.undo_stack.insert(app.undo_stack.begin(), std::move(*drag.held_oldest));
    // A step recorded since (there is none: the depth matched) would have emptied redo.
    if (app.redo_stack.empty()) app.redo_stack = std::move(drag.held_redo);
    app.doc.dirty = drag.dirty_before;
}

Obj* writable_object(EditorApp& app, std::size_t layer, std::size_t index) {
    Page& page = current_page_mut(app.doc);
    if (layer >= page.layers.size() || index >= page.layers[layer].objects.size()) return nullptr;
    return &page.layers[layer].objects.write(index);
}

Obj* writable_primary(EditorApp& app) {
    if (!app.primary_selection) return nullptr;
    return writable_object(app, app.active_layer, *app.primary_selection);
}

const Obj* primary_selected(const EditorApp& app) {
    const Layer* layer = exact_active_layer(app);
    if (!layer || !app.primary_selection || *app.primary_selection >= layer->objects.size()) return nullptr;
    return &layer->objects[*app.primary_selection];
}

std::vector<std::size_t> moving_indices(const EditorApp& app) {
    const Layer* layer = exact_active_layer(app);
    if (!layer) return {};
    std::vector<std::size_t> indices = sorted_unique(gathered_indices(app));
    // The selection can name objects that are gone: with 3 objects, indices 1 and 5 leave only 1.
    std::erase_if(indices, [&](std::size_t index) { return index >= layer->objects.size(); });
    return indices;
}

void page_changed(EditorApp& app) { mark_page_edited(app); }

long whole_number(float value) {
    // NaN and the infinities have no whole number and show as 0.
    if (!std::isfinite(value)) return 0;
    return saturate_cast<long>(std::round(value));
}

}  // namespace tavorline
