/*
 * Changes the primary selected object of the active layer: it cuts, simplifies, subdivides, snaps,
 * aligns or resizes the object and reports through the status line. An operation looks the object
 * up read-only, tests its kind and computes the new shape from it. The result then goes in either
 * through replace_object, which drops an edit that changes nothing, or through write_the_object
 * followed by finish_change. Path handles are offsets from their own anchor, so moving an anchor
 * carries its curve along, and a handle list may be shorter than the point list.
 */
#include "app/object/path_edit.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <utility>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/edit/object_ops.h"
#include "base/numeric.h"
#include "doc/document.h"
#include "geometry/geometry.h"
#include "geometry/triangulate.h"

namespace tavorline {

namespace {

// Half of kSimplifyTolerance. simplify_path and simplified_points must flatten at this same value,
// because their outlines are compared for exact equality to tell whether anything was reduced.
constexpr float kSimplifyFlattenTolerance = 0.375f;
// A point exactly this far from the chord is dropped, since the test is a strict "greater than".
constexpr float kSimplifyTolerance = 0.75f;
// With 4 anchors the cut falls on index 2 and leaves pieces of 3 and 2 anchors.
constexpr std::size_t kKnifeMinPoints = 4;
// A closed path at this limit grows to 254 anchors, which is past the limit, so a further call
// leaves it as it is.
constexpr std::size_t kSubdivideMaxPoints = 127;
constexpr float kMaxCornerRadius = 120.0f;

// The primary selected object of the active layer, when both exist (the layer
// index is not clamped: a stale index names no object).
const Obj* the_object(const EditorApp& app) {
    const Page& page = current_page_ref(app.doc);
    if (!app.primary_selection || app.active_layer >= page.layers.size()) return nullptr;
    const ObjectList& objects = page.layers[app.active_layer].objects;
    if (*app.primary_selection >= objects.size()) return nullptr;
    return &objects[*app.primary_selection];
}

// The same object made writable: call after recording the step (and only
// when `the_object` found it).
Obj& write_the_object(EditorApp& app) {
    return current_page_mut(app.doc).layers[app.active_layer].objects.write(*app.primary_selection);
}

// Call this after the object has been written, because the sync works on the page as it stands at
// that moment.
void finish_change(EditorApp& app) {
    sync_current_state(current_page_mut(app.doc));
    app.doc.dirty = true;
}

// Puts the changed copy in place under an undo step, unless it equals the
// object: an edit that changes nothing leaves no step and no dirty flag.
bool replace_object(EditorApp& app, Obj changed, const char* label) {
    // The comparison has to come before push_history, or an edit without effect would still leave
    // a step. The step in turn comes before the write, so that it is recorded while the page still
    // holds the old object.
    const Obj* object = the_object(app);
    if (!object || changed == *object) return false;
    push_history(app, label);
    current_page_mut(app.doc).layers[app.active_layer].objects.replace(*app.primary_selection, std::move(changed));
    finish_change(app);
    return true;
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
long long whole(float value) { return saturate_cast<long long>(std::round(value)); }

// The move that puts the box edge `low` (of the span low .. high) on a whole
// pixel. A computed outline lands a moved edge up to an ulp beside the pixel:
// within that the edge counts as whole, so snapping again changes nothing.
float to_whole_pixel(float low, float high) {
    // An edge at 3.25 rounds to 3 and gives a move of -0.25.
    const float move = std::round(low) - low;
    // Float spacing grows with magnitude, so the tolerance follows the larger edge. The floor of 1
    // keeps it from vanishing for a box close to zero.
    const float scale = std::max({1.0f, std::fabs(low), std::fabs(high)});
    return std::fabs(move) <= 2.0f * kFloatEpsilon * scale ? 0.0f : move;
}

// An anchor beyond the end of the handle list counts as one with default handles, so callers need
// not pad the list themselves.
PathHandles handle_at(const std::vector<PathHandles>& handles, std::size_t index) {
    return index < handles.size() ? handles[index] : PathHandles{};
}

// Works on the flattened outline, so the result holds straight segments and needs no handles. An
// open path goes through douglas_peucker in one piece. A closed one has no fixed ends to reduce
// between, so two of its points are chosen as ends. Whenever a ring can't be reduced properly the
// flat outline comes back unchanged, which simplify_path reads as nothing to do.
std::vector<Vec2f> simplified_points(const Path& path) {
    std::vector<Vec2f> flat = flatten_path(path.points, path.handles, path.closed, kSimplifyFlattenTolerance);
    if (!path.closed) return flat.size() < 3 ? flat : douglas_peucker(flat);
    if (flat.size() < 4) return flat;

    // Split the ring at the point farthest from its start and reduce both halves.
    std::size_t far = 1;
    // Starting below zero lets a distance of 0 win, so a ring whose points all coincide still gets
    // an index. Squared distances are enough, as they are only compared with each other.
    float far_distance = -1.0f;
    for (std::size_t i = 1; i < flat.size(); ++i) {
        Vec2f d = flat[i] - flat[0];
        float distance = d.x * d.x + d.y * d.y;
        // On a tie the later point wins. For the square (0,0), (10,0), (10,10), (0,10) the squared
        // distances are 100, 200 and 100, so the split is at index 2.
        if (distance >= far_distance) {
            far_distance = distance;
            far = i;
        }
    }
    // With the split at the last point, the second half would be just the closing edge.
    if (far == flat.size() - 1) return flat;

    // Both halves include the split point, since douglas_peucker always keeps its two ends. In the
    // square above they are points 0, 1, 2 and points 2, 3, 0.
    std::vector<Vec2f> result = douglas_peucker({flat.begin(), flat.begin() + static_cast<std::ptrdiff_t>(far) + 1});
    std::vector<Vec2f> back_half(flat.begin() + static_cast<std::ptrdiff_t>(far), flat.end());
    back_half.push_back(flat[0]);
    std::vector<Vec2f> reduced = douglas_peucker(back_half);
    // The second half begins with the split point, which the first half already ended with, and
    // finishes at the ring's start, which is already in front. Both are left out here, so the
    // square comes back as its 4 points with no repeats.
    auto closing = std::find(reduced.begin() + 1, reduced.end(), flat[0]);
    result.insert(result.end(), reduced.begin() + 1, closing);
    // A ring thinner than the tolerance shrinks to its two split ends, which can't enclose
    // anything, so the flat outline is kept.
    if (result.size() < 3) return flat;
    return result;
}

}  // namespace

// The first and last points always stay. A range of indices is split at its point farthest from
// the chord as long as that distance exceeds the tolerance. The explicit stack avoids deep
// recursion on long outlines, and the keep flags make the order in which ranges are handled
// irrelevant. For (0,0), (5,0.5), (10,0) the middle point is 0.5 away and goes; at (5,2) it would
// stay.
std::vector<Vec2f> douglas_peucker(const std::vector<Vec2f>& points) {
    if (points.size() < 3) return points;
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> ranges{{0, points.size() - 1}};
    while (!ranges.empty()) {
        auto [start, end] = ranges.back();
        ranges.pop_back();
        // Neighbouring indices have no point between them to test.
        if (end <= start + 1) continue;
        std::size_t farthest = start + 1;
        float largest = -1.0f;
        for (std::size_t k = start + 1; k < end; ++k) {
            float distance = distance_to_segment(points[k], points[start], points[end]);
            if (distance > largest) {
                largest = distance;
                farthest = k;
            }
        }
        if (largest > kSimplifyTolerance) {
            keep[farthest] = true;
            ranges.emplace_back(start, farthest);
            ranges.emplace_back(farthest, end);
        }
    }
    std::vector<Vec2f> kept;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (keep[i]) kept.push_back(points[i]);
    }
    return kept;
}

// Both pieces contain the middle anchor, so they meet without a gap. With 5 anchors the middle is
// index 2, and the pieces hold anchors 0 to 2 and 2 to 4.
void knife_split_path(EditorApp& app) {
    const Obj* object = the_object(app);
    if (!object) return;
    const Path* path = std::get_if<Path>(&object->kind);
    if (!path || path->points.size() < kKnifeMinPoints) return;

    // A full copy is needed because the object's kind is overwritten with the first piece before
    // the second is built from the same attributes.
    const Obj before = *object;
    const Path& whole_path = std::get<Path>(before.kind);
    const std::size_t n = whole_path.points.size();
    const std::size_t middle = n / 2;
    const auto& points = whole_path.points;
    const auto& handles = whole_path.handles;

    Path first;
    first.points.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(middle) + 1);
    // The handle list may end before the cut, so its length is tested separately from that of the
    // points. Without this the iterators could run past its end.
    if (handles.size() > middle) {
        first.handles.assign(handles.begin(), handles.begin() + static_cast<std::ptrdiff_t>(middle) + 1);
    }
    Path second;
    second.points.assign(points.begin() + static_cast<std::ptrdiff_t>(middle), points.end());
    if (handles.size() >= middle) {
        second.handles.assign(handles.begin() + static_cast<std::ptrdiff_t>(middle), handles.end());
    }

    push_history(app, "Knife Split Path");
    write_the_object(app).kind = std::move(first);
    finish_change(app);

    Obj split = before;
    split.kind = std::move(second);
    split.name = "Split Path";
    add_object(app, std::move(split));
    app.status = "Split path into two contiguous contours";
}

// A box from 10 to 50 becomes 5 to 55 with an amount of 5, and 15 to 45 with -5. An object without
// bounds is left alone.
void alter_path_bounds(EditorApp& app, float amount) {
    const Obj* object = the_object(app);
    if (!object) return;
    auto bounds = object_bounds(*object);
    if (!bounds) return;
    Obj changed = *object;
    fit_object_to_rect(changed, {bounds->min.x - amount, bounds->min.y - amount},
                       {bounds->max.x + amount, bounds->max.y + amount});
    replace_object(app, std::move(changed), "Alter Path Bounds");
    app.status = amount >= 0.0f ? fmt::format("Expanded path bounds by +{}px", whole(amount))
                                : fmt::format("Inset path bounds by {}px", whole(amount));
}

void simplify_path(EditorApp& app) {
    const Obj* object = the_object(app);
    if (!object) {
        app.status = "Select a path to simplify";
        return;
    }
    const Path* path = std::get_if<Path>(&object->kind);
    if (!path) {
        app.status = "Convert the selection to a path before simplifying";
        return;
    }
    std::vector<Vec2f> flat = flatten_path(path->points, path->handles, path->closed, kSimplifyFlattenTolerance);
    std::vector<Vec2f> reduced = simplified_points(*path);
    // The comparison is with the flattened outline, not the stored anchors, so a curve whose
    // flattened points all survive keeps its handles and records no step.
    if (reduced == flat) {
        app.status = "Path is already within the simplify tolerance";
        return;
    }
    push_history(app, "Simplify Path");
    Path& target = std::get<Path>(write_the_object(app).kind);
    target.points = std::move(reduced);
    // The old handles belonged to anchors that have been replaced, and would bend the new straight
    // segments. The anchor selection is cleared below for the same reason: its indices refer to
    // the old points.
    target.handles.clear();
    finish_change(app);
    app.selected_points.clear();
    app.status = fmt::format("Simplified path within {:.2f}px tolerance", kSimplifyTolerance);
}

void snap_to_pixel(EditorApp& app) {
    app.status = "Snapped selection coordinates to pixel grid";
    const Obj* object = the_object(app);
    if (!object) return;
    Obj changed = *object;
    if (Path* path = std::get_if<Path>(&changed.kind)) {
        // Anchors are rounded and handles are not, so a curve keeps its handle offsets while its
        // ends move onto pixels.
        for (Vec2f& p : path->points) p = {std::round(p.x), std::round(p.y)};
    } else if (auto bounds = object_bounds(changed)) {
        if (std::holds_alternative<Polygon>(changed.kind) || std::holds_alternative<Group>(changed.kind)) {
            // A polygon keeps its proportions, so the rounded box (of another
            // aspect) would shrink it: it only moves, left and top onto
            // pixels. A group moves whole, so the polygons in it keep theirs.
            translate_object(changed, to_whole_pixel(bounds->min.x, bounds->max.x),
                             to_whole_pixel(bounds->min.y, bounds->max.y));
        } else {
            // Each edge is rounded by itself, so the size can change: a span of 10.4 to 20.6
            // becomes 10 to 21, and its width goes from 10.2 to 11.
            fit_object_to_rect(changed, {std::round(bounds->min.x), std::round(bounds->min.y)},
                               {std::round(bounds->max.x), std::round(bounds->max.y)});
        }
    }
    replace_object(app, std::move(changed), "Snap to Pixel");
}

void align_path_points(EditorApp& app, bool horizontal) {
    const Obj* object = the_object(app);
    if (!object) {
        app.status = "Select two or more path anchors to align";
        return;
    }
    const Path* path = std::get_if<Path>(&object->kind);
    if (!path) {
        app.status = "Convert the selection to a path first";
        return;
    }
    std::vector<std::size_t> anchors;
    for (std::size_t index : app.selected_points) {
        // Indices past the end of the path are skipped, since the selection may hold ones that no
        // longer fit.
        if (index < path->points.size()) anchors.push_back(index);
    }
    // unique removes neighbours only, so the sort has to come first. A repeated anchor would
    // otherwise weigh twice in the mean and could pass for the required second anchor.
    std::sort(anchors.begin(), anchors.end());
    anchors.erase(std::unique(anchors.begin(), anchors.end()), anchors.end());
    if (anchors.size() < 2) {
        app.status = "Shift-click at least two path anchors to align them";
        return;
    }
    float sum = 0.0f;
    for (std::size_t index : anchors) sum += horizontal ? path->points[index].y : path->points[index].x;
    // Anchors at y 10, 20 and 60 all move to 30 when aligned horizontally; their x values stay.
    const float mean = sum / static_cast<float>(anchors.size());

    Obj changed = *object;
    Path& target = std::get<Path>(changed.kind);
    for (std::size_t index : anchors) (horizontal ? target.points[index].y : target.points[index].x) = mean;
    replace_object(app, std::move(changed), "Align Path Points");
    app.status = horizontal ? "Aligned path points horizontally" : "Aligned path points vertically";
}

void set_corner_roundness(EditorApp& app, float change) {
    const Obj* object = the_object(app);
    if (!object) return;
    const Rect* rect = std::get_if<Rect>(&object->kind);
    if (!rect) {
        app.status = "Freeform corner rounding is unavailable; the path was left unchanged";
        return;
    }
    // The change is added to the current radius, so 115 plus 10 is held at 120. A further increase
    // from there writes nothing.
    const float radius = clamp_value(rect->corner_radius + change, 0.0f, kMaxCornerRadius);
    if (radius != rect->corner_radius) {
        std::get<Rect>(write_the_object(app).kind).corner_radius = radius;
        finish_change(app);
    }
    app.status = fmt::format("Adjusted corner roundness to {}px", whole(radius));
}

// Splits each segment at its middle without altering the outline, by halving the Bézier curve with
// de Casteljau's construction. The object is looked up after the conversion, because that step may
// have replaced its kind.
void add_path_points(EditorApp& app) {
    convert_to_path(app);
    app.status = "Subdivided path segments with new anchor points";
    const Obj* object = the_object(app);
    if (!object) return;
    const Path* path = std::get_if<Path>(&object->kind);
    if (!path || path->points.size() < 2 || path->points.size() > kSubdivideMaxPoints) return;

    const std::size_t n = path->points.size();
    const std::vector<Vec2f>& anchors = path->points;
    std::vector<PathHandles> handles(n);
    for (std::size_t i = 0; i < n; ++i) handles[i] = handle_at(path->handles, i);
    std::vector<PathHandles> adjusted = handles;

    // A closed path has one more segment, from the last anchor back to the first, which the modulo
    // below reaches. Three anchors become 5 when open and 6 when closed.
    const std::size_t segments = path->closed ? n : n - 1;
    std::vector<Vec2f> mids(segments);
    std::vector<PathHandles> mid_handles(segments);
    auto half = [](Vec2f a, Vec2f b) { return (a + b) * 0.5f; };
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t j = (i + 1) % n;
        const Vec2f p0 = anchors[i], c1 = anchors[i] + handles[i].outgoing;
        const Vec2f c2 = anchors[j] + handles[j].incoming, p3 = anchors[j];
        // A straight segment stays straight: its new anchor is a plain corner.
        if (handles[i].outgoing == Vec2f{} && handles[j].incoming == Vec2f{}) {
            mids[i] = half(p0, p3);
            continue;
        }
        // With p0 (0,0), c1 (0,4), c2 (8,4) and p3 (8,0), the midpoints lead to p012 (2,3), p123
        // (6,3) and a new anchor at (4,3) with handles (-2,0) and (2,0). The outer handles shrink
        // to half, here (0,2) each.
        const Vec2f p01 = half(p0, c1), p12 = half(c1, c2), p23 = half(c2, p3);
        const Vec2f p012 = half(p01, p12), p123 = half(p12, p23);
        const Vec2f mid = half(p012, p123);
        adjusted[i].outgoing = p01 - p0;
        adjusted[j].incoming = p23 - p3;
        mids[i] = mid;
        mid_handles[i] = {p012 - mid, p123 - mid};
    }

    Path subdivided;
    subdivided.closed = path->closed;
    for (std::size_t i = 0; i < n; ++i) {
        subdivided.points.push_back(anchors[i]);
        subdivided.handles.push_back(adjusted[i]);
        // The last anchor of an open path has no segment after it, so no midpoint follows.
        if (i < segments) {
            subdivided.points.push_back(mids[i]);
            subdivided.handles.push_back(mid_handles[i]);
        }
    }
    Obj changed = *object;
    changed.kind = std::move(subdivided);
    replace_object(app, std::move(changed), "Add Path Points");
}

void toggle_path_closure(EditorApp& app) {
    const Obj* object = the_object(app);
    if (!object) {
        app.status = "Select a path first";
        return;
    }
    const Path* path = std::get_if<Path>(&object->kind);
    if (!path) {
        app.status = "Convert the selection to a path first";
        return;
    }
    // Kept in a variable because the write below flips the flag, while the status still has to
    // tell which way it went.
    const bool was_closed = path->closed;
    // Opening has no minimum. Anchors and handles are untouched either way, so toggling twice
    // restores the path.
    if (!was_closed && path->points.size() < 3) {
        app.status = "A closed path needs at least three anchors";
        return;
    }
    push_history(app, "Toggle Path Closure");
    std::get<Path>(write_the_object(app).kind).closed = !was_closed;
    finish_change(app);
    app.status = was_closed ? "Opened path contour" : "Closed path contour";
}

}  // namespace tavorline
