/*
 * Keeps track of which objects are selected, and finds the object under a point. The selection
 * consists of indices into the active layer, one of them the primary, and a separate list of
 * (layer, index) pairs for objects in other layers. Since the plain indices carry no layer, they
 * mean something only together with active_layer. The functions that change the selection store
 * indices without recording undo steps, and the two gathering functions at the end hand them to
 * operations in different forms.
 */
#include "app/edit/selection.h"

#include <algorithm>
#include <fmt/format.h>

#include "app/editor_app.h"
#include "doc/document.h"
#include "geometry/geometry.h"

namespace tavorline {

// Returns 0 both for the first layer and for a page without layers, so a caller must check for
// layers before indexing. An active_layer of 5 on a page of 3 layers gives 2.
std::size_t active_layer_index(const EditorApp& app) {
    const Page& page = current_page_ref(app.doc);
    if (page.layers.empty()) return 0;
    return std::min(app.active_layer, page.layers.size() - 1);
}

Layer* active_layer_mut(EditorApp& app) {
    Page& page = current_page_mut(app.doc);
    if (page.layers.empty()) return nullptr;
    return &page.layers[active_layer_index(app)];
}

const Layer* active_layer_ref(const EditorApp& app) {
    const Page& page = current_page_ref(app.doc);
    if (page.layers.empty()) return nullptr;
    return &page.layers[active_layer_index(app)];
}

// The primary is tested separately because it may be set without being in the list. Objects picked
// in other layers are not looked at.
bool is_selected(const EditorApp& app, std::size_t index) {
    if (app.primary_selection == index) return true;
    return std::find(app.selection.begin(), app.selection.end(), index) != app.selection.end();
}

// The index is stored unchecked, so the caller must pass one that exists in the active layer.
void select_only(EditorApp& app, std::size_t index) {
    app.primary_selection = index;
    app.selection = {index};
    app.selected_points.clear();
    app.cross_layer_selection.clear();
}

void clear_selection(EditorApp& app) {
    app.primary_selection.reset();
    app.selection.clear();
    app.selected_points.clear();
    app.cross_layer_selection.clear();
}

void toggle_in_selection(EditorApp& app, std::size_t index) {
    app.cross_layer_selection.clear();
    auto found = std::find(app.selection.begin(), app.selection.end(), index);
    if (found != app.selection.end()) {
        app.selection.erase(found);
        // The primary moves to the last index left, even when another object was taken out:
        // toggling 4 in 1, 4, 6 leaves 1, 6 with 6 as the primary.
        if (app.selection.empty()) app.primary_selection.reset();
        else app.primary_selection = app.selection.back();
    } else {
        app.selection.push_back(index);
        app.primary_selection = index;
    }
}

std::optional<std::pair<std::size_t, std::size_t>> object_at_point(const EditorApp& app, Vec2f point) {
    const Page& page = current_page_ref(app.doc);
    // Later layers and later objects lie on top, so both loops run backwards and the first hit is
    // the topmost. The decrement inside the condition lets the unsigned counter reach 0 without
    // wrapping.
    for (std::size_t l = page.layers.size(); l-- > 0;) {
        const Layer& layer = page.layers[l];
        if (!layer.visible || layer.locked || (layer.is_web_layer && !app.show_web_layers)) continue;
        for (std::size_t o = layer.objects.size(); o-- > 0;) {
            const Obj& object = layer.objects[o];
            // A hidden or locked object is passed over, so the point can still hit one beneath it.
            if (!object.visible || object.locked) continue;
            if (hit_test(object, point.x, point.y)) return std::pair{l, o};
        }
    }
    return std::nullopt;
}

void select_all(EditorApp& app) {
    app.cross_layer_selection.clear();
    const Page& page = current_page_ref(app.doc);
    auto pickable = [](const Obj& object) { return object.visible && !object.locked; };
    auto usable = [&](const Layer& layer) {
        return layer.visible && !layer.locked &&
               std::any_of(layer.objects.begin(), layer.objects.end(), pickable);
    };
    // When the active layer has nothing to pick, the first layer that does becomes active. That
    // way a primary is set whenever anything at all can be selected; if no layer qualifies,
    // active_layer stays as it is.
    if (app.active_layer >= page.layers.size() || !usable(page.layers[app.active_layer])) {
        auto first = std::find_if(page.layers.begin(), page.layers.end(), usable);
        if (first != page.layers.end()) app.active_layer = static_cast<std::size_t>(first - page.layers.begin());
    }
    std::vector<std::size_t> chosen;
    std::size_t count = 0;
    for (std::size_t l = 0; l < page.layers.size(); ++l) {
        const Layer& layer = page.layers[l];
        if (!layer.visible || layer.locked) continue;
        for (std::size_t o = 0; o < layer.objects.size(); ++o) {
            if (!pickable(layer.objects[o])) continue;
            ++count;
            // With layer 1 active, one pickable object there and two in layer 0, the selection
            // becomes {0}, the pairs are (0, 0) and (0, 1), and the count is 3.
            if (l == app.active_layer) chosen.push_back(o);
            else app.cross_layer_selection.emplace_back(l, o);
        }
    }
    app.selection = std::move(chosen);
    app.primary_selection = app.selection.empty() ? std::nullopt : std::optional(app.selection.back());
    app.status = fmt::format("Selected {} object(s) across all visible layers", count);
}

// Works on the active layer alone. Of 4 objects with 0 and 2 selected, 1 and 3 become selected and
// 3 the primary; an index beyond the layer simply disappears.
void invert_selection(EditorApp& app) {
    const Page& page = current_page_ref(app.doc);
    std::size_t count = app.active_layer < page.layers.size() ? page.layers[app.active_layer].objects.size() : 0;
    std::vector<std::size_t> inverted;
    for (std::size_t i = 0; i < count; ++i) {
        if (std::find(app.selection.begin(), app.selection.end(), i) == app.selection.end()) inverted.push_back(i);
    }
    app.selection = std::move(inverted);
    app.primary_selection = app.selection.empty() ? std::nullopt : std::optional(app.selection.back());
    app.status = fmt::format("Inverted selection ({} object(s) selected)", app.selection.size());
}

void select_next_object(EditorApp& app, bool forward) {
    const Page& page = current_page_ref(app.doc);
    if (app.active_layer >= page.layers.size() || page.layers[app.active_layer].objects.empty()) {
        app.primary_selection.reset();
        return;
    }
    std::size_t count = page.layers[app.active_layer].objects.size();
    // Without a primary, both directions start at object 0. Otherwise the ends wrap: among 3
    // objects, forward from 2 gives 0 and backward from 0 gives 2.
    std::size_t next = 0;
    if (app.primary_selection) {
        std::size_t current = *app.primary_selection;
        if (forward) next = (current + 1) % count;
        else next = current == 0 ? count - 1 : current - 1;
        // A primary index beyond the layer (left by a removal) wraps into range.
        next = std::min(next, count - 1);
    }
    app.primary_selection = next;
    app.selection = {next};
}

std::vector<std::size_t> selection_with_primary(const EditorApp& app) {
    std::vector<std::size_t> indices = app.selection;
    if (app.primary_selection) indices.push_back(*app.primary_selection);
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

// Unlike selection_with_primary, this keeps the order and any repeats, and leaves out a primary
// that is missing from a non-empty list.
std::vector<std::size_t> selection_or_primary(const EditorApp& app) {
    if (!app.selection.empty()) return app.selection;
    if (app.primary_selection) return {*app.primary_selection};
    return {};
}

}  // namespace tavorline
