/*
 * Turns the release of a marquee or lasso gesture into a selection. A release handler first
 * collects hits as (layer, object) pairs, either from the object under the pointer when the
 * gesture was too small to be a drag, or by testing object bounds against the drawn area. It then
 * passes them to `select_hits`, which splits them between `selection`, whose indices refer to the
 * active layer, and `cross_layer_selection`. The status line is written last, because it reports
 * the merged selection.
 */
#include "app/tools/marquee.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>

#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "doc/document.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

// Every visible, unlocked object of every visible, unlocked layer, layers
// from the bottom up and objects in order, whose bounds `hit` accepts. Web
// layers count whether or not they are shown.
template <class Hit>
std::vector<ObjectRef> objects_where(const EditorApp& app, Hit hit) {
    std::vector<ObjectRef> hits;
    const Page& page = current_page_ref(app.doc);
    for (std::size_t l = 0; l < page.layers.size(); ++l) {
        const Layer& layer = page.layers[l];
        if (!layer.visible || layer.locked) continue;
        for (std::size_t o = 0; o < layer.objects.size(); ++o) {
            const Obj& object = layer.objects[o];
            if (!object.visible || object.locked) continue;
            // An object for which no bounds come back is passed over without calling `hit`.
            auto bounds = object_bounds(object);
            if (bounds && hit(*bounds)) hits.emplace_back(l, o);
        }
    }
    return hits;
}

// The centre, then the corners top-left, top-right, bottom-right, bottom-left.
std::array<Vec2f, 5> probe_points(const Bounds& b) {
    // Testing five points instead of the outline means large bounds can surround a small area and
    // still be missed: for bounds from (0,0) to (100,100), an oval of radius 10 around (25,50)
    // contains neither the centre (50,50) nor a corner.
    return {Vec2f{(b.min.x + b.max.x) / 2.0f, (b.min.y + b.max.y) / 2.0f}, b.min, Vec2f{b.max.x, b.min.y}, b.max,
            Vec2f{b.min.x, b.max.y}};
}

// Wraps the clicked object in a list of none or one, so a click goes through `select_hits` with
// the same Shift rules as an area.
std::vector<ObjectRef> click_hits(const EditorApp& app, Vec2f raw) {
    std::vector<ObjectRef> hits;
    if (auto found = object_at_point(app, raw)) hits.push_back(*found);
    return hits;
}

std::size_t selected_count(const EditorApp& app) { return app.selection.size() + app.cross_layer_selection.size(); }

// Marks seen indices; indices past the table (stale ones) fall back to a list.
struct SeenIndices {
    std::vector<char> table;
    std::vector<std::size_t> beyond;

    // Returns true the first time an index is given and false on repeats, which lets callers
    // filter and mark in one call.
    bool insert(std::size_t index) {
        if (index < table.size()) {
            if (table[index]) return false;
            table[index] = 1;
            return true;
        }
        if (std::find(beyond.begin(), beyond.end(), index) != beyond.end()) return false;
        beyond.push_back(index);
        return true;
    }
};

}  // namespace

// Example with Shift, active layer 0 and selection {2}: the hits (0,2), (1,0), (0,3) give
// selection {2,3}, the pair (1,0) and primary 3. Without Shift both lists start empty, so no hits
// clears the selection while the active layer stays as it was.
void select_hits(EditorApp& app, const std::vector<ObjectRef>& hits, bool shift) {
    const Page& page = current_page_ref(app.doc);
    std::vector<std::size_t> indices;
    std::vector<ObjectRef> pairs;
    if (shift) {
        indices = app.selection;
        pairs = app.cross_layer_selection;
    }
    // There is one table per layer, sized to its objects. A pair whose layer lies past the page
    // has no table and always passes as new.
    std::vector<SeenIndices> seen(page.layers.size());
    for (std::size_t l = 0; l < page.layers.size(); ++l) seen[l].table.assign(page.layers[l].objects.size(), 0);
    auto first_time = [&](std::size_t layer, std::size_t index) {
        return layer < seen.size() ? seen[layer].insert(index) : true;
    };
    const std::size_t active = app.active_layer;
    // The kept entries count as present.
    std::erase_if(indices, [&](std::size_t index) { return !first_time(active, index); });
    // This runs after the indices were marked, so a pair that names an active-layer object already
    // in `indices` is dropped here.
    std::erase_if(pairs, [&](const ObjectRef& pair) { return !first_time(pair.first, pair.second); });
    for (const ObjectRef& hit : hits) {
        if (!first_time(hit.first, hit.second)) continue;
        if (hit.first == active) indices.push_back(hit.second);
        else pairs.push_back(hit);
    }
    // `selection` must belong to the active layer, so the layer changes only when nothing is left
    // in the current one. Pairs (2,1), (0,4), (2,3) make layer 2 active with indices {1,3} and
    // leave (0,4) as a pair.
    if (indices.empty() && !pairs.empty()) {
        app.active_layer = pairs.front().first;
        std::vector<ObjectRef> others;
        for (const ObjectRef& pair : pairs) {
            if (pair.first == app.active_layer) indices.push_back(pair.second);
            else others.push_back(pair);
        }
        pairs = std::move(others);
    }
    app.selection = std::move(indices);
    app.cross_layer_selection = std::move(pairs);
    app.primary_selection = app.selection.empty() ? std::nullopt : std::optional(app.selection.back());
}

// The corners are sorted first, so the drag may run in either direction on each axis. Both sides
// must be at most 4 for a click: a 3 by 40 drag still selects by area.
void marquee_release(EditorApp& app, Vec2f start, Vec2f end, Vec2f raw, bool shift) {
    const Vec2f min{std::min(start.x, end.x), std::min(start.y, end.y)};
    const Vec2f max{std::max(start.x, end.x), std::max(start.y, end.y)};
    const float w = max.x - min.x;
    const float h = max.y - min.y;
    std::vector<ObjectRef> hits;
    if (w <= 4.0f && h <= 4.0f) {
        hits = click_hits(app, raw);
    } else if (app.tool == Tool::OvalMarquee) {
        const Vec2f centre = (min + max) / 2.0f;
        // The floor of 1 keeps the divisions below defined for a flat drag, such as 40 by 0.
        const Vec2f radii{std::max(w / 2.0f, 1.0f), std::max(h / 2.0f, 1.0f)};
        hits = objects_where(app, [&](const Bounds& bounds) {
            for (Vec2f p : probe_points(bounds)) {
                // Offsets are scaled so the oval becomes a unit circle. With centre (50,50) and
                // radii (50,25), the point (80,60) gives 0.36 + 0.16 = 0.52 and is inside.
                float dx = (p.x - centre.x) / radii.x;
                float dy = (p.y - centre.y) / radii.y;
                if (dx * dx + dy * dy <= 1.0f) return true;
            }
            return false;
        });
    } else {
        hits = objects_where(app, [&](const Bounds& bounds) {
            // Overlap is enough, and touching edges count; the object need not lie wholly within
            // the rectangle.
            return bounds.min.x <= max.x && bounds.min.y <= max.y && bounds.max.x >= min.x && bounds.max.y >= min.y;
        });
    }
    select_hits(app, hits, shift);
    const std::size_t count = selected_count(app);
    app.status = count == 0 ? std::string("Nothing selected")
                            : fmt::format("{} selected {} object(s)", tool_name(app.tool), count);
}

// Counts the edges crossed to the right of the point; an odd number means inside. In a square from
// (0,0) to (10,10), the point (4,5) has one crossing at x = 10, while (-1,5) has two and is
// outside. An empty loop gives false.
bool point_in_loop(const std::vector<Vec2f>& loop, Vec2f point) {
    bool inside = false;
    // `j` trails `i` and starts at the last point, so the closing edge is tested too.
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const Vec2f a = loop[i];
        const Vec2f b = loop[j];
        // The one-sided comparison counts a vertex level with the point once where the loop passes
        // through it, and keeps horizontal edges away from the division.
        if ((a.y > point.y) != (b.y > point.y)) {
            float crossing = a.x + (b.x - a.x) * (point.y - a.y) / (0.000001f + (b.y - a.y));
            if (crossing > point.x) inside = !inside;
        }
    }
    return inside;
}

void lasso_release(EditorApp& app, const std::vector<Vec2f>& loop, Vec2f raw, bool shift) {
    std::vector<ObjectRef> hits;
    // Fewer than three points enclose no area, so the gesture is treated as a click.
    if (loop.size() < 3) {
        hits = click_hits(app, raw);
    } else {
        hits = objects_where(app, [&](const Bounds& bounds) {
            for (Vec2f p : probe_points(bounds)) {
                if (point_in_loop(loop, p)) return true;
            }
            return false;
        });
    }
    select_hits(app, hits, shift);
    const std::size_t count = selected_count(app);
    app.status = count == 0 ? std::string("Lasso: no objects inside loop")
                            : fmt::format("Lasso selected {} object(s)", count);
}

}  // namespace tavorline
