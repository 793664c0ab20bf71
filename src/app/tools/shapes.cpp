/*
 * Turns a finished drag into a new object or a crop. drawn_shape only builds an object from the
 * two end points and the current colours and tool settings, leaving the document alone; the
 * release functions then add it and make it the sole selection. draw_shape_release records its own
 * undo step before adding, while stroke_release records none because the stroke's press already
 * did.
 */
#include "app/tools/shapes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "app/object/pages.h"
#include "doc/document.h"

namespace tavorline {

namespace {

// Zero gives 0, not 1, so a purely horizontal or vertical drag stays flat when squared_offset
// squares it.
float sign_of(float value) { return value < 0.0f ? -1.0f : (value > 0.0f ? 1.0f : 0.0f); }

Slice web_slice(Vec2f min, Vec2f max, bool hotspot) {
    Slice slice;
    slice.min = min;
    slice.max = max;
    slice.url = kRepositoryUrl;
    slice.alt = "Tavorline Web Slice";
    slice.target = "_self";
    slice.format = "PNG32";
    slice.is_hotspot = hotspot;
    return slice;
}

// Adds the object and selects it alone in the layer it went to.
void add_and_select(EditorApp& app, Obj object) {
    const std::size_t index = add_object(app, std::move(object));
    select_only(app, index);
}

}  // namespace

Vec2f squared_offset(Vec2f start, Vec2f end) {
    const Vec2f delta = end - start;
    // From (10, 10) to (40, -10) the offset is (30, -20), so side is 30 and the result is (40,
    // -20).
    const float side = std::max(std::fabs(delta.x), std::fabs(delta.y));
    return start + Vec2f{side * sign_of(delta.x), side * sign_of(delta.y)};
}

std::optional<Obj> drawn_shape(const EditorApp& app, Tool tool, Vec2f start, Vec2f end) {
    const Vec2f min{std::min(start.x, end.x), std::min(start.y, end.y)};
    const Vec2f max{std::max(start.x, end.x), std::max(start.y, end.y)};
    const Vec2f centre = (min + max) / 2.0f;
    const float diagonal = std::hypot(end.x - start.x, end.y - start.y);
    const Rgba fill = app.fill_color;
    const Rgba stroke = app.stroke_color;
    switch (tool) {
        // A line keeps the order of its ends; the box shapes below use the sorted corners, so they
        // come out alike whichever way the drag ran.
        case Tool::Line: return new_object(Line{start, end}, std::nullopt, stroke);
        case Tool::Rectangle: return new_object(Rect{min, max, 0.0f, true}, fill, stroke);
        case Tool::RoundedRectangle: return new_object(Rect{min, max, 12.0f, true}, fill, stroke);
        case Tool::Ellipse: return new_object(Ellipse{centre, (max - min) / 2.0f, true}, fill, stroke);
        case Tool::Polygon:
        case Tool::Star: {
            Polygon polygon;
            polygon.center = centre;
            // Half the diagonal, not half the shorter side: a 30 by 40 drag gives radius 25, so
            // the shape can reach outside the dragged box.
            polygon.radius = std::max(diagonal / 2.0f, 4.0f);
            polygon.sides = app.polygon_sides;
            polygon.star_inner = tool == Tool::Star ? app.star_inner_ratio : 1.0f;
            polygon.angle_rad = 0.0f;
            return new_object(polygon, fill, stroke);
        }
        case Tool::Slice: return new_object(web_slice(min, max, false), std::nullopt, std::nullopt);
        case Tool::Hotspot: return new_object(web_slice(min, max, true), std::nullopt, std::nullopt);
        case Tool::Gradient: return new_object(Gradient{min, max, fill, stroke, false}, std::nullopt, std::nullopt);
        default: return std::nullopt;
    }
}

void draw_shape_release(EditorApp& app, Vec2f start, Vec2f end, bool shift) {
    if (shift) end = squared_offset(start, end);
    const float w = std::fabs(end.x - start.x);
    const float h = std::fabs(end.y - start.y);
    if (!(w >= 2.0f) && !(h >= 2.0f)) return;
    // Built before the step is recorded, so a tool that draws nothing leaves no empty step in the
    // history.
    std::optional<Obj> object = drawn_shape(app, app.tool, start, end);
    if (!object) return;
    push_history(app, "Draw");
    add_and_select(app, std::move(*object));
    app.status = fmt::format("{} created", tool_name(app.tool));
}

void stroke_release(EditorApp& app, std::vector<Vec2f> points) {
    // A press that never moved far enough has one point and makes no path. The Eraser changed its
    // pixels during the drag, so its points are dropped here.
    if (points.size() < 2 || app.tool == Tool::Eraser) return;
    Path path;
    path.points = std::move(points);
    const bool freeform = app.tool == Tool::FreeformPath;
    Obj object = new_object(std::move(path), std::nullopt, freeform ? app.stroke_color : app.fill_color);
    object.width = freeform ? 1.0f : std::max(app.brush_size, 1.0f);
    add_and_select(app, std::move(object));
    app.status = freeform ? "Freeform vector path created" : "Brush stroke added";
}

bool crop_release(EditorApp& app, Vec2f start, Vec2f end) {
    const Vec2f min{std::min(start.x, end.x), std::min(start.y, end.y)};
    const Vec2f max{std::max(start.x, end.x), std::max(start.y, end.y)};
    // Both sides must reach the minimum: 40 by 15 is refused, 16 by 16 is cropped. NaN fails the
    // comparisons and is refused too.
    if (!(max.x - min.x >= kCropMinSide) || !(max.y - min.y >= kCropMinSide)) return false;
    crop_canvas(app, min.x, min.y, max.x, max.y);
    return true;
}

}  // namespace tavorline
