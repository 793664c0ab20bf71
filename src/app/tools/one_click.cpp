/*
 * Carries out the tools that finish on the press itself, with `one_click_press` choosing the
 * handler. Handlers that look for an object get a (layer, object) pair from the unsnapped
 * position, and those that select it switch the active layer first, because selection indices are
 * relative to that layer. Text and canvas fills record their history step before adding an object,
 * while filling an object goes through `edit_page_layers`. Several handlers write the status after
 * calling their helpers, so their own message is the one left showing.
 */
#include "app/tools/one_click.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "app/edit/clipboard.h"
#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/find_replace/find_replace.h"
#include "app/object/path_edit.h"
#include "app/properties.h"
#include "app/tools/gesture.h"
#include "app/tools/inline_text.h"
#include "app/view.h"
#include "doc/document.h"
#include "geometry/geometry.h"

namespace tavorline {

// Adds up the differences of red, green and blue and leaves alpha out. (200,100,50) against
// (210,80,60) gives 10 + 20 + 10 = 40 and matches; a sum of 48 is the last that does.
bool wand_colors_match(Rgba a, Rgba b) {
    return std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b)) < 49;
}

// Selects the objects of the clicked layer whose fill is close to the clicked one's; other layers
// are not searched. With Shift the earlier selection is kept, but a click that finds no object
// clears it even then.
void magic_wand(EditorApp& app, Vec2f raw, bool shift) {
    auto found = object_at_point(app, raw);
    if (!found) {
        clear_selection(app);
        app.status = "Magic Wand: click an object to select matching colors";
        return;
    }
    const auto [layer_index, object_index] = *found;
    const Page& page = current_page_ref(app.doc);
    const Layer& layer = page.layers[layer_index];
    const std::optional<Rgba> picked = layer.objects[object_index].fill;

    std::vector<std::size_t> result;
    if (shift) {
        if (layer_index == app.active_layer) {
            result = app.selection;
        } else {
            // Earlier picks stay selected as pairs of their own layer (their
            // indices would name other objects in the clicked one), and the
            // clicked layer's pairs become its selection.
            for (std::size_t index : app.selection) app.cross_layer_selection.emplace_back(app.active_layer, index);
            // With layer 0 active, selection {1} and pair (2,5), a Shift click in layer 2 first
            // adds the pair (0,1). This loop then takes 5 into `result`, and the erase leaves
            // (0,1) as the remaining pair, so no object is held in both lists.
            for (const auto& [layer, index] : app.cross_layer_selection) {
                if (layer == layer_index) result.push_back(index);
            }
            std::erase_if(app.cross_layer_selection,
                          [layer_index = layer_index](const auto& pair) { return pair.first == layer_index; });
        }
    } else {
        app.cross_layer_selection.clear();
    }
    // The switch has to come after the merge above, which still needs the old active layer to
    // label the earlier picks.
    app.active_layer = layer_index;
    // Marks what is already selected so the scan adds no duplicates. Kept indices past the end of
    // the layer are not marked, since they have no slot.
    std::vector<char> present(layer.objects.size(), 0);
    for (std::size_t index : result) {
        if (index < present.size()) present[index] = 1;
    }
    for (std::size_t i = 0; i < layer.objects.size(); ++i) {
        const Obj& object = layer.objects[i];
        if (!object.visible || object.locked || present[i]) continue;
        // A clicked object without a flat fill matches the others that have none.
        const bool matches = picked ? object.fill && wand_colors_match(*picked, *object.fill) : !object.fill;
        if (!matches) continue;
        result.push_back(i);
        present[i] = 1;
    }
    app.selected_points.clear();
    // The clicked object becomes the primary one, not the last match found.
    app.primary_selection = object_index;
    app.selection = std::move(result);
    // The count covers the clicked layer's selection; pairs kept from other layers are not
    // included.
    app.status = fmt::format("Magic Wand selected {} color-matched object(s)", app.selection.size());
}

// The two factors are reciprocals, 1.25 × 0.8 = 1, so an Alt click is the inverse of a plain one.
void zoom_tool(EditorApp& app, bool alt) {
    // zoom_by keeps the pan and reports "Zoom: {}%".
    zoom_by(app, alt ? 0.8f : 1.25f);
}

// Duplicates the selection, then centres the primary object on `at` without changing its size. A
// 40 by 20 copy stamped at (100,50) gets the rectangle (80,40) to (120,60). If it has no bounds,
// it stays where the duplication put it.
void rubber_stamp(EditorApp& app, Vec2f at) {
    if (!app.primary_selection) {
        app.status = "Select an object first to stamp clones";
        return;
    }
    duplicate_selection(app);
    if (const Obj* copy = primary_selected(app)) {
        if (auto bounds = object_bounds(*copy)) {
            const Vec2f half = (bounds->max - bounds->min) / 2.0f;
            set_current_object_rect(app, at.x - half.x, at.y - half.y, at.x + half.x, at.y + half.y);
        }
    }
    app.status = "Stamped clone at cursor";
}

// Prepares the find and replace panel; no color is replaced here. A miss changes nothing, while an
// object without a flat fill is still selected before the function gives up with a status.
void replace_color_tool(EditorApp& app, Vec2f raw) {
    auto found = object_at_point(app, raw);
    if (!found) return;
    app.active_layer = found->first;
    select_only(app, found->second);
    const Obj& object = current_page_ref(app.doc).layers[found->first].objects[found->second];
    if (!object.fill) {
        app.status =
            "This object has no flat fill to replace — use Find & Replace > Any object color for gradients/effects";
        return;
    }
    app.search_color = *object.fill;
    app.find_scope = kFindScopeFill;
    app.find_replace_visible = true;
    app.status = fmt::format("Replace Color: {} primed from {} — choose a replacement color", color_hex(*object.fill),
                             object.name);
}

// An existing primary selection takes precedence over the object under the pointer, which is
// looked up only when there is none.
void knife_tool(EditorApp& app, Vec2f raw) {
    if (!app.primary_selection) {
        if (auto found = object_at_point(app, raw)) {
            app.active_layer = found->first;
            select_only(app, found->second);
        }
    }
    knife_split_path(app);
}

void text_tool(EditorApp& app, Vec2f at) {
    // Recorded before the object is added, so that undoing the step takes the whole text away.
    push_history(app, "Add Text");
    Text text;
    text.at = at;
    text.size = 24.0f;
    text.font_family = "Sans-Serif";
    const std::size_t index = add_object(app, new_object(std::move(text), app.fill_color, std::nullopt));
    select_only(app, index);
    // The step just recorded covers this editing: typing adds no other.
    begin_inline_text_edit(app, index, true);
    app.texture_cache.clear();
    app.status = "Type text directly on canvas (Esc or click outside to finish)";
}

// An object without a flat fill leaves the color as it was; the page background is picked only
// when no object lies under the pointer.
void color_picker(EditorApp& app, Vec2f raw) {
    if (auto found = object_at_point(app, raw)) {
        const Obj& object = current_page_ref(app.doc).layers[found->first].objects[found->second];
        if (!object.fill) return;
        app.fill_color = *object.fill;
        app.status = fmt::format("Picked {}", color_hex(*object.fill));
        return;
    }
    app.fill_color = current_page_ref(app.doc).bg_color;
    app.status = fmt::format("Picked canvas {}", color_hex(app.fill_color));
}

// Clicking in the active layer moves just the primary selection and keeps the rest. When no object
// is hit, the canvas is filled by adding a page-sized rectangle as an ordinary object, and the
// page's `bg_color` is not written.
void paint_bucket(EditorApp& app, Vec2f raw) {
    if (auto found = object_at_point(app, raw)) {
        if (found->first != app.active_layer) {
            // The selection's indices belong to the old layer: start afresh.
            app.active_layer = found->first;
            select_only(app, found->second);
        } else {
            app.primary_selection = found->second;
        }
        const Rgba color = app.fill_color;
        edit_page_layers(app, "Fill Object", [&] { set_fill_color(app, color); });
        app.status = "Filled selected object";
        return;
    }
    push_history(app, "Fill Canvas");
    const Page& page = current_page_ref(app.doc);
    Obj background = new_object(Rect{{0.0f, 0.0f}, {page.width, page.height}, 0.0f, true}, app.fill_color, std::nullopt);
    const std::size_t index = add_object(app, std::move(background));
    select_only(app, index);
    app.status = "Filled page background";
}

// Shift matters only to the Magic Wand and Alt only to Zoom. Tools without a case here are
// ignored, so calling this for a drag tool is harmless.
void one_click_press(EditorApp& app, Tool tool, Vec2f raw, Vec2f at, bool alt, bool shift) {
    switch (tool) {
        case Tool::MagicWand: magic_wand(app, raw, shift); break;
        case Tool::Zoom: zoom_tool(app, alt); break;
        case Tool::FitInWindow: fit_in_window(app); break;
        case Tool::RubberStamp: rubber_stamp(app, at); break;
        case Tool::ReplaceColor: replace_color_tool(app, raw); break;
        case Tool::Knife: knife_tool(app, raw); break;
        case Tool::Text: text_tool(app, at); break;
        case Tool::ColorPicker: color_picker(app, raw); break;
        case Tool::PaintBucket: paint_bucket(app, raw); break;
        default: break;
    }
}

}  // namespace tavorline
