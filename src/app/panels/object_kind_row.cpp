#include "app/panels/object_kind_row.h"

#include <cmath>

#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/properties.h"
#include "base/numeric.h"

namespace tavorline {

namespace {

// Runs `change` on the primary object's shape when it is a `Kind`; marks
// the page edited when it answers that it changed something.
template <class Kind, class Change>
void change_primary_shape(EditorApp& app, Change change) {
    const Obj* current = primary_object(app);
    if (!current || !std::holds_alternative<Kind>(current->kind)) return;
    Kind updated = std::get<Kind>(current->kind);
    change(updated);
    if (updated == std::get<Kind>(current->kind)) return;
    std::get<Kind>(write_primary_object(app)->kind) = std::move(updated);
    mark_page_edited(app);
}

}  // namespace

void set_primary_corner_radius(EditorApp& app, float radius) {
    if (!std::isfinite(radius)) return;
    change_primary_shape<Rect>(app, [&](Rect& rect) { rect.corner_radius = std::max(radius, 0.0f); });
}

void set_primary_polygon_shape(EditorApp& app, std::int64_t sides, float star_ratio) {
    const auto held_sides = static_cast<std::uint32_t>(
        clamp_value<std::int64_t>(sides, kMinKindRowSides, kMaxKindRowSides));
    // NaN becomes the lower end.
    const float held_ratio = clamp_value(star_ratio, kMinStarRatio, kMaxStarRatio);
    app.polygon_sides = held_sides;
    app.star_inner_ratio = held_ratio;
    change_primary_shape<Polygon>(app, [&](Polygon& polygon) {
        polygon.sides = held_sides;
        polygon.star_inner = held_ratio;
    });
}

void set_primary_text_size(EditorApp& app, float size) {
    if (!std::isfinite(size)) return;
    set_text_size(app, clamp_value(size, kMinTextSize, kMaxTextSize));
}

void set_primary_gradient_radial(EditorApp& app, bool radial) {
    change_primary_shape<Gradient>(app, [&](Gradient& gradient) { gradient.radial = radial; });
}

void set_selection_blend_mode(EditorApp& app, BlendMode mode) {
    bool changed = false;
    for (const Obj* object : selected_objects(app)) changed = changed || object->blend_mode != mode;
    if (!changed) return;
    for (Obj* object : write_selected_objects(app)) object->blend_mode = mode;
    mark_page_edited(app);
}

}  // namespace tavorline
