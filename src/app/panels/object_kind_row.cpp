/*
 * Applies the edits of the Properties row to the primary object, and a blend mode to the whole
 * selection. Shape fields take one path: a copy is changed, compared and written back. Text and
 * slice values take the other, through the setters of app/properties.h. Both paths end in
 * edit_in_gesture, while the blend mode goes through edit_page_layers as a single edit.
 */
#include "app/panels/object_kind_row.h"

#include <cmath>

#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/properties.h"
#include "base/numeric.h"

namespace tavorline {

namespace {

// Runs `change` on the primary object's shape when it is a `Kind`; when
// that changed it, the change is written as one of the gesture's edits
// (its first records the undo step `label`).
template <class Kind, class Change>
void change_primary_shape(EditorApp& app, EditGesture gesture, const char* label, Change change) {
    // The object is only read here. Write access is asked for inside the edit below, so a wrong
    // kind, a missing object or an unchanged value returns before anything is touched.
    const Obj* current = primary_object(app);
    if (!current || !std::holds_alternative<Kind>(current->kind)) return;
    Kind updated = std::get<Kind>(current->kind);
    change(updated);
    // This compares the whole shape after the change has held its values. A radius of -5 on a
    // rectangle with radius 0 becomes 0, compares equal and records nothing.
    if (updated == std::get<Kind>(current->kind)) return;
    edit_in_gesture(app, gesture, label, [&] {
        std::get<Kind>(write_primary_object(app)->kind) = std::move(updated);
        return true;
    });
}

// A setter of the primary object (which marks the page edited itself) as
// one of the gesture's edits.
template <class Set>
void set_primary_in_gesture(EditorApp& app, EditGesture gesture, const char* label, Set&& set) {
    // Without this check a gesture edit would be opened, and could record a step, with no object
    // to change.
    if (!primary_object(app)) return;
    edit_in_gesture(app, gesture, label, [&] {
        set();
        return true;
    });
}

}  // namespace

void set_primary_corner_radius(EditorApp& app, float radius, EditGesture gesture) {
    // A NaN must stop here: std::max(NaN, 0.0f) returns its first argument, so the NaN would reach
    // the rectangle.
    if (!std::isfinite(radius)) return;
    change_primary_shape<Rect>(app, gesture, "Corner Radius",
                               [&](Rect& rect) { rect.corner_radius = std::max(radius, 0.0f); });
}

void set_primary_polygon_shape(EditorApp& app, std::int64_t sides, float star_ratio, EditGesture gesture) {
    // Clamping is done in 64 bits, before the cast. A typed -1 becomes 3 and 50 becomes 36;
    // casting first would turn -1 into a huge count and then into 36.
    const auto held_sides = static_cast<std::uint32_t>(
        clamp_value<std::int64_t>(sides, kMinKindRowSides, kMaxKindRowSides));
    // NaN becomes the lower end.
    const float held_ratio = clamp_value(star_ratio, kMinStarRatio, kMaxStarRatio);
    // These defaults are set even when no polygon is selected, since change_primary_shape may
    // return early.
    app.polygon_sides = held_sides;
    app.star_inner_ratio = held_ratio;
    change_primary_shape<Polygon>(app, gesture, "Polygon Shape", [&](Polygon& polygon) {
        polygon.sides = held_sides;
        polygon.star_inner = held_ratio;
    });
}

void set_primary_text_size(EditorApp& app, float size, EditGesture gesture) {
    if (!std::isfinite(size)) return;
    set_primary_in_gesture(app, gesture, "Text Size",
                           [&] { set_text_size(app, clamp_value(size, kMinTextSize, kMaxTextSize)); });
}

void set_primary_text_content(EditorApp& app, const std::string& text, EditGesture gesture) {
    set_primary_in_gesture(app, gesture, "Edit Text", [&] { set_object_text(app, text); });
}

void set_primary_font_family(EditorApp& app, const std::string& family) {
    // set_primary_in_gesture returns early without a primary object, which would skip
    // set_font_family altogether, so this case calls it directly and opens no edit.
    if (!primary_object(app)) {
        set_font_family(app, family);  // says so in the status line all the same
        return;
    }
    set_primary_in_gesture(app, {}, "Font Family", [&] { set_font_family(app, family); });
}

void toggle_primary_text_bold(EditorApp& app) {
    set_primary_in_gesture(app, {}, "Bold", [&] { toggle_text_bold(app); });
}

void toggle_primary_text_italic(EditorApp& app) {
    set_primary_in_gesture(app, {}, "Italic", [&] { toggle_text_italic(app); });
}

void set_primary_slice_link(EditorApp& app, const std::string& url, const std::string& alt, EditGesture gesture) {
    set_primary_in_gesture(app, gesture, "Slice Link", [&] { set_slice_url(app, url, alt); });
}

void set_primary_gradient_radial(EditorApp& app, bool radial) {
    change_primary_shape<Gradient>(app, {}, "Radial Gradient", [&](Gradient& gradient) { gradient.radial = radial; });
}

void set_selection_blend_mode(EditorApp& app, BlendMode mode) {
    bool changed = false;
    // One object with another mode is enough to go on. An empty selection, or one that already has
    // the mode throughout, leaves changed false and opens no edit.
    for (const Obj* object : selected_objects(app)) changed = changed || object->blend_mode != mode;
    if (!changed) return;
    edit_page_layers(app, "Blend Mode", [&] {
        for (Obj* object : write_selected_objects(app)) object->blend_mode = mode;
    });
}

}  // namespace tavorline
