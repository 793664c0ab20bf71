/*
 * Applies the shape settings typed or dragged in the inspector to the primary object. The corner
 * radius and polygon setters check the input, stop if the object is of another kind or already has
 * the value, and otherwise write inside `edit_in_gesture`; stroke width is passed on to the
 * selection-wide edit.
 */
#include "app/inspector/auto_shape.h"

#include <cmath>
#include <fmt/format.h>

#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/inspector/edit_gestures.h"
#include "app/inspector/properties_view.h"
#include "base/numeric.h"

namespace tavorline {

std::string auto_shape_title(const std::string& name) { return fmt::format("Shape: {}", name); }

void set_auto_shape_corner_radius(EditorApp& app, float radius, EditGesture gesture) {
    std::optional<float> value = value_in_range(radius, 0.0f, kMaxAutoShapeCornerRadius);
    const Obj* object = primary_object(app);
    if (!value || !object) return;
    const Rect* rect = std::get_if<Rect>(&object->kind);
    // Stopping on an equal value keeps a repeated one from starting an edit.
    if (!rect || rect->corner_radius == *value) return;
    edit_in_gesture(app, gesture, "Corner Radius", [&] {
        std::get<Rect>(write_primary_object(app)->kind).corner_radius = *value;
        return true;
    });
}

void set_auto_shape_polygon(EditorApp& app, float sides, float inner_ratio, EditGesture gesture) {
    std::optional<float> typed_sides = finite_value(sides);
    std::optional<float> inner = value_in_range(inner_ratio, kMinAutoShapeInnerRatio, kMaxAutoShapeInnerRatio);
    if (!typed_sides || !inner) return;
    // Rounded to the nearest whole number before the limits apply, so 5.4 asks for 5 sides and 5.5
    // for 6.
    const std::uint32_t count =
        clamp_value(saturate_cast<std::uint32_t>(std::round(*typed_sides)), kMinAutoShapeSides, kMaxAutoShapeSides);
    // Stored before the object is looked at, so the settings change even when no polygon is
    // selected.
    app.polygon_sides = count;
    app.star_inner_ratio = *inner;
    const Obj* object = primary_object(app);
    if (!object) return;
    const Polygon* polygon = std::get_if<Polygon>(&object->kind);
    // Compares the rounded count: dragging from 5.1 to 5.3 on a five-sided polygon with the same
    // ratio edits nothing.
    if (!polygon || (polygon->sides == count && polygon->star_inner == *inner)) return;
    edit_in_gesture(app, gesture, "Polygon Shape", [&] {
        Polygon& target = std::get<Polygon>(write_primary_object(app)->kind);
        target.sides = count;
        target.star_inner = *inner;
        return true;
    });
}

void set_auto_shape_stroke_width(EditorApp& app, float width, EditGesture gesture) {
    edit_selection_stroke_width(app, width, gesture);
}

}  // namespace tavorline
