/*
 * Turns the primary selected object into an editable Vector Path, or makes a symbol from it. For a
 * path, the shape is first reduced to a list of points, and only a shape that yields one gets an
 * undo step and is changed in place. For a symbol, a copy of the object goes into a new definition
 * in the document, and add_object puts an instance on the page. Both read the object through a
 * const pointer first and change the page only after push_history, so the step holds the page as
 * it was.
 */
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <numbers>

#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/edit/targets.h"
#include "app/pen.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

struct Outline {
    std::vector<Vec2f> points;
    // False for a line alone, whose two ends must stay unjoined.
    bool closed = true;
};

Vec2f on_circle(double cx, double cy, double rx, double ry, double angle) {
    return {static_cast<float>(cx + rx * std::cos(angle)), static_cast<float>(cy + ry * std::sin(angle))};
}

std::vector<Vec2f> box_corners(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The corners are sorted first, because a rect may be stored with its min beyond its max.
Outline rect_outline(const Rect& rect) {
    const float x0 = std::min(rect.min.x, rect.max.x), x1 = std::max(rect.min.x, rect.max.x);
    const float y0 = std::min(rect.min.y, rect.max.y), y1 = std::max(rect.min.y, rect.max.y);
    // Half the shorter side is the cap, so that neighbouring arcs never overlap: a 120 by 40 rect
    // with radius 60 gets r = 20.
    const float r = std::min({rect.corner_radius, (x1 - x0) / 2.0f, (y1 - y0) / 2.0f});
    // Written as a negation so that a NaN radius also ends here with four sharp corners, as does
    // one of 0.5 or less.
    if (!(r > 0.5f)) return {box_corners(x0, y0, x1, y1), true};
    constexpr double pi = std::numbers::pi;
    const struct {
        double cx, cy, from, to;
    } arcs[] = {
        {x0 + r, y0 + r, pi, 1.5 * pi},
        {x1 - r, y0 + r, 1.5 * pi, 2.0 * pi},
        {x1 - r, y1 - r, 0.0, 0.5 * pi},
        {x0 + r, y1 - r, 0.5 * pi, pi},
    };
    Outline outline;
    for (const auto& arc : arcs) {
        for (int step = 0; step < 4; ++step) {
            // Four steps divided by 3 put a point on both ends of the quarter turn, 30 degrees
            // apart. With r = 8 and the rect's corner at (0, 0), the first arc runs from (0, 8) to
            // (8, 0).
            double angle = arc.from + step / 3.0 * (arc.to - arc.from);
            outline.points.push_back(on_circle(arc.cx, arc.cy, r, r, angle));
        }
    }
    return outline;
}

// A loaded document may hold any ids: one above the largest, or, when the
// largest is the top of the range, the smallest id not in use.
std::uint64_t unused_symbol_id(const std::vector<SymbolDef>& symbols) {
    std::uint64_t largest = 0;
    for (const SymbolDef& symbol : symbols) largest = std::max(largest, symbol.id);
    if (symbols.empty()) return 0;
    if (largest < std::numeric_limits<std::uint64_t>::max()) return largest + 1;
    std::vector<std::uint64_t> ids;
    for (const SymbolDef& symbol : symbols) ids.push_back(symbol.id);
    std::sort(ids.begin(), ids.end());
    // Walks the sorted ids to the first gap, with repeats passed over: 0, 1, 1, 3 moves the
    // candidate to 2, and the 3 ends the search.
    std::uint64_t candidate = 0;
    for (std::uint64_t used : ids) {
        if (used > candidate) break;
        if (used == candidate) ++candidate;
    }
    return candidate;
}

}  // namespace

void convert_to_path(EditorApp& app) {
    const Obj* object = primary_object(app);
    if (!object) return;
    std::optional<Outline> outline;
    std::optional<Rgba> new_fill = object->fill;
    if (const Rect* rect = std::get_if<Rect>(&object->kind)) {
        outline = rect_outline(*rect);
    } else if (const Ellipse* ellipse = std::get_if<Ellipse>(&object->kind)) {
        outline.emplace();
        // The points lie 22.5 degrees apart; k = 16 would repeat the first one, so the loop stops
        // before it.
        for (int k = 0; k < 16; ++k) {
            outline->points.push_back(on_circle(ellipse->center.x, ellipse->center.y, ellipse->radius.x,
                                                ellipse->radius.y, k * std::numbers::pi / 8.0));
        }
    } else if (const Line* line = std::get_if<Line>(&object->kind)) {
        outline = Outline{{line->a, line->b}, false};
    } else if (const Polygon* polygon = std::get_if<Polygon>(&object->kind)) {
        outline = Outline{polygon_points(polygon->center.x, polygon->center.y, polygon->radius, polygon->sides,
                                         polygon->star_inner, polygon->angle_rad),
                          true};
    } else if (const Gradient* gradient = std::get_if<Gradient>(&object->kind)) {
        outline = Outline{box_corners(std::min(gradient->min.x, gradient->max.x), std::min(gradient->min.y, gradient->max.y),
                                      std::max(gradient->min.x, gradient->max.x), std::max(gradient->min.y, gradient->max.y)),
                          true};
        // The gradient's colours go away with its kind, so the start colour is carried over as the
        // fill.
        new_fill = gradient->from;
    } else if (std::holds_alternative<Path>(object->kind)) {
        app.status = "Selection is already an editable Vector Path";
        return;
    } else if (std::holds_alternative<Text>(object->kind)) {
        app.status = "Text outlines are not available; the text object was left unchanged";
        return;
    } else {
        return;
    }

    app.inline_edit_object.reset();
    push_history(app, "Convert to Path");
    // Taken after the step is recorded: write unshares the object, so the step's copy keeps the
    // old shape.
    Obj* target = write_primary_object(app);
    Path path;
    path.points = std::move(outline->points);
    path.closed = outline->closed;
    target->kind = std::move(path);
    target->fill = new_fill;
    mark_page_edited(app);

    // Without this test, running the command with Subselection active would overwrite the
    // remembered tool with Subselection itself.
    if (app.tool != Tool::Subselection) app.previous_tool = app.tool;
    if (!app.pen_points.empty()) finish_pen_path(app, false);
    app.tool = Tool::Subselection;
    app.status = "Converted selection to editable Vector Path (Subselect nodes)";
}

void convert_to_symbol(EditorApp& app) {
    const Obj* object = primary_object(app);
    if (!object) {
        app.status = "Select an object to convert to a Symbol";
        return;
    }
    Obj source = clone_object(*object);
    push_history(app, "Convert to Symbol");
    const std::uint64_t id = unused_symbol_id(app.doc.symbols);
    SymbolDef symbol;
    symbol.id = id;
    symbol.name = fmt::format("{} Symbol", source.name);
    symbol.kind = "Graphic";
    // Measured here because the object is moved into the symbol on the next line.
    std::optional<Bounds> bounds = object_bounds(source);
    symbol.objects.push_back(std::move(source));
    const std::string name = symbol.name;
    app.doc.symbols.push_back(std::move(symbol));

    SymbolInstance instance;
    instance.symbol_id = id;
    instance.at = bounds ? bounds->min : Vec2f{100.0f, 100.0f};
    instance.scale = {1.0f, 1.0f};
    // add_object makes the layer it used the active one, so the index it returns is right for
    // select_only, which works on the active layer.
    select_only(app, add_object(app, new_object(instance, app.fill_color, app.stroke_color)));
    app.status = fmt::format("Converted to symbol: {}", name);
}

}  // namespace tavorline
