/*
 * Builds the rows of the layer list and carries out the clicks and settings made there. Layers and
 * objects are stored bottom first and listed top first, so row building walks both backwards and
 * produces just the requested slice. Selection entries are object indices within the active layer,
 * which is why switching layers clears them. Changes to layers go through the shared edit helpers
 * under a label, apart from deleting a layer, which records its own step.
 */
#include "app/panels/layers_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/edit/clipboard.h"
#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/inspector/edit_gestures.h"
#include "base/numeric.h"
#include "base/utf8.h"
#include "doc/document.h"

namespace tavorline {

namespace {

constexpr Rgba kNoColourChip = opaque(70, 185, 95);

Layer* layer_at(EditorApp& app, std::size_t index) {
    Page& page = current_page_mut(app.doc);
    return index < page.layers.size() ? &page.layers[index] : nullptr;
}

}  // namespace

// The switch has no default case, so compilers can warn when a mode is added without a name. The
// final return covers a value outside the enumeration.
std::string_view blend_mode_name(BlendMode mode) {
    switch (mode) {
        case BlendMode::Normal: return "Normal";
        case BlendMode::Multiply: return "Multiply";
        case BlendMode::Screen: return "Screen";
        case BlendMode::Overlay: return "Overlay";
        case BlendMode::Darken: return "Darken";
        case BlendMode::Lighten: return "Lighten";
        case BlendMode::Difference: return "Difference";
    }
    return "Normal";
}

std::string panel_name(std::string_view name) {
    std::string_view shown = utf8_prefix(name, kPanelNameCharacters);
    // The sizes are in bytes, and equal sizes mean that nothing was cut, so the ellipsis marks
    // shortened names only.
    if (shown.size() == name.size()) return std::string(name);
    return fmt::format("{}…", shown);
}

Rgba object_chip_color(const Obj& object) {
    if (object.fill) return *object.fill;
    if (object.stroke) return *object.stroke;
    return kNoColourChip;
}

std::size_t layer_list_row_count(const EditorApp& app) {
    const Page& page = current_page_ref(app.doc);
    std::size_t count = page.layers.size();
    for (const Layer& layer : page.layers) count += layer.objects.size();
    return count;
}

// Returns the rows with flat index first up to but not including last; a last beyond the end is
// harmless. With layer 0 holding 2 objects and layer 1 holding 1, the order is layer 1, its object
// 0, layer 0, its object 1, its object 0.
std::vector<LayerListRow> layer_list_rows(const EditorApp& app, std::size_t first, std::size_t last) {
    std::vector<LayerListRow> rows;
    if (first >= last) return rows;
    // The reservation is capped because last may lie far beyond the real number of rows.
    rows.reserve(std::min<std::size_t>(last - first, 256));
    const Page& page = current_page_ref(app.doc);
    std::size_t block_start = 0;  // the flat index of the current layer's row
    for (std::size_t i = page.layers.size(); i-- > 0 && block_start < last;) {
        const Layer& layer = page.layers[i];
        const std::size_t block_end = block_start + 1 + layer.objects.size();
        // A block that ends before the slice is stepped over without formatting any of its labels.
        if (block_end <= first) {
            block_start = block_end;
            continue;
        }
        // The layer's own row is left out when the slice begins among its objects.
        if (block_start >= first) {
            LayerListRow row;
            row.is_layer = true;
            row.layer = i;
            row.label = fmt::format("{} ({})", panel_name(layer.name), layer.objects.size());
            row.visible = layer.visible;
            row.locked = layer.locked;
            row.web = layer.is_web_layer;
            row.highlighted = i == app.active_layer;
            rows.push_back(std::move(row));
        }
        // Object rows of this block within [first, last): offset k is object size − k.
        const std::size_t from = std::max(first, block_start + 1);
        const std::size_t to = std::min(last, block_end);
        const bool active = i == app.active_layer;
        for (std::size_t flat = from; flat < to; ++flat) {
            // In the example above layer 0's block starts at 2, so flat row 3 gives 2 - (3 - 2) =
            // 1 and row 4 gives 0.
            const std::size_t j = layer.objects.size() - (flat - block_start);
            const Obj& object = layer.objects[j];
            LayerListRow row;
            row.layer = i;
            row.object = j;
            row.label = fmt::format("{} [{}]", panel_name(object.name), object_kind_name(object.kind));
            row.visible = object.visible;
            row.chip = object_chip_color(object);
            row.highlighted = active && is_selected(app, j);
            rows.push_back(std::move(row));
        }
        block_start = block_end;
    }
    return rows;
}

// Clicking the layer that is already active keeps its selection lists.
void make_layer_active(EditorApp& app, std::size_t layer) {
    if (app.active_layer == layer) return;
    app.active_layer = layer;
    app.selection.clear();
    app.selected_points.clear();
}

void toggle_layer_visibility(EditorApp& app, std::size_t index) {
    Layer* layer = layer_at(app, index);
    if (!layer) return;
    edit_page_layers(app, "Layer Visibility", [&] { layer->visible = !layer->visible; });
}

void toggle_layer_lock(EditorApp& app, std::size_t index) {
    Layer* layer = layer_at(app, index);
    if (!layer) return;
    // The label is picked before the flip, so a locked layer records "Unlock Layer".
    edit_page_layers(app, layer->locked ? "Unlock Layer" : "Lock Layer", [&] { layer->locked = !layer->locked; });
}

void toggle_object_visibility(EditorApp& app, std::size_t index, std::size_t object) {
    Layer* layer = layer_at(app, index);
    if (!layer || object >= layer->objects.size()) return;
    edit_page_layers(app, "Object Visibility", [&] {
        Obj& target = layer->objects.write(object);
        target.visible = !target.visible;
    });
}

void click_layer_row(EditorApp& app, std::size_t layer) {
    make_layer_active(app, layer);
    app.primary_selection.reset();
}

// A plain click selects just this object, even on another layer. A toggle adds to or removes from
// the list of the active layer.
void click_object_row(EditorApp& app, std::size_t layer, std::size_t object, bool toggle) {
    if (!toggle) {
        app.active_layer = layer;
        select_only(app, object);
        return;
    }
    // A toggle on another layer starts a new list there.
    make_layer_active(app, layer);
    toggle_in_selection(app, object);
}

// Without an active layer the panel shows the neutral values, Normal here and 100 percent below.
BlendMode active_layer_blend_mode(const EditorApp& app) {
    const Layer* layer = exact_active_layer(app);
    return layer ? layer->blend_mode : BlendMode::Normal;
}

float active_layer_opacity_percent(const EditorApp& app) {
    const Layer* layer = exact_active_layer(app);
    return layer ? layer->opacity * 100.0f : 100.0f;
}

void set_active_layer_blend_mode(EditorApp& app, BlendMode mode) {
    Layer* layer = exact_active_layer(app);
    if (!layer || layer->blend_mode == mode) return;
    edit_page_layers(app, "Layer Blend Mode", [&] { layer->blend_mode = mode; });
}

void set_active_layer_opacity_percent(EditorApp& app, float percent, EditGesture gesture) {
    // Infinities are refused along with NaN instead of being clamped to an end of the range.
    if (!std::isfinite(percent)) return;
    const float opacity = clamp_value(percent, 0.0f, 100.0f) / 100.0f;
    edit_in_gesture(app, gesture, "Layer Opacity", [&] {
        Layer* layer = exact_active_layer(app);
        // Returning false tells the gesture that nothing changed. A percent of 150 is stored as
        // 1.0, so repeating it ends here.
        if (!layer || layer->opacity == opacity) return false;
        layer->opacity = opacity;
        return true;
    });
}

// Any selection, including one across layers, takes precedence over the layer. A page keeps its
// last layer, and the web layer stays.
void delete_selection_or_layer(EditorApp& app) {
    if (app.primary_selection || !app.selection.empty() || !app.cross_layer_selection.empty()) {
        delete_selection(app);
        return;
    }
    Page& page = current_page_mut(app.doc);
    if (page.layers.size() < 2 || app.active_layer >= page.layers.size()) return;
    if (page.layers[app.active_layer].is_web_layer) {
        app.status = "Web Layer cannot be deleted";
        return;
    }
    push_history(app, "Delete Layer");
    page.layers.erase(page.layers.begin() + static_cast<std::ptrdiff_t>(app.active_layer));
    // The layer below becomes active: deleting index 2 activates 1, while deleting index 0 leaves
    // 0, now the former layer 1.
    app.active_layer = app.active_layer == 0 ? 0 : app.active_layer - 1;
    app.selected_points.clear();
    mark_page_edited(app);
    app.texture_cache.clear();
}

}  // namespace tavorline
