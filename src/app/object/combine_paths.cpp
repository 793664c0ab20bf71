/*
 * Merges the selected objects of the active layer into one path, either by chaining their outlines
 * end to end or by polygon booleans on an integer grid. combine_paths sends a split to
 * knife_split_path and a single object to its own routine; otherwise it flattens the objects to
 * outlines and joins them or folds them through boolean_outline. The history entry is pushed
 * before any object is replaced, and fail takes it back when no usable outline results. On success
 * the first selected object receives the path and the others are erased.
 */
#include "app/object/combine_paths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <limits>
#include <optional>
#include <polyclipping/clipper.hpp>

#include "app/edit/history.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "app/object/path_edit.h"
#include "app/edit/object_ops.h"
#include "base/numeric.h"
#include "doc/document.h"
#include "geometry/geometry.h"
#include "geometry/triangulate.h"

namespace tavorline {

namespace {

constexpr const char* kUndoLabel = "Combine Paths";

struct PointF64 {
    double x = 0.0;
    double y = 0.0;
};

using Contour = std::vector<PointF64>;

// Takes two opposite corners in either order; sorting them first means the four points run round
// the box in the same direction even when a and b are swapped.
std::vector<Vec2f> box_corners(Vec2f a, Vec2f b) {
    Vec2f lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    Vec2f hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    return {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
}

float squared_distance(Vec2f a, Vec2f b) {
    Vec2f d = a - b;
    return d.x * d.x + d.y * d.y;
}

// Drops the outline's first point when it repeats the chain's last one.
void append_contour(std::vector<Vec2f>& chain, std::vector<Vec2f> outline) {
    // The chain's own end point wins over a near duplicate: if the chain ends at (10, 0) and the
    // outline starts at (10.005, 0), the latter is skipped. A wider gap stays and becomes a
    // straight segment between the two points.
    auto from = outline.begin();
    if (!chain.empty() && !outline.empty() && std::sqrt(squared_distance(chain.back(), outline.front())) < 0.01f) {
        ++from;
    }
    chain.insert(chain.end(), from, outline.end());
}

// The outline as a closed ring of doubles (first point repeated at the end).
Contour path_points_to_f64(const std::vector<Vec2f>& outline) {
    Contour ring;
    ring.reserve(outline.size() + 1);
    for (Vec2f p : outline) ring.push_back({p.x, p.y});
    // An outline that already ends on its first point gains nothing here, so a square given as
    // four or as five points becomes the same ring of five.
    if (!ring.empty()) {
        const PointF64& first = ring.front();
        const PointF64& last = ring.back();
        if (first.x != last.x || first.y != last.y) ring.push_back(first);
    }
    return ring;
}

std::vector<Contour> build_overlay_shape(const std::vector<Vec2f>& outline) {
    return {path_points_to_f64(outline)};
}

// The rings without their closing point, as the boolean library takes them.
std::vector<Contour> collect_open_contours(const std::vector<Contour>& rings) {
    std::vector<Contour> open;
    for (const Contour& ring : rings) {
        Contour contour = ring;
        // For a ring of two or more points the last one repeats the first, so dropping it loses no
        // corner. A lone point was not repeated and is kept.
        if (contour.size() >= 2) contour.pop_back();
        if (!contour.empty()) open.push_back(std::move(contour));
    }
    return open;
}

// A power-of-two scale around the centre of both contours, so that the larger
// half extent maps to about 2^29 integer units and the mapping back is exact
// up to one unit.
struct FixedMapping {
    PointF64 centre;
    double scale = 1.0;
};

// Both operands must share one mapping, or their integer coordinates would no longer line up.
FixedMapping fixed_mapping(const std::vector<Contour>& subject, const std::vector<Contour>& clip) {
    double min_x = std::numeric_limits<double>::infinity(), min_y = min_x;
    double max_x = -min_x, max_y = -min_x;
    for (const auto* set : {&subject, &clip}) {
        for (const Contour& contour : *set) {
            for (const PointF64& p : contour) {
                min_x = std::min(min_x, p.x);
                max_x = std::max(max_x, p.x);
                min_y = std::min(min_y, p.y);
                max_y = std::max(max_y, p.y);
            }
        }
    }
    FixedMapping mapping;
    // With no points the minimum stays at plus infinity and the maximum at minus infinity, so the
    // default mapping is returned.
    if (!(min_x <= max_x) || !(min_y <= max_y)) return mapping;
    mapping.centre = {(min_x + max_x) / 2.0, (min_y + max_y) / 2.0};
    double half = std::max((max_x - min_x) / 2.0, (max_y - min_y) / 2.0);
    // A non-finite extent cannot be scaled; such contours map onto the clamp.
    if (half > 0.0 && std::isfinite(half) && std::isfinite(mapping.centre.x) && std::isfinite(mapping.centre.y)) {
        // A power of two changes just the exponent of a double, so scaling itself adds no
        // rounding. Rounding the logarithm keeps the scaled half extent between 2^28.5 and 2^29.5,
        // inside 32 bits. For a half extent of 100, log2 is about 6.64, r is 7, the scale is 2^22
        // and the extent maps to 419430400.
        int r = static_cast<int>(std::round(std::log2(half)));
        mapping.scale = std::ldexp(1.0, 29 - r);
    }
    return mapping;
}

ClipperLib::cInt to_fixed(double v, double centre, double scale) {
    return saturate_cast<std::int32_t>(std::round((v - centre) * scale));
}

ClipperLib::Paths contours_to_fixed(const std::vector<Contour>& contours, const FixedMapping& mapping) {
    ClipperLib::Paths paths;
    for (const Contour& contour : contours) {
        ClipperLib::Path path;
        path.reserve(contour.size());
        for (const PointF64& p : contour) {
            path.emplace_back(to_fixed(p.x, mapping.centre.x, mapping.scale),
                              to_fixed(p.y, mapping.centre.y, mapping.scale));
        }
        paths.push_back(std::move(path));
    }
    return paths;
}

Contour contours_from_fixed(const ClipperLib::Path& path, const FixedMapping& mapping) {
    Contour contour;
    contour.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path) {
        contour.push_back({static_cast<double>(p.X) / mapping.scale + mapping.centre.x,
                           static_cast<double>(p.Y) / mapping.scale + mapping.centre.y});
    }
    return contour;
}

// Sums cross products in double and drops the sign, so the winding direction does not matter. The
// square (0,0), (2,0), (2,2), (0,2) sums to 8 and gives an area of 4; an empty list gives 0.
double shoelace_area(const std::vector<Vec2f>& points) {
    double sum = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec2f& a = points[i];
        const Vec2f& b = points[(i + 1) % points.size()];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::fabs(sum) / 2.0;
}

// Names not listed here fall through to a union. Punch is the one case where the order of the
// operands matters: the later outline is cut out of the earlier one.
ClipperLib::ClipType clip_type_for(std::string_view operation) {
    if (operation == "crop" || operation == "intersect") return ClipperLib::ctIntersection;
    if (operation == "punch") return ClipperLib::ctDifference;
    return ClipperLib::ctUnion;
}

// A op B as one outline; nothing when the answer has a hole, several pieces
// or no piece of any size.
std::optional<std::vector<Vec2f>> boolean_outline(const std::vector<Vec2f>& a, const std::vector<Vec2f>& b,
                                                  ClipperLib::ClipType type) {
    std::vector<Contour> subject = collect_open_contours(build_overlay_shape(a));
    std::vector<Contour> clip = collect_open_contours(build_overlay_shape(b));
    FixedMapping mapping = fixed_mapping(subject, clip);

    ClipperLib::PolyTree tree;
    // Clipper reports coordinates outside its range by throwing; that is turned into the same
    // empty result as a failed Execute.
    try {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(contours_to_fixed(subject, mapping), ClipperLib::ptSubject, true);
        clipper.AddPaths(contours_to_fixed(clip, mapping), ClipperLib::ptClip, true);
        // Even-odd filling makes an area that a self-crossing outline covers twice count as
        // outside, such as the middle of a five-pointed star drawn in one stroke.
        if (!clipper.Execute(type, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd)) return std::nullopt;
    } catch (const ClipperLib::clipperException&) {
        return std::nullopt;
    }

    std::vector<std::vector<Vec2f>> pieces;
    for (const ClipperLib::PolyNode* node = tree.GetFirst(); node; node = node->GetNext()) {
        // The result is one list of points, which has no way to carry a hole. Punching a small
        // circle out of the middle of a square therefore ends here.
        if (node->IsHole()) return std::nullopt;
        std::vector<Vec2f> piece;
        for (const PointF64& p : contours_from_fixed(node->Contour, mapping)) {
            piece.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
        }
        if (piece.size() >= 2) {
            // The path is marked closed later, so an end point within 0.00001 of the start would
            // add a segment of almost no length.
            double dx = static_cast<double>(piece.back().x) - piece.front().x;
            double dy = static_cast<double>(piece.back().y) - piece.front().y;
            if (dx * dx + dy * dy <= 1e-10) piece.pop_back();
        }
        // Slivers are dropped before the pieces are counted, so a fragment of area 0.49 beside a
        // large piece does not make the operation fail.
        if (piece.size() >= 3 && shoelace_area(piece) >= 0.5) pieces.push_back(std::move(piece));
    }
    if (pieces.size() != 1) return std::nullopt;
    return std::move(pieces.front());
}

// The indices must be in range, which combine_paths checks beforehand. The outlines keep the order
// of the indices, so the first one belongs to the object that receives the result.
std::vector<std::vector<Vec2f>> selected_outlines(const ObjectList& objects,
                                                  const std::vector<std::size_t>& indices) {
    std::vector<std::vector<Vec2f>> outlines;
    outlines.reserve(indices.size());
    for (std::size_t index : indices) outlines.push_back(object_outline(objects[index]));
    return outlines;
}

// One selected object: Join closes it (after conversion), the boolean
// operations need a second one.
void combine_single_object(EditorApp& app, std::string_view operation) {
    // Conversion runs before the operation is looked at, and the page is fetched after it, so the
    // checks below see the converted object.
    convert_to_path(app);
    if (operation != "join") {
        app.status = fmt::format("Select 2+ objects to apply {}", operation);
        return;
    }
    Page& page = current_page_mut(app.doc);
    if (app.primary_selection && app.active_layer < page.layers.size()) {
        Layer& layer = page.layers[app.active_layer];
        if (*app.primary_selection < layer.objects.size()) {
            const Path* path = std::get_if<Path>(&layer.objects[*app.primary_selection].kind);
            // Only an open path changes; closing a closed one records nothing.
            if (path && !path->closed) {
                push_history(app, kUndoLabel);
                // The object is looked up again for writing after the history push; the pointer
                // used for the check is read-only and was taken before it.
                Path& target = std::get<Path>(current_page_mut(app.doc)
                                                  .layers[app.active_layer]
                                                  .objects.write(*app.primary_selection)
                                                  .kind);
                target.closed = true;
                sync_current_state(current_page_mut(app.doc));
                app.doc.dirty = true;
            }
        }
    }
    app.status = "Closed path endpoints (Join)";
}

// Visitor that turns an object's shape into points. A line yields two points, enough for a join
// but too few for a boolean. Shapes without an overload of their own take the generic one, which
// uses the object's bounding box; that is why the whole object is held.
struct Outline {
    const Obj& object;
    std::vector<Vec2f> operator()(const Rect& s) const { return box_corners(s.min, s.max); }
    std::vector<Vec2f> operator()(const Ellipse& s) const {
        std::vector<Vec2f> points;
        points.reserve(24);
        // Steps of 15 degrees: step 6 is at 90 degrees and step 23 at 345, so the first point is
        // not repeated at the end.
        for (int step = 0; step < 24; ++step) {
            double theta = step * 15.0 * 3.14159265358979323846 / 180.0;
            points.push_back({s.center.x + s.radius.x * static_cast<float>(std::cos(theta)),
                              s.center.y + s.radius.y * static_cast<float>(std::sin(theta))});
        }
        return points;
    }
    std::vector<Vec2f> operator()(const Line& s) const { return {s.a, s.b}; }
    std::vector<Vec2f> operator()(const Polygon& s) const {
        return polygon_points(s.center.x, s.center.y, s.radius, s.sides, s.star_inner, s.angle_rad);
    }
    std::vector<Vec2f> operator()(const Path& s) const {
        return flatten_path(s.points, s.handles, s.closed, 0.5f);
    }
    std::vector<Vec2f> operator()(const auto&) const {
        auto bounds = object_bounds(object);
        // The empty outline is dropped by join_contours and rejected by the three-point check of
        // the booleans.
        if (!bounds) return {};
        return box_corners(bounds->min, bounds->max);
    }
};

// For use after push_history and before an object is replaced: popping the entry keeps the failed
// attempt out of the undo steps.
void fail(EditorApp& app, const std::string& reason) {
    sync_current_state(current_page_mut(app.doc));
    pop_last_history(app);
    app.status = fmt::format("Combine Paths failed: {}", reason);
}

}  // namespace

std::vector<Vec2f> object_outline(const Obj& object) {
    return std::visit(Outline{object}, object.kind);
}

// Greedy chaining: the two outlines with the closest ends are linked first, then the outline
// nearest to the chain's back is appended until none is left. The chain's front is not extended
// after the first link, so the result need not be the shortest route.
std::vector<Vec2f> join_contours(std::vector<std::vector<Vec2f>> outlines) {
    // Needed before the ends are compared, since front and back of an empty outline are undefined.
    std::erase_if(outlines, [](const std::vector<Vec2f>& outline) { return outline.size() < 2; });
    if (outlines.empty()) return {};
    if (outlines.size() == 1) return std::move(outlines.front());

    // The closest pair of ends starts the chain; ties keep the first found.
    std::size_t best_i = 0, best_j = 1;
    // Combinations 0 and 1 link the back of the first outline to the front or back of the second;
    // 2 and 3 do the same from its front.
    int best_combination = 0;
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        for (std::size_t j = i + 1; j < outlines.size(); ++j) {
            const auto& a = outlines[i];
            const auto& b = outlines[j];
            const float distances[4] = {squared_distance(a.back(), b.front()), squared_distance(a.back(), b.back()),
                                        squared_distance(a.front(), b.front()),
                                        squared_distance(a.front(), b.back())};
            for (int combination = 0; combination < 4; ++combination) {
                if (distances[combination] < best) {
                    best = distances[combination];
                    best_i = i;
                    best_j = j;
                    best_combination = combination;
                }
            }
        }
    }
    std::vector<Vec2f> chain = std::move(outlines[best_i]);
    std::vector<Vec2f> second = std::move(outlines[best_j]);
    // The linking ends must become the chain's back and the second outline's front. For
    // (0,0)-(10,0) and (30,0)-(12,0) the two backs are closest, combination 1, so the second is
    // reversed and the chain runs 0, 10, 12, 30.
    if (best_combination >= 2) std::reverse(chain.begin(), chain.end());
    if (best_combination == 1 || best_combination == 3) std::reverse(second.begin(), second.end());
    append_contour(chain, std::move(second));
    // best_j is greater than best_i, so erasing it first leaves best_i pointing at the right
    // element.
    outlines.erase(outlines.begin() + static_cast<std::ptrdiff_t>(best_j));
    outlines.erase(outlines.begin() + static_cast<std::ptrdiff_t>(best_i));

    while (!outlines.empty()) {
        std::size_t next = 0;
        bool reversed = false;
        float nearest = std::numeric_limits<float>::infinity();
        for (std::size_t k = 0; k < outlines.size(); ++k) {
            float to_start = squared_distance(chain.back(), outlines[k].front());
            float to_end = squared_distance(chain.back(), outlines[k].back());
            // The strict comparison keeps the earlier outline on a tie, and its start before its
            // end. If no distance is finite, the defaults still name a valid outline.
            if (to_start < nearest) {
                nearest = to_start;
                next = k;
                reversed = false;
            }
            if (to_end < nearest) {
                nearest = to_end;
                next = k;
                reversed = true;
            }
        }
        std::vector<Vec2f> outline = std::move(outlines[next]);
        outlines.erase(outlines.begin() + static_cast<std::ptrdiff_t>(next));
        if (reversed) std::reverse(outline.begin(), outline.end());
        append_contour(chain, std::move(outline));
    }
    return chain;
}

void combine_paths(EditorApp& app, std::string_view operation) {
    // The code below relies on ascending indices: the last is taken as the largest for the range
    // check, and erasing runs from the back.
    const std::vector<std::size_t> working = selection_with_primary(app);
    if (working.empty()) {
        app.status = "Select 1 or 2 objects first";
        return;
    }
    if (operation == "split") {
        knife_split_path(app);
        return;
    }
    if (working.size() == 1) {
        combine_single_object(app, operation);
        return;
    }

    Page& page = current_page_mut(app.doc);
    // Indices that name no object end the operation without a message.
    if (app.active_layer >= page.layers.size() || working.back() >= page.layers[app.active_layer].objects.size()) {
        return;
    }
    // Pushed after the range check, so a selection that names no object leaves no history entry.
    // Each failure from here on must go through fail.
    push_history(app, kUndoLabel);
    ObjectList& objects = current_page_mut(app.doc).layers[app.active_layer].objects;
    std::vector<std::vector<Vec2f>> outlines = selected_outlines(objects, working);

    Path result;
    if (operation == "join") {
        result.points = join_contours(std::move(outlines));
        if (result.points.size() < 2) {
            fail(app, "Join needs at least one path with two points");
            return;
        }
        result.closed = false;
    } else {
        const std::string degenerate = fmt::format("{} needs two closed, non-degenerate paths", operation);
        const ClipperLib::ClipType type = clip_type_for(operation);
        std::vector<Vec2f> accumulated = std::move(outlines.front());
        // Folds from left to right, and each intermediate result must be one piece without holes.
        // Boxes of equal height spanning x 0 to 10, 20 to 30 and 5 to 25 fail a union in that
        // order, because the first two do not touch.
        for (std::size_t k = 1; k < outlines.size(); ++k) {
            if (accumulated.size() < 3 || outlines[k].size() < 3) {
                fail(app, degenerate);
                return;
            }
            auto combined = boolean_outline(accumulated, outlines[k], type);
            if (!combined) {
                fail(app, degenerate);
                return;
            }
            accumulated = std::move(*combined);
        }
        result.points = std::move(accumulated);
        result.closed = true;
    }

    const std::size_t target = working.front();
    // Only the shape is replaced; the other members of the first selected object stay as they
    // were.
    objects.write(target).kind = std::move(result);
    // Erasing from the highest index down keeps the remaining ones valid. With indices 1, 3 and 5,
    // object 5 goes first, then 3, and the loop stops before the target at 1.
    for (std::size_t k = working.size(); k-- > 1;) {
        objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(working[k]));
    }
    sync_current_state(current_page_mut(app.doc));
    app.doc.dirty = true;
    // The old selection may still name erased positions. The target lies below the removed
    // objects, so its index is unchanged.
    select_only(app, target);
    app.status = fmt::format("Applied Combine Paths: {}", operation);
}

}  // namespace tavorline
