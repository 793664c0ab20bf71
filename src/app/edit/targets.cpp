/*
 * Resolves the selection to objects that exist on the current page, for reading or for writing.
 * Indices are gathered first, then turned into checked (layer, index) places, and last into
 * pointers, so the read and write forms name the same objects in the same order. An edit reads
 * through the const forms, records its undo step, takes the writable form and ends with
 * mark_page_edited.
 */
#include "app/edit/targets.h"

#include <algorithm>
#include <set>

namespace tavorline {

Layer* exact_active_layer(EditorApp& app) {
    Page& page = current_page_mut(app.doc);
    return app.active_layer < page.layers.size() ? &page.layers[app.active_layer] : nullptr;
}

const Layer* exact_active_layer(const EditorApp& app) {
    const Page& page = current_page_ref(app.doc);
    return app.active_layer < page.layers.size() ? &page.layers[app.active_layer] : nullptr;
}

std::vector<std::size_t> gathered_indices(const EditorApp& app) {
    std::vector<std::size_t> indices = app.selection;
    // The search avoids adding the primary twice; repeats already in the selection stay, which is
    // why callers that need each object once add sorted_unique.
    if (app.primary_selection &&
        std::find(indices.begin(), indices.end(), *app.primary_selection) == indices.end()) {
        indices.push_back(*app.primary_selection);
    }
    return indices;
}

std::vector<std::size_t> sorted_unique(std::vector<std::size_t> indices) {
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

std::vector<std::pair<std::size_t, std::size_t>> selected_object_places(const EditorApp& app) {
    const Page& page = current_page_ref(app.doc);
    std::vector<std::pair<std::size_t, std::size_t>> places;
    std::set<std::pair<std::size_t, std::size_t>> seen;
    auto take = [&](std::size_t layer, std::size_t index) {
        if (layer >= page.layers.size() || index >= page.layers[layer].objects.size()) return;
        // insert succeeds only for a new place, so a pair that names an object already taken is
        // dropped. With layer 1 active, selection 3, 0 and pairs (1, 3), (2, 0), the result is (1,
        // 0), (1, 3), (2, 0).
        if (seen.emplace(layer, index).second) places.emplace_back(layer, index);
    };
    for (std::size_t index : sorted_unique(gathered_indices(app))) take(app.active_layer, index);
    for (const auto& [layer, index] : app.cross_layer_selection) take(layer, index);
    return places;
}

std::vector<const Obj*> selected_objects(const EditorApp& app) {
    const Page& page = current_page_ref(app.doc);
    std::vector<const Obj*> objects;
    // The pointers lead into the page's own lists, so they must not be kept across an edit that
    // adds or removes objects.
    for (const auto& [layer, index] : selected_object_places(app)) objects.push_back(&page.layers[layer].objects[index]);
    return objects;
}

std::vector<Obj*> write_selected_objects(EditorApp& app) {
    Page& page = current_page_mut(app.doc);
    std::vector<Obj*> objects;
    // Each write leaves the other objects where they are, so earlier
    // pointers stay valid.
    for (const auto& [layer, index] : selected_object_places(app)) objects.push_back(&page.layers[layer].objects.write(index));
    return objects;
}

const Obj* primary_object(const EditorApp& app) {
    const Layer* layer = exact_active_layer(app);
    if (!layer || !app.primary_selection || *app.primary_selection >= layer->objects.size()) return nullptr;
    return &layer->objects[*app.primary_selection];
}

Obj* write_primary_object(EditorApp& app) {
    Layer* layer = exact_active_layer(app);
    if (!layer || !app.primary_selection || *app.primary_selection >= layer->objects.size()) return nullptr;
    // Null comes back for a missing layer, an unset primary or an index past the end, so the write
    // is reached only for an object that exists.
    return &layer->objects.write(*app.primary_selection);
}

void mark_page_edited(EditorApp& app) {
    // The working layers are copied into the page's current state here; without this, the state
    // would keep the layers from before the edit.
    sync_current_state(current_page_mut(app.doc));
    app.doc.dirty = true;
}

}  // namespace tavorline
