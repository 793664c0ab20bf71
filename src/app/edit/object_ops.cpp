/*
 * Adds, groups, ungroups, moves and locks objects on the current page, and makes CSS rules from
 * one. The selection supplies indices into the active layer, which may be stale or repeated, so
 * they are checked against the layer's size before use. Group and ungroup record their undo step
 * before changing the layer and then point the selection at the new indices. Nudge leaves the step
 * to edit_page_layers, while add_object and the lock toggle record none.
 */
#include "app/edit/object_ops.h"

#include <algorithm>
#include <fmt/format.h>

#include "app/edit/selection.h"
#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "doc/document.h"
#include "formats/css_rules.h"
#include "geometry/geometry.h"

namespace tavorline {

// A slice falls back to the active layer when the page has no web layer. On a page without layers
// the object is dropped and 0 is returned, the same value as for a first object, so the result
// alone does not tell the two apart.
std::size_t add_object(EditorApp& app, Obj object) {
    Page& page = current_page_mut(app.doc);
    std::size_t target = app.active_layer;
    if (std::holds_alternative<Slice>(object.kind)) {
        auto web = std::find_if(page.layers.begin(), page.layers.end(),
                                [](const Layer& layer) { return layer.is_web_layer; });
        if (web != page.layers.end()) target = static_cast<std::size_t>(web - page.layers.begin());
    }
    if (page.layers.empty()) return 0;
    // Needs the empty check above, since size() - 1 would wrap around on zero. An active_layer of
    // 7 on a page of 3 layers becomes 2.
    target = std::min(target, page.layers.size() - 1);
    Layer& layer = page.layers[target];
    std::size_t index = layer.objects.size();
    layer.objects.push_back(std::move(object));
    sync_current_state(page);
    // The returned index counts within this layer, so it has to be the active one for the caller
    // to select the object.
    app.active_layer = target;
    app.doc.dirty = true;
    return index;
}

void group_selection(EditorApp& app) {
    const char* refusal = "Select 2 or more objects (Shift-click or Marquee) to Group";
    std::vector<std::size_t> indices = sorted_unique(gathered_indices(app));
    Layer* layer = exact_active_layer(app);
    if (indices.size() >= 2 && !layer) return;
    // Stale indices go before the count is tested, so two selected indices of which one no longer
    // exists are refused like a single object.
    if (layer) std::erase_if(indices, [&](std::size_t index) { return index >= layer->objects.size(); });
    if (indices.size() < 2) {
        app.status = refusal;
        return;
    }
    std::size_t deepest = 0;
    for (std::size_t index : indices) deepest = std::max(deepest, group_depth(layer->objects[index]));
    // The new group adds one level on top of its deepest member, hence the + 1. The test comes
    // before push_history, so a refusal leaves no step behind.
    if (deepest + 1 > kMaxGroupDepth) {
        app.status = fmt::format("Cannot group: groups may be nested at most {} levels deep", kMaxGroupDepth);
        return;
    }
    push_history(app, "Group");
    Group group;
    group.children.reserve(indices.size());
    // The indices ascend, so the children keep their stacking order inside the group.
    for (std::size_t index : indices) group.children.push_back(layer->objects.handle(index));
    // Remove the members in one pass, keeping the others in order.
    std::vector<ObjectList::Handle> kept;
    kept.reserve(layer->objects.size() - indices.size() + 1);
    // next moves along the sorted indices as i meets them, which fails if they are unsorted or
    // repeated. Grouping 1 and 3 of five objects keeps 0, 2 and 4, and the group follows at index
    // 3, on top.
    for (std::size_t i = 0, next = 0; i < layer->objects.size(); ++i) {
        if (next < indices.size() && indices[next] == i) {
            ++next;
            continue;
        }
        kept.push_back(layer->objects.handle(i));
    }
    kept.emplace_back(new_object(std::move(group), std::nullopt, std::nullopt));
    layer->objects = ObjectList(std::move(kept));
    mark_page_edited(app);
    select_only(app, layer->objects.size() - 1);
    app.status = fmt::format("Grouped {} objects", indices.size());
}

void ungroup_selection(EditorApp& app) {
    const Obj* object = primary_object(app);
    const Group* group = object ? std::get_if<Group>(&object->kind) : nullptr;
    if (!group) {
        app.status = "Selected object is not a Group";
        return;
    }
    // Copied because group points into the object that is erased below.
    const ObjectList children = group->children;
    push_history(app, "Ungroup");
    Layer* layer = exact_active_layer(app);
    layer->objects.erase(layer->objects.begin() + static_cast<std::ptrdiff_t>(*app.primary_selection));
    app.selection.clear();
    for (std::size_t i = 0; i < children.size(); ++i) {
        // The size before the push is the child's new index. Ungrouping one of 4 objects with two
        // children leaves 3, so the children land at 3 and 4, and 4 becomes the primary.
        app.selection.push_back(layer->objects.size());
        layer->objects.push_back(children.handle(i));
    }
    mark_page_edited(app);
    app.primary_selection = app.selection.empty() ? std::nullopt : std::optional(app.selection.back());
    app.status = fmt::format("Ungrouped into {} objects", children.size());
}

void nudge_selection(EditorApp& app, float dx, float dy) {
    if (!app.primary_selection && app.selection.empty()) return;
    // Each object moves once, even when the selection lists it twice.
    edit_page_layers(app, "Nudge", [&] {
        Layer* layer = exact_active_layer(app);
        if (!layer) return;
        for (std::size_t index : sorted_unique(gathered_indices(app))) {
            if (index < layer->objects.size()) translate_object(layer->objects.write(index), dx, dy);
        }
    });
}

void toggle_lock(EditorApp& app) {
    const std::vector<std::size_t> indices = gathered_indices(app);
    if (indices.empty()) return;
    bool changed = false;
    if (Layer* layer = exact_active_layer(app)) {
        std::vector<std::size_t> existing = indices;
        std::erase_if(existing, [&](std::size_t index) { return index >= layer->objects.size(); });
        std::vector<bool> before;
        for (std::size_t index : existing) before.push_back(layer->objects[index].locked);
        // An index listed twice is inverted twice.
        for (std::size_t index : existing) layer->objects.write(index).locked = !layer->objects[index].locked;
        // Compared with the states saved before the first inversion: a list of 2, 2 ends where it
        // began and counts as no change, while 2, 2, 3 counts because of object 3.
        for (std::size_t i = 0; i < existing.size(); ++i) changed |= layer->objects[existing[i]].locked != before[i];
    }
    if (changed) mark_page_edited(app);
    app.status = "Toggled lock on selected object(s)";
}

void copy_css_rules(EditorApp& app) {
    const Obj* object = primary_object(app);
    if (!object) return;
    // Only a request is left here; the window shell does the copying after the frame.
    app.window_requests.copy_text = object_css_rules(clone_object(*object));
    app.quick_action_section = 4;
    // Without the window the text goes nowhere: the reply says so.
    app.status = app.window_requests.headless
                     ? "Made CSS3 rules; nothing was copied: there is no clipboard without the window"
                     : "Copied CSS3 rules to clipboard";
}

}  // namespace tavorline
