#pragma once

// Paints one object of the current page on a canvas pane, with its live
// effect previews and, when it is being edited, its editing overlays.

#include <imgui.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "doc/model.h"
#include "ui/window_context.h"

namespace tavorline {

struct EditorApp;

// Which objects are selected, looked up once per frame so that painting a
// page with many selected objects stays linear.
struct SelectionLookup {
    std::size_t active_layer = 0;
    std::vector<bool> in_active_layer;  // indexed by object index: the primary or in `selection`
    std::vector<std::pair<std::size_t, std::size_t>> cross_layer;  // sorted

    // Primary or listed, in the active layer (the gradient handles' rule).
    bool selected_in_active_layer(std::size_t layer, std::size_t index) const;
    // That, or a cross-layer pair (the selection box's rule).
    bool selected(std::size_t layer, std::size_t index) const;
};
SelectionLookup selection_lookup(const EditorApp& app);

// What one pane's objects are painted with.
struct PaintContext {
    ImDrawList* painter = nullptr;
    EditorApp* app = nullptr;  // the texture cache is filled while painting
    const SelectionLookup* selection = nullptr;
    ImVec2 origin;             // the page's top-left corner on screen
    float zoom = 1.0f;
    const UiFonts* fonts = nullptr;  // the document's texts in their canvas bakes
    ImFont* label_font = nullptr;    // labels of slices and symbols
    // Where an opaque object painted later hides everything: what would
    // show only there need not be painted.
    std::optional<ImVec4> covered;

    ImVec2 to_screen(Vec2f d) const { return ImVec2(origin.x + d.x * zoom, origin.y + d.y * zoom); }
};

// Paints the object at the opacity factor (object and layer opacity folded
// in by the caller). With `overlays_off` slices and hotspots are left out
// and no editing overlay is drawn. Group children never get overlays.
void draw_object(const PaintContext& context, const Obj& object, float opacity, std::size_t layer_index,
                 std::size_t object_index, bool overlays_off);

// One single-colour copy of the object's geometry, grown by g screen px and
// moved by (dx, dy): the building block of the shadow and glow previews.
void paint_effect_copy(const PaintContext& context, const Obj& object, Rgba color, float g, float dx, float dy);

// The drop shadow and outer glow copies under the shape, and the bevel
// lines over it.
void paint_effects_under(const PaintContext& context, const Obj& object, float opacity);
void paint_effects_over(const PaintContext& context, const Obj& object);

}  // namespace tavorline
