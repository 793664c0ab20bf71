/*
 * Measures, moves, resizes and picks objects, with one visitor over the shape kinds for each task.
 * Resizing has two forms: `fit_object_to_rect` puts an object's own bounds into a given box, while
 * `scale_object` applies one box-to-box map, which need not start from the object's bounds. Both
 * rely on `object_bounds`, which must be read before the shape is changed. Groups call the public
 * functions again for each child. A new kind of shape needs an overload in every visitor.
 */
#include "geometry/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/numeric.h"
#include "base/utf8.h"
#include "geometry/triangulate.h"

namespace tavorline {

namespace {

// Per-component minimum and maximum that ignore a NaN operand.
float min_ignoring_nan(float a, float b) {
    // The result is NaN only when both operands are.
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::min(a, b);
}
float max_ignoring_nan(float a, float b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::max(a, b);
}
Vec2f vmin(Vec2f a, Vec2f b) { return {min_ignoring_nan(a.x, b.x), min_ignoring_nan(a.y, b.y)}; }
Vec2f vmax(Vec2f a, Vec2f b) { return {max_ignoring_nan(a.x, b.x), max_ignoring_nan(a.y, b.y)}; }

Bounds box_of(Vec2f a, Vec2f b) { return {vmin(a, b), vmax(a, b)}; }

// The box starts out empty rather than at zero, so the origin is not drawn into the bounds of a
// distant object. A NaN in the first point is replaced by the next real coordinate.
void include(std::optional<Bounds>& box, Vec2f p) {
    if (!box) box = Bounds{p, p};
    else box = Bounds{vmin(box->min, p), vmax(box->max, p)};
}

}  // namespace

// Two opposite corners are enough because boxes are parallel to the axes.
void include(std::optional<Bounds>& box, const Bounds& other) {
    include(box, other.min);
    include(box, other.max);
}

namespace {

float dot(Vec2f a, Vec2f b) { return a.x * b.x + a.y * b.y; }
// Zero when the vectors are parallel; the sign tells on which side of `a` the vector `b` lies.
float cross(Vec2f a, Vec2f b) { return a.x * b.y - a.y * b.x; }

// Longest line of a text in Unicode scalar values, at least 1.
std::size_t longest_line(std::string_view text) {
    std::size_t longest = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Counted in characters, not bytes: "ab\nabcd\n" has lines of 2, 4 and 0, so the result is
        // 4.
        longest = std::max(longest, utf8_length(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return std::max<std::size_t>(longest, 1);
}

// The edges belong to the box, so a box without width or height can still be hit.
bool point_in_box(Vec2f p, Vec2f a, Vec2f b) {
    Vec2f lo = vmin(a, b), hi = vmax(a, b);
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

// Tries the inside of a filled closed path first, then the distance to its outline. Curves are
// tested as the straight pieces that `flatten_path` makes of them.
bool path_hit(const Obj& object, const Path& path, Vec2f p) {
    std::vector<Vec2f> flat = flatten_path(path.points, path.handles, path.closed, 0.5f);
    // A fully transparent fill does not count, which leaves only the outline to pick; a gradient
    // counts whatever its colours.
    bool filled = (object.fill && object.fill->a > 0) || object.gradient.has_value();
    // The triangulation serves only as a condition here: without one, the path can be picked only
    // by its outline.
    if (path.closed && filled && flat.size() >= 3 && cached_triangulation(object.triangulation, flat)) {
        // Rounding errors in the products below grow with the square of the distances, so the
        // tolerances do too: at an extent of 1000 the first one is 1e-6 × 1000 × 1000 = 1.
        float extent = 1.0f;
        for (const Vec2f& q : flat) extent = std::max({extent, std::fabs(q.x - p.x), std::fabs(q.y - p.y)});
        bool inside = false;
        for (std::size_t i = 0; i < flat.size(); ++i) {
            Vec2f a = flat[i == 0 ? flat.size() - 1 : i - 1], b = flat[i];
            // A point on an edge counts as inside. The first test asks whether it lies on the
            // edge's line, the second whether it lies between the ends, where the vectors to them
            // point in opposite directions. The crossing count alone could go either way here.
            if (std::fabs(cross(b - a, p - a)) <= 1e-6f * extent * extent &&
                dot(p - a, p - b) <= 1e-12f * extent * extent) {
                return true;
            }
            // Counts the edges crossed by a ray to the right; an odd count means inside. For the
            // edge (4, 0) to (4, 10) and the point (1, 5) the crossing is at x 4, so it counts.
            // Comparing `>` at both ends counts a shared corner once and passes over horizontal
            // edges, which would divide by zero.
            if ((a.y > p.y) != (b.y > p.y) && a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y) > p.x) {
                inside = !inside;
            }
        }
        if (inside) return true;
    }
    if (flat.size() < 2) return false;
    auto near = [&](Vec2f a, Vec2f b) {
        Vec2f d = b - a;
        // Pieces without length are passed over, so a path shrunk to one point cannot be picked by
        // its outline.
        if (dot(d, d) <= kFloatEpsilon) return false;
        return distance_to_segment(p, a, b) < kPickDistance;
    };
    for (std::size_t i = 1; i < flat.size(); ++i) {
        if (near(flat[i - 1], flat[i])) return true;
    }
    // The edge from the last point back to the first is drawn only on closed paths.
    return path.closed && near(flat.back(), flat.front());
}

}  // namespace

float distance_to_segment(Vec2f p, Vec2f a, Vec2f b) {
    Vec2f d = b - a;
    float length_squared = dot(d, d);
    // A segment this short is treated as its point `a`, which avoids dividing by a length near
    // zero.
    if (length_squared <= kFloatEpsilon) {
        Vec2f e = p - a;
        return std::sqrt(dot(e, e));
    }
    // `t` is the place of the nearest point along the segment, held between its ends. For a (0,
    // 0), b (10, 0) and p (13, 4) it is 1.3, held to 1, so the nearest point is (10, 0) and the
    // distance 5.
    float t = clamp_value(dot(p - a, d) / length_squared, 0.0f, 1.0f);
    Vec2f nearest = a + d * t;
    Vec2f e = p - nearest;
    return std::sqrt(dot(e, e));
}

// A line feed at the end opens one more, empty line, as it does in `longest_line`.
std::size_t text_line_count(std::string_view text) {
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// An estimate from the character count, not from the font. The minimum keeps empty or very short
// text wide enough to see and pick.
float text_width(std::string_view text, float size) {
    float count = static_cast<float>(longest_line(text));
    return std::max(kTextCharWidth * size * count, kTextMinWidth * size);
}

float fit_text_size(std::string_view text, float size, float width) {
    float count = static_cast<float>(longest_line(text));
    float needed = kTextCharWidth * size * count;
    if (width >= needed) return size;
    // Solves the width formula for the size. The result is at least 8, but never larger than the
    // given size, so text of size 6 stays at 6 however narrow the width.
    return std::min(size, std::max(8.0f, width / (kTextCharWidth * count)));
}

std::vector<Vec2f> polygon_points(float cx, float cy, float radius, std::uint32_t sides, float star_inner,
                                  float angle_rad) {
    // `sides` may come from a file: the outline is built for at most 1000 corners.
    std::uint32_t n = std::clamp<std::uint32_t>(sides, 3, kMaxPolygonSides);
    // An inner ratio within 0.01 of 1 gives a plain polygon. A star has an inner corner after each
    // outer one, so five sides make ten points.
    bool star = std::fabs(star_inner - 1.0f) > 0.01f;
    std::size_t count = star ? 2 * static_cast<std::size_t>(n) : n;
    float inner = radius * clamp_value(star_inner, 0.1f, 1.0f);
    std::vector<Vec2f> points;
    points.reserve(count);
    const float two_pi = 2.0f * std::numbers::pi_v<float>;
    for (std::size_t i = 0; i < count; ++i) {
        // The quarter turn taken off puts the first corner at the top, as y grows downwards: with
        // radius 10 about the origin and no rotation, four sides start at (0, -10) and go on to
        // (10, 0).
        float angle = static_cast<float>(i) / static_cast<float>(count) * two_pi + angle_rad -
                      std::numbers::pi_v<float> / 2.0f;
        float r = (star && i % 2 == 1) ? inner : radius;
        points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return points;
}

// Empty for a path without points and for a group in which no child has bounds. Stroke width is
// not included.
std::optional<Bounds> object_bounds(const Obj& object) {
    struct Measure {
        std::optional<Bounds> operator()(const Rect& s) const { return box_of(s.min, s.max); }
        std::optional<Bounds> operator()(const Line& s) const { return box_of(s.a, s.b); }
        std::optional<Bounds> operator()(const Gradient& s) const { return box_of(s.min, s.max); }
        std::optional<Bounds> operator()(const Slice& s) const { return box_of(s.min, s.max); }
        std::optional<Bounds> operator()(const Ellipse& s) const {
            Vec2f r{std::fabs(s.radius.x), std::fabs(s.radius.y)};
            return Bounds{s.center - r, s.center + r};
        }
        std::optional<Bounds> operator()(const Polygon& s) const {
            std::optional<Bounds> box;
            for (Vec2f p : polygon_points(s.center.x, s.center.y, s.radius, s.sides, s.star_inner, s.angle_rad)) {
                include(box, p);
            }
            return box;
        }
        std::optional<Bounds> operator()(const Path& s) const {
            std::optional<Bounds> box;
            for (std::size_t i = 0; i < s.points.size(); ++i) {
                include(box, s.points[i]);
                // Handles are offsets from their point, and there may be fewer of them than
                // points. A curve stays within its control points, so the box contains it but can
                // be larger than the curve.
                if (i < s.handles.size()) {
                    include(box, s.points[i] + s.handles[i].incoming);
                    include(box, s.points[i] + s.handles[i].outgoing);
                }
            }
            return box;
        }
        std::optional<Bounds> operator()(const Text& s) const {
            float lines = static_cast<float>(text_line_count(s.text));
            // `at` is the bottom left corner of the text, so the box reaches upwards by one line
            // height per line.
            return Bounds{{s.at.x, s.at.y - kTextLineHeight * s.size * lines},
                          {s.at.x + text_width(s.text, s.size), s.at.y}};
        }
        std::optional<Bounds> operator()(const Bitmap& s) const { return Bounds{s.at, s.at + s.size}; }
        std::optional<Bounds> operator()(const SymbolInstance& s) const {
            // A negative scale covers the same box as a positive one.
            return Bounds{s.at, s.at + Vec2f{kSymbolUnit * std::fabs(s.scale.x), kSymbolUnit * std::fabs(s.scale.y)}};
        }
        std::optional<Bounds> operator()(const Group& s) const {
            std::optional<Bounds> box;
            for (const Obj& child : s.children) {
                // Children without bounds are left out, so they cannot pull the box towards the
                // origin.
                if (auto child_box = object_bounds(child)) include(box, *child_box);
            }
            return box;
        }
    };
    return std::visit(Measure{}, object.kind);
}

void translate_object(Obj& object, float dx, float dy) {
    const Vec2f d{dx, dy};
    struct Move {
        Vec2f d;
        void operator()(Rect& s) const { s.min = s.min + d; s.max = s.max + d; }
        void operator()(Gradient& s) const { s.min = s.min + d; s.max = s.max + d; }
        void operator()(Slice& s) const { s.min = s.min + d; s.max = s.max + d; }
        void operator()(Ellipse& s) const { s.center = s.center + d; }
        void operator()(Polygon& s) const { s.center = s.center + d; }
        void operator()(Line& s) const { s.a = s.a + d; s.b = s.b + d; }
        // The handles are offsets from their points and need no change.
        void operator()(Path& s) const { for (Vec2f& p : s.points) p = p + d; }
        void operator()(Text& s) const { s.at = s.at + d; }
        void operator()(Bitmap& s) const { s.at = s.at + d; }
        void operator()(SymbolInstance& s) const { s.at = s.at + d; }
        void operator()(Group& s) const {
            for (std::size_t i = 0; i < s.children.size(); ++i) translate_object(s.children.write(i), d.x, d.y);
        }
    };
    std::visit(Move{d}, object.kind);
}

namespace {

// Before a bitmap's displayed size changes: its pixel dimensions, when not
// yet recorded, from the size it is shown at, if that matches its pixels.
void record_pixel_size(Bitmap& s) {
    // Dimensions already recorded are kept, so repeated resizing does not replace them with a
    // displayed size.
    if (s.pixel_size.x >= 1.0f && s.pixel_size.y >= 1.0f) return;
    auto w = saturate_cast<std::uint64_t>(std::floor(std::max(s.size.x, 1.0f)));
    auto h = saturate_cast<std::uint64_t>(std::floor(std::max(s.size.y, 1.0f)));
    std::uint64_t pixels = 0;
    // Four bytes per pixel must match the data exactly: 100 × 50 with 20000 bytes is recorded,
    // while 100 × 60 would need 24000 and is not. The overflow check and the bound of 2^62 keep
    // both multiplications from wrapping to a false match.
    if (!__builtin_mul_overflow(w, h, &pixels) && pixels < (std::uint64_t{1} << 62) &&
        pixels * 4 == s.pixels->size()) {
        s.pixel_size = {static_cast<float>(w), static_cast<float>(h)};
    }
}

}  // namespace

void fit_object_to_rect(Obj& object, Vec2f a, Vec2f b) {
    const Vec2f lo = vmin(a, b), hi = vmax(a, b);
    // Each side is at least 1, so no shape collapses and a later fit still has a size to work
    // from.
    const Vec2f size{std::max(hi.x - lo.x, 1.0f), std::max(hi.y - lo.y, 1.0f)};
    // Read before the visit, since the overloads change the shape that it measures.
    const std::optional<Bounds> old = object_bounds(object);
    auto old_size = [&] {
        return Vec2f{std::max(old->max.x - old->min.x, 1.0f), std::max(old->max.y - old->min.y, 1.0f)};
    };
    struct Fit {
        Vec2f lo, hi, size;
        const std::optional<Bounds>& old;
        Vec2f old_size;
        void operator()(Rect& s) const { s.min = lo; s.max = lo + size; }
        void operator()(Gradient& s) const { s.min = lo; s.max = lo + size; }
        void operator()(Slice& s) const { s.min = lo; s.max = lo + size; }
        void operator()(Ellipse& s) const { s.center = lo + size / 2.0f; s.radius = size / 2.0f; }
        void operator()(Line& s) const { s.a = lo; s.b = hi; }
        // A polygon cannot be stretched: its vertex box (its bounds) is
        // scaled evenly into the box and centred there, so fitting it to its
        // own bounds changes nothing and an align only moves it.
        void operator()(Polygon& s) const {
            // The vertex box at radius ±1 about the origin; the box grows
            // with the radius, star points included.
            const float sign = s.radius < 0.0f ? -1.0f : 1.0f;
            std::optional<Bounds> unit;
            for (Vec2f p : polygon_points(0.0f, 0.0f, sign, s.sides, s.star_inner, s.angle_rad)) include(unit, p);
            const Vec2f extent = unit ? unit->max - unit->min : Vec2f{};
            // Written as a negation so that a NaN extent comes here too. An outline without a
            // usable extent is sized by the box's shorter side.
            if (!(extent.x > kFloatEpsilon) || !(extent.y > kFloatEpsilon)) {
                s.center = lo + size / 2.0f;
                s.radius = std::min(size.x, size.y) / 2.0f;
                return;
            }
            // The smaller ratio keeps the whole outline inside. An unrotated square of four sides
            // is 2 × 2 at radius 1, so a box of 100 × 60 gives radius 30.
            float radius = std::min(size.x / extent.x, size.y / extent.y);
            // The box read back from the outline differs in the last bits:
            // a box of the same size keeps the radius exactly.
            if (std::fabs(radius - std::fabs(s.radius)) <= 1e-5f * radius) radius = std::fabs(s.radius);
            s.radius = sign * radius;
            // The middle of the vertex box is not always the polygon's centre. A triangle at
            // radius 1 runs from y -1 to 0.5, so its middle is at -0.25; at radius 20 the centre
            // goes 5 below the middle of the target. `unit` already carries the sign, so the
            // positive radius is used.
            s.center = lo + size / 2.0f - (unit->min + unit->max) / 2.0f * radius;
        }
        void operator()(Path& s) const {
            if (!old) return;
            Vec2f scale{size.x / old_size.x, size.y / old_size.y};
            for (Vec2f& p : s.points) {
                // Each point keeps its fraction of the old box: with x from 10 to 30 fitted to 0
                // to 100, 15 is a quarter of the way and becomes 25. The old size is at least 1,
                // so a straight vertical or horizontal path does not divide by zero.
                p = {lo.x + (p.x - old->min.x) / old_size.x * size.x, lo.y + (p.y - old->min.y) / old_size.y * size.y};
            }
            for (PathHandles& h : s.handles) {
                // Offsets are only stretched; adding the box's position would bend the curve.
                h.incoming = {h.incoming.x * scale.x, h.incoming.y * scale.y};
                h.outgoing = {h.outgoing.x * scale.x, h.outgoing.y * scale.y};
            }
        }
        void operator()(Text& s) const {
            // Text is anchored at its bottom left corner, so it takes the box's lowest y. Only the
            // height sets the size, within 6 to 240.
            s.at = {lo.x, hi.y};
            s.size = clamp_value(size.y / kTextLineHeight, 6.0f, 240.0f);
        }
        void operator()(Bitmap& s) const {
            // Has to run before `size` is overwritten, as it may need to work out the pixel
            // dimensions from it.
            record_pixel_size(s);
            s.at = lo;
            s.size = size;
        }
        void operator()(SymbolInstance& s) const { s.at = lo; s.scale = size / kSymbolUnit; }
        void operator()(Group& s) const {
            if (!old || s.children.empty()) return;
            for (std::size_t i = 0; i < s.children.size(); ++i) {
                auto child_box = object_bounds(s.children[i]);
                if (!child_box) continue;
                // The child's box as fractions of the group's box. In a group 200 wide, a child
                // from 50 to 100 has 0.25 to 0.5; fitted to a box 400 wide starting at 10, it gets
                // 110 to 210.
                Vec2f rmin{(child_box->min.x - old->min.x) / old_size.x, (child_box->min.y - old->min.y) / old_size.y};
                Vec2f rmax{(child_box->max.x - old->min.x) / old_size.x, (child_box->max.y - old->min.y) / old_size.y};
                // Each child follows its own kind's rule, so a polygon or text inside may not fill
                // its share of the box.
                fit_object_to_rect(s.children.write(i), {lo.x + rmin.x * size.x, lo.y + rmin.y * size.y},
                                   {lo.x + rmax.x * size.x, lo.y + rmax.y * size.y});
            }
        }
    };
    // The size of 1 × 1 only stands in when there are no bounds; the overloads that divide by it
    // return first in that case.
    std::visit(Fit{lo, hi, size, old, old ? old_size() : Vec2f{1, 1}}, object.kind);
}

namespace {

// One axis of the map of a box onto another. A side that keeps its length
// only moves, so that it keeps its length to the last bit.
struct AxisMap {
    float from = 0.0f, to = 0.0f, from_size = 1.0f, to_size = 1.0f;
    float operator()(float v) const {
        // This also covers a side of zero length that stays zero, which would otherwise divide by
        // zero.
        if (from_size == to_size) return v + (to - from);
        // With a start of 10 and length 20 mapped to a start of 0 and length 50, 15 becomes 5 / 20
        // × 50 = 12.5.
        return to + (v - from) / from_size * to_size;
    }
    float factor() const { return to_size / from_size; }
};

// Maps one shape of `object` from the box `from` to the box `to`.
struct ScaleShape {
    // The object that holds the visited shape; `evenly` needs it whole to measure and move it.
    Obj& object;
    const Bounds& from;
    const Bounds& to;
    AxisMap x, y;
    Vec2f map(Vec2f p) const { return {x(p.x), y(p.y)}; }
    // For lengths and offsets, which are scaled but have no position to move.
    Vec2f times(Vec2f v) const { return {v.x * x.factor(), v.y * y.factor()}; }
    // One factor for a shape that keeps its proportions.
    float even() const {
        // When only one side changes, the shape follows that side: 100 × 50 to 200 × 50 gives 2,
        // where the smaller factor would be 1 and nothing would grow. When both change the smaller
        // one wins, so 200 × 75 gives 1.5.
        if (x.from_size == x.to_size) return y.factor();
        if (y.from_size == y.to_size) return x.factor();
        return std::min(x.factor(), y.factor());
    }
    // Scales a proportional shape about the top-left corner of its bounds
    // (`grow`), then moves that corner to its image under the map.
    template <class Shape, class Grow>
    void evenly(Shape& s, Grow grow) const {
        std::optional<Bounds> box = object_bounds(object);
        if (!box) return;
        const Vec2f corner = box->min;
        // `grow` must leave the corner where it is, since the move below is worked out from the
        // corner's old place.
        grow(s, corner);
        const Vec2f image = map(corner);
        translate_object(object, image.x - corner.x, image.y - corner.y);
    }
    void operator()(Rect& s) const { s.min = map(s.min); s.max = map(s.max); }
    void operator()(Gradient& s) const { s.min = map(s.min); s.max = map(s.max); }
    void operator()(Slice& s) const { s.min = map(s.min); s.max = map(s.max); }
    void operator()(Ellipse& s) const { s.center = map(s.center); s.radius = times(s.radius); }
    void operator()(Line& s) const { s.a = map(s.a); s.b = map(s.b); }
    void operator()(Polygon& s) const {
        const float by = even();
        evenly(s, [by](Polygon& p, Vec2f corner) {
            // Scaling both the centre's distance from the corner and the radius keeps the top left
            // of the bounds in place.
            p.center = corner + (p.center - corner) * by;
            p.radius *= by;
        });
    }
    void operator()(Path& s) const {
        for (Vec2f& p : s.points) p = map(p);
        for (PathHandles& h : s.handles) {
            h.incoming = times(h.incoming);
            h.outgoing = times(h.outgoing);
        }
    }
    void operator()(Text& s) const {
        float by = even();
        // The size is divided by below, so it must be above zero.
        if (s.size > 0.0f && by != 1.0f) {
            // The limits of 6 and 240 widen to take in the present size, so text already at 300 is
            // not cut to 240 by a small change. Text of size 100 scaled by 3 stops at 240, and
            // `by` becomes 2.4 so that its position follows the size really reached.
            const float size = clamp_value(s.size * by, std::min(6.0f, s.size), std::max(240.0f, s.size));
            by = size / s.size;
        } else {
            by = 1.0f;
        }
        evenly(s, [by](Text& t, Vec2f corner) {
            // At a factor of 1 the text is only moved, which keeps its size to the last bit.
            if (by == 1.0f) return;
            t.at = corner + (t.at - corner) * by;
            t.size *= by;
        });
    }
    void operator()(Bitmap& s) const {
        record_pixel_size(s);
        // The far corner is mapped before `at` changes, because it is worked out from the old
        // position.
        const Vec2f end = map(s.at + s.size);
        s.at = map(s.at);
        s.size = end - s.at;
    }
    void operator()(SymbolInstance& s) const {
        s.at = map(s.at);
        // The sign of the scale is kept as long as the boxes' sides are positive, so a mirrored
        // symbol stays mirrored.
        s.scale = times(s.scale);
    }
    void operator()(Group& s) const {
        // The children get the same two boxes, not their own bounds, so they keep their
        // arrangement.
        for (std::size_t i = 0; i < s.children.size(); ++i) scale_object(s.children.write(i), from, to);
    }
};

}  // namespace

// Several objects scaled with the same pair of boxes keep their places relative to each other.
void scale_object(Obj& object, const Bounds& from, const Bounds& to) {
    const Vec2f from_size = from.max - from.min, to_size = to.max - to.min;
    const AxisMap x{from.min.x, to.min.x, from_size.x, to_size.x};
    const AxisMap y{from.min.y, to.min.y, from_size.y, to_size.y};
    std::visit(ScaleShape{object, from, to, x, y}, object.kind);
}

bool hit_test(const Obj& object, float x, float y) {
    const Vec2f p{x, y};
    struct Hit {
        const Obj& object;
        Vec2f p;
        bool operator()(const Rect& s) const { return point_in_box(p, s.min, s.max); }
        bool operator()(const Gradient& s) const { return point_in_box(p, s.min, s.max); }
        bool operator()(const Slice& s) const { return point_in_box(p, s.min, s.max); }
        bool operator()(const Ellipse& s) const {
            // The smallest radius of 0.001 avoids dividing by zero on a flat ellipse.
            float rx = std::max(std::fabs(s.radius.x), 0.001f), ry = std::max(std::fabs(s.radius.y), 0.001f);
            float dx = (p.x - s.center.x) / rx, dy = (p.y - s.center.y) / ry;
            // Dividing by the radii turns the ellipse into a circle of radius 1: with radii 10 and
            // 5, an offset of (6, 4) gives 0.36 + 0.64 = 1, just on the edge.
            return dx * dx + dy * dy <= 1.0f;
        }
        bool operator()(const Line& s) const { return distance_to_segment(p, s.a, s.b) < kPickDistance; }
        bool operator()(const Polygon& s) const {
            Vec2f d = p - s.center;
            // Tests the circle around the corners rather than the outline, so the gaps between a
            // star's points can be picked too. A radius below 4 is taken as 4, so small polygons
            // stay easy to pick.
            return std::sqrt(d.x * d.x + d.y * d.y) <= std::max(s.radius, 4.0f);
        }
        bool operator()(const Path& s) const { return path_hit(object, s, p); }
        bool operator()(const Text& s) const {
            return p.x >= s.at.x && p.x <= s.at.x + text_width(s.text, s.size) &&
                   p.y >= s.at.y - kTextLineHeight * s.size && p.y <= s.at.y;
        }
        bool operator()(const Bitmap& s) const {
            return s.at.x <= p.x && p.x <= s.at.x + s.size.x && s.at.y <= p.y && p.y <= s.at.y + s.size.y;
        }
        bool operator()(const SymbolInstance& s) const {
            return s.at.x <= p.x && p.x <= s.at.x + kSymbolUnit * std::fabs(s.scale.x) && s.at.y <= p.y &&
                   p.y <= s.at.y + kSymbolUnit * std::fabs(s.scale.y);
        }
        bool operator()(const Group& s) const {
            // One child hit is enough, and nested groups are searched the same way; an empty group
            // is not hit.
            return std::any_of(s.children.begin(), s.children.end(),
                               [&](const Obj& child) { return hit_test(child, p.x, p.y); });
        }
    };
    return std::visit(Hit{object, p}, object.kind);
}

}  // namespace tavorline
