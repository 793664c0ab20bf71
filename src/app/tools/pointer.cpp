/*
 * Turns presses of the selection and gradient tools into drags, and applies those drags to the
 * selected objects. A press tries the small targets first (path nodes, shape and resize handles),
 * then the object under the pointer, then empty canvas, and starts a drag whose kind, index and
 * original bounds the update functions rely on. Each update returns at once without a drag,
 * records the new position in it, and calls page_changed only after it wrote to an object.
 */
#include "app/tools/pointer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/canvas/handles.h"
#include "app/edit/clipboard.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "app/tools/gesture.h"
#include "app/tools/pen_nodes.h"
#include "app/tools/snapping.h"
#include "base/numeric.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

float distance(Vec2f a, Vec2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Ctrl or Shift on an object: its membership flips, across layers too.
void toggle_membership(EditorApp& app, std::size_t layer, std::size_t index) {
    // Objects of the active layer are listed by index in `selection`; those of other layers are
    // kept as (layer, index) pairs in `cross_layer_selection`.
    if (layer == app.active_layer) {
        toggle_in_selection(app, index);
    } else {
        auto& pairs = app.cross_layer_selection;
        auto found = std::find(pairs.begin(), pairs.end(), std::pair{layer, index});
        if (found != pairs.end()) pairs.erase(found);
        else pairs.emplace_back(layer, index);
        if (!app.selection.empty()) {
            app.primary_selection = app.selection.back();
        } else if (!pairs.empty()) {
            // With nothing left selected in the active layer, the first pair's layer becomes
            // active and its pairs move into `selection`. If the only pair is (2, 5), layer 2
            // becomes active, `selection` is {5} and no pairs remain. At least that first pair
            // matches, so back() below has an element to return.
            app.active_layer = pairs.front().first;
            std::vector<std::pair<std::size_t, std::size_t>> others;
            for (const auto& pair : pairs) {
                if (pair.first == app.active_layer) app.selection.push_back(pair.second);
                else others.push_back(pair);
            }
            pairs = std::move(others);
            app.primary_selection = app.selection.back();
        }
    }
    app.status = fmt::format("{} object(s) selected", app.selection.size() + app.cross_layer_selection.size());
}

// A press on the primary object's handles, which win over the objects under
// them: a star's or rounded rectangle's diamond, then the resize handles.
// True when one was picked.
bool handle_press(EditorApp& app, Vec2f raw, Vec2f at) {
    const Obj* primary = primary_selected(app);
    if (!primary) return false;
    const float zoom = app.doc.zoom;
    if (const Polygon* polygon = std::get_if<Polygon>(&primary->kind)) {
        if (distance(raw, star_inner_handle(*polygon)) <= handle_pick_radius(kShapeHandlePick, zoom)) {
            start_drag_with_step(app, DragKind::AdjustStarInner, at, "Adjust Star Pointiness");
            return true;
        }
    } else if (const Rect* rect = std::get_if<Rect>(&primary->kind)) {
        if (distance(raw, corner_radius_handle(*rect)) <= handle_pick_radius(kShapeHandlePick, zoom)) {
            start_drag_with_step(app, DragKind::AdjustCornerRadius, at, "Adjust Corner Radius");
            return true;
        }
    }
    auto bounds = object_bounds(*primary);
    if (!bounds) return false;
    const auto handles = resize_handle_positions(*bounds);
    const float reach = handle_pick_radius(kResizeHandlePick, zoom);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        // The first handle within reach wins, not the nearest, so the order of the positions
        // decides on an object so small that the reaches overlap.
        if (distance(raw, handles[i]) > reach) continue;
        std::optional<Bounds> original = bounds;
        CanvasDrag& drag = start_drag_with_step(app, DragKind::Resize, at, "Resize");
        drag.index = i;
        // resize_update rebuilds the rectangle from these bounds on each move, so its steps do not
        // add up rounding errors.
        drag.original_bounds = original;
        return true;
    }
    return false;
}

}  // namespace

std::optional<Obj> selected_object_clone(const EditorApp& app) {
    const Obj* primary = primary_selected(app);
    if (!primary) return std::nullopt;
    return *primary;
}

void selection_press(EditorApp& app, Vec2f raw, Vec2f at, bool alt, bool ctrl, bool shift) {
    if (app.tool == Tool::Subselection && subselection_press(app, raw, at, shift)) return;
    // Handles are tested before objects, so a handle of the primary object can be grabbed even
    // where another object covers it.
    if (handle_press(app, raw, at)) return;

    auto found = object_at_point(app, raw);
    // Alt takes precedence: with Alt held, Ctrl or Shift does not toggle and the press goes on to
    // duplicate.
    if (found && !alt && (ctrl || shift)) {
        toggle_membership(app, found->first, found->second);
        return;
    }
    if (found) {
        // An object that is already selected in the active layer keeps the whole selection, so
        // that several objects can be dragged together. Any other object becomes the only one
        // selected.
        if (!is_selected(app, found->second) || found->first != app.active_layer) {
            app.active_layer = found->first;
            select_only(app, found->second);
        }
        if (alt) {
            // The copies, which the duplicate selects, are what the drag moves.
            duplicate_selection(app);
            start_drag(app, DragKind::MoveSelection, at);
        } else {
            start_drag_with_step(app, DragKind::MoveSelection, at, "Move");
        }
        return;
    }
    // Ctrl or Shift on empty canvas keeps the current selection while the marquee starts.
    if (!ctrl && !shift) clear_selection(app);
    start_drag(app, DragKind::Marquee, at);
}

void gradient_press(EditorApp& app, Vec2f raw, Vec2f at) {
    const Obj* primary = primary_selected(app);
    std::optional<Bounds> bounds = primary ? object_bounds(*primary) : std::nullopt;
    if (primary && primary->gradient && bounds) {
        const auto [start, end] = gradient_handle_positions(*primary->gradient, *bounds);
        const float reach = handle_pick_radius(kGradientHandlePick, app.doc.zoom);
        const float to_start = distance(raw, start);
        const float to_end = distance(raw, end);
        std::optional<DragKind> kind;
        // When both handles are within reach, the end is taken only if it is strictly nearer; at
        // equal distances the start wins.
        if (to_start <= reach) kind = to_end <= reach && to_end < to_start ? DragKind::GradientEnd : DragKind::GradientStart;
        else if (to_end <= reach) kind = DragKind::GradientEnd;
        if (kind) {
            // The drag starts from the raw position because gradient_handle_update also works with
            // raw positions.
            start_drag_with_step(app, *kind, raw, "Edit Gradient Direction");
            return;
        }
    }
    start_drag(app, DragKind::DrawShape, at);
}

void move_selection_update(EditorApp& app, Vec2f at) {
    if (!app.drag) return;
    // The move is relative to the previous update: going from 10 to 13 shifts the objects by 3.
    // `current` is replaced right away, so no distance is applied twice.
    const Vec2f delta = at - app.drag->current;
    app.drag->current = at;
    bool moved = false;
    if (delta.x != 0.0f || delta.y != 0.0f) {
        for (std::size_t index : moving_indices(app)) {
            if (Obj* object = writable_object(app, app.active_layer, index)) {
                translate_object(*object, delta.x, delta.y);
                moved = true;
            }
        }
    }
    app.smart_guide_lines.lines.clear();
    // The snap stands on the left of || so that it runs even when the pointer's move already
    // changed something; with the operands swapped, short-circuiting would skip it.
    moved = smart_snap_selection(app) || moved;
    // One copy into the state for the pointer's move and the snap together.
    if (moved) page_changed(app);
}

void corner_radius_update(EditorApp& app, Vec2f at) {
    if (!app.drag) return;
    app.drag->current = at;
    float radius = 0.0f;
    const Obj* primary = primary_selected(app);
    if (primary && std::holds_alternative<Rect>(primary->kind)) {
        const Rect& rect = std::get<Rect>(primary->kind);
        const float x0 = std::min(rect.min.x, rect.max.x);
        const float shorter = std::min(std::fabs(rect.max.x - rect.min.x), std::fabs(rect.max.y - rect.min.y));
        // The radius is the pointer's horizontal distance from the left edge, capped at half the
        // shorter side. For a 100 × 40 rectangle whose left edge is at 10, a pointer at x = 25
        // gives 15 and one at x = 60 gives 20. The min and fabs calls above allow for corners
        // stored in reverse order.
        radius = std::min(std::max(shorter / 2.0f, 0.0f), std::max(at.x - x0, 0.0f));
        if (rect.corner_radius != radius) {
            std::get<Rect>(writable_primary(app)->kind).corner_radius = radius;
            page_changed(app);
        }
    }
    app.status = fmt::format("Corner Radius: {} px", whole_number(radius));
}

void star_inner_update(EditorApp& app, Vec2f at) {
    if (!app.drag) return;
    app.drag->current = at;
    // This value stands when the primary object is no polygon; it still goes into
    // `star_inner_ratio` and the status below.
    float value = 0.45f;
    const Obj* primary = primary_selected(app);
    if (primary && std::holds_alternative<Polygon>(primary->kind)) {
        const Polygon& polygon = std::get<Polygon>(primary->kind);
        // The ratio is the pointer's distance from the centre over the radius: 20 over 50 gives
        // 0.4, while 2 over 50 is raised to 0.1. Treating a radius below 1 as 1 avoids a division
        // by zero.
        value = clamp_value(distance(polygon.center, at) / std::max(polygon.radius, 1.0f), 0.1f, 1.0f);
        if (polygon.star_inner != value) {
            std::get<Polygon>(writable_primary(app)->kind).star_inner = value;
            page_changed(app);
        }
    }
    app.star_inner_ratio = value;
    app.status = fmt::format("Star Inner Ratio: {}%", whole_number(value * 100.0f));
}

void gradient_handle_update(EditorApp& app, Vec2f raw) {
    if (!app.drag) return;
    app.drag->current = raw;
    const Obj* primary = primary_selected(app);
    if (!primary) return;
    auto bounds = object_bounds(*primary);
    constexpr float kEpsilon = 1.1920929e-7f;
    // Both extents are divisors below, so a flat object is left alone. The negated comparisons
    // also turn away NaN extents.
    if (!bounds || !(bounds->max.x - bounds->min.x > kEpsilon) || !(bounds->max.y - bounds->min.y > kEpsilon)) return;
    const Vec2f size = bounds->max - bounds->min;
    // Gradient ends are stored as fractions of the bounds, 0 at the minimum and 1 at the maximum.
    // With a minimum of 100 and a width of 200, a pointer at 400 gives 1.5. The limits let an end
    // lie up to four object sizes outside the bounds on either side.
    const Vec2f fraction{clamp_value((raw.x - bounds->min.x) / size.x, -4.0f, 5.0f),
                         clamp_value((raw.y - bounds->min.y) / size.y, -4.0f, 5.0f)};
    if (primary->gradient) {
        const bool start = app.drag->kind == DragKind::GradientStart;
        const Vec2f& stored = start ? primary->gradient->start_pos : primary->gradient->end_pos;
        if (stored != fraction) {
            GradientFill& gradient = *writable_primary(app)->gradient;
            (start ? gradient.start_pos : gradient.end_pos) = fraction;
            page_changed(app);
        }
    }
    app.status = "Gradient direction updated";
}

void resize_update(EditorApp& app, Vec2f at, bool shift) {
    if (!app.drag || !app.drag->original_bounds) return;
    app.drag->current = at;
    const Bounds& original = *app.drag->original_bounds;
    float x0 = original.min.x, y0 = original.min.y, x1 = original.max.x, y1 = original.max.y;
    // Even indices move a corner and odd ones a single edge; 0 is the minimum corner and 4 the
    // maximum one. handle_press stores its loop index here, so this order has to match the one
    // resize_handle_positions returns.
    switch (app.drag->index) {
        case 0: x0 = at.x; y0 = at.y; break;
        case 1: y0 = at.y; break;
        case 2: y0 = at.y; x1 = at.x; break;
        case 3: x1 = at.x; break;
        case 4: x1 = at.x; y1 = at.y; break;
        case 5: y1 = at.y; break;
        case 6: y1 = at.y; x0 = at.x; break;
        case 7: x0 = at.x; break;
        default: return;
    }
    if (shift) {
        const float side = std::max(std::fabs(y1 - y0), std::fabs(x1 - x0));
        x1 = x0 + side;
        y1 = y0 + side;
    }
    const Obj* primary = primary_selected(app);
    if (!primary) return;
    // The corners are passed unsorted: once the pointer crosses the opposite edge, x0 can exceed
    // x1, and likewise for y.
    fit_object_to_rect(*writable_primary(app), {x0, y0}, {x1, y1});
    page_changed(app);
}

}  // namespace tavorline
