/*
 * Pulls positions onto nearby lines, each axis on its own, within a reach that shrinks as the zoom
 * grows. snap_point treats a single position and changes nothing in the app. smart_snap_selection
 * needs a drag in progress and runs after the objects have moved: it gathers candidate lines,
 * matches the primary object's edges and centre against them, and shifts the whole moving
 * selection by the one offset found per axis.
 */
#include "app/tools/snapping.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/tools/gesture.h"
#include "app/tools/tool_input.h"
#include "base/numeric.h"
#include "doc/document.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

// The candidate strictly nearest below `reach` (ties keep the earlier one).
float snap_coordinate(float value, const std::vector<float>& guides, float extent, float reach) {
    // Starting from the value itself means it comes back unchanged when no candidate is within
    // reach.
    float best = value;
    float best_distance = reach;
    auto consider = [&](float candidate) {
        float distance = std::fabs(candidate - value);
        if (distance < best_distance) {
            best_distance = distance;
            best = candidate;
        }
    };
    // Guides go first so that they win ties against the page lines: with a guide at 4, a value of
    // 2 is equally far from the page edge at 0 and goes to 4.
    for (float guide : guides) consider(guide);
    consider(0.0f);
    consider(extent / 2.0f);
    consider(extent);
    return best;
}

// With a grid of 10, 25 becomes 2.5 steps, rounds to 3 and gives 30; -25 gives -30. The grid must
// not be zero, which snap_point ensures.
float to_grid(float value, float grid) {
    // std::round rounds halves away from zero.
    return std::round(value / grid) * grid;
}

// The best match so far on one axis. An empty offset means no match, while an offset of 0 means
// already aligned; line and best count only once offset is set.
struct AxisSnap {
    std::optional<float> offset;
    float line = 0.0f;
    float best = 0.0f;
};

void snap_feature(AxisSnap& snap, float feature, const std::vector<float>& candidates, float reach) {
    for (float candidate : candidates) {
        float distance = std::fabs(candidate - feature);
        // A candidate exactly at the reach still matches here, unlike in snap_coordinate. On a tie
        // the earlier match stays.
        if (distance <= reach && (!snap.offset || distance < snap.best)) {
            snap.offset = candidate - feature;
            snap.line = candidate;
            snap.best = distance;
        }
    }
}

}  // namespace

// Zoom 1 gives 6 units and zoom 2 gives 3; from zoom 0.25 down it stays at 24.
float snap_reach(float zoom) { return 6.0f / std::max(zoom, 0.25f); }

// At zoom 4 the plain reach of 1.5 is raised to 3, and at zoom 0.25 the 24 is cut to 14.
float smart_snap_reach(float zoom) { return clamp_value(snap_reach(zoom), 3.0f, 14.0f); }

Vec2f snap_point(const EditorApp& app, Vec2f position) {
    const Page& page = current_page_ref(app.doc);
    Vec2f snapped = position;
    if (app.snap_to_guides) {
        const float reach = snap_reach(app.doc.zoom);
        snapped.x = snap_coordinate(snapped.x, page.guides_v, page.width, reach);
        snapped.y = snap_coordinate(snapped.y, page.guides_h, page.height, reach);
    }
    // The grid comes after the guides and so has the last word: with a guide at 33 and a grid of
    // 10, 31 goes to 33 and then to 30.
    if (app.snap_to_grid && app.grid_size >= 2.0f) {
        snapped.x = to_grid(snapped.x, app.grid_size);
        snapped.y = to_grid(snapped.y, app.grid_size);
    }
    return snapped;
}

bool smart_snap_selection(EditorApp& app) {
    if (!app.drag || (!app.snap_to_objects && !app.snap_to_guides)) return false;
    const Obj* primary = primary_selected(app);
    if (!primary) return false;
    const auto moving = object_bounds(*primary);
    if (!moving) return false;
    const Page& page = current_page_ref(app.doc);
    const float reach = smart_snap_reach(app.doc.zoom);

    std::vector<float> xs;
    std::vector<float> ys;
    if (app.snap_to_guides) {
        xs = {0.0f, page.width / 2.0f, page.width};
        xs.insert(xs.end(), page.guides_v.begin(), page.guides_v.end());
        ys = {0.0f, page.height / 2.0f, page.height};
        ys.insert(ys.end(), page.guides_h.begin(), page.guides_h.end());
    }
    const std::vector<std::size_t> selected = moving_indices(app);
    if (app.snap_to_objects) {
        if (const Layer* layer = exact_active_layer(app)) {
            // Membership by a table, not a search: layers hold many objects.
            std::vector<char> is_moving(layer->objects.size(), 0);
            // Moving objects must not be candidates: the primary would match its own edges at
            // distance 0 and no other line could beat that.
            for (std::size_t index : selected) is_moving[index] = 1;
            xs.reserve(xs.size() + 3 * layer->objects.size());
            ys.reserve(ys.size() + 3 * layer->objects.size());
            for (std::size_t i = 0; i < layer->objects.size(); ++i) {
                const Obj& object = layer->objects[i];
                if (is_moving[i] || !object.visible) continue;
                auto bounds = object_bounds(object);
                if (!bounds) continue;
                xs.insert(xs.end(), {bounds->min.x, (bounds->min.x + bounds->max.x) / 2.0f, bounds->max.x});
                ys.insert(ys.end(), {bounds->min.y, (bounds->min.y + bounds->max.y) / 2.0f, bounds->max.y});
            }
        }
    }

    AxisSnap x;
    AxisSnap y;
    // The closest pair of feature and line wins, not the first. With edges at 100 and 200 and
    // lines at 103 and 152, the left edge offers 3, then the centre at 150 offers 2 and is taken.
    for (float feature : {moving->min.x, (moving->min.x + moving->max.x) / 2.0f, moving->max.x}) {
        snap_feature(x, feature, xs, reach);
    }
    for (float feature : {moving->min.y, (moving->min.y + moving->max.y) / 2.0f, moving->max.y}) {
        snap_feature(y, feature, ys, reach);
    }
    if (!x.offset && !y.offset) return false;

    const float dx = x.offset.value_or(0.0f);
    const float dy = y.offset.value_or(0.0f);
    // The drag's position takes the same offset as the objects, so the two stay in step.
    app.drag->current = app.drag->current + Vec2f{dx, dy};
    // Snapped where they are: left as they are, not copied.
    if (dx != 0.0f || dy != 0.0f) {
        for (std::size_t index : selected) {
            if (Obj* object = writable_object(app, app.active_layer, index)) translate_object(*object, dx, dy);
        }
    }
    if (app.show_guides) {
        // Drawn for a zero offset as well, so an object that is already aligned shows its line
        // although the function then returns false.
        if (x.offset) app.smart_guide_lines.lines.push_back({x.line, 0.0f, x.line, page.height});
        if (y.offset) app.smart_guide_lines.lines.push_back({0.0f, y.line, page.width, y.line});
    }
    return dx != 0.0f || dy != 0.0f;
}

}  // namespace tavorline
