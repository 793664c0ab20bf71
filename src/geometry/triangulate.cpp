/*
 * Turns curved paths into point lists and simple polygons into triangles. flatten_path starts the
 * list and lets flatten_cubic append the rest. The polygon entry point derives tolerances from the
 * extent, drops repeated points and passes a list of indices to a direct route for small rings or
 * a sweep-and-grid route for large ones. Both routes remove straight runs, reject rings without
 * area or with meeting edges, then clip ears, and the triangles hold indices into the caller's
 * points. An empty optional means no usable ring, while an empty list means a simple ring the
 * large clipper gave up on, so callers must tell them apart.
 */
#include "geometry/triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory_resource>
#include <set>

namespace tavorline {

namespace {

// Positive when b turns counter-clockwise from a with y up: (1,0) and (0,1) give 1, swapped they
// give -1. Its size is twice the area of the triangle the two vectors span, hence the area
// tolerances it is compared with.
float cross(Vec2f a, Vec2f b) { return a.x * b.y - a.y * b.x; }
float dot(Vec2f a, Vec2f b) { return a.x * b.x + a.y * b.y; }
float length_squared(Vec2f a) { return dot(a, a); }

Vec2f midpoint(Vec2f a, Vec2f b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

}  // namespace

// Halves the curve until each piece is flat enough, then appends that piece's end point. The start
// p0 is not appended, so the caller must have put it in `out` already.
void flatten_cubic(Vec2f p0, Vec2f c1, Vec2f c2, Vec2f p3, float tolerance, int depth,
                   std::vector<Vec2f>& out) {
    // Bounds the recursion: from depth 0 a segment yields at most 2^12 = 4096 points, however
    // small the tolerance.
    if (depth >= 12) {
        out.push_back(p3);
        return;
    }
    Vec2f chord = p3 - p0;
    float length = std::sqrt(length_squared(chord));
    float d1 = 0.0f, d2 = 0.0f;
    // A chord of almost no length has no usable direction and would be a near-zero divisor, as in
    // a loop that returns to its start. The handles' distances from p0 are measured instead, so
    // such a loop is still split.
    if (length > kFloatEpsilon) {
        d1 = std::fabs(cross(chord, c1 - p0)) / length;
        d2 = std::fabs(cross(chord, c2 - p0)) / length;
    } else {
        d1 = std::sqrt(length_squared(c1 - p0));
        d2 = std::sqrt(length_squared(c2 - p0));
    }
    // A cubic stays within the hull of its four control points, so once both inner ones are this
    // close to the chord's line, the curve is no farther from it.
    if (std::max(d1, d2) <= tolerance) {
        out.push_back(p3);
        return;
    }
    // De Casteljau's halving at t = 1/2. With (0,0), (0,4), (4,4), (4,0): a = (0,2), b = (2,4), c
    // = (4,2), ab = (1,3), bc = (3,3) and m = (2,3), a point on the curve.
    Vec2f a = midpoint(p0, c1), b = midpoint(c1, c2), c = midpoint(c2, p3);
    Vec2f ab = midpoint(a, b), bc = midpoint(b, c);
    Vec2f m = midpoint(ab, bc);
    // The first half goes first to keep the points in path order. It ends by appending m, which
    // the second half takes as its start and does not repeat.
    flatten_cubic(p0, a, ab, m, tolerance, depth + 1, out);
    flatten_cubic(m, bc, c, p3, tolerance, depth + 1, out);
}

// Handles are offsets from their own point, not positions, and a point past the end of `handles`
// gets a default PathHandles. No points give an empty list, one point gives just itself.
std::vector<Vec2f> flatten_path(const std::vector<Vec2f>& points, const std::vector<PathHandles>& handles,
                                bool closed, float tolerance) {
    std::vector<Vec2f> out;
    const std::size_t n = points.size();
    if (n == 0) return out;
    if (n == 1) return {points[0]};
    // Must come before the lower limit: std::max would hand a NaN through, and comparisons with
    // NaN fail, so curves would be split down to the depth limit. The floor of 0.01 does the same
    // service for zero and negative values.
    if (!std::isfinite(tolerance)) tolerance = 0.5f;
    tolerance = std::max(tolerance, 0.01f);
    auto handle = [&](std::size_t i) { return i < handles.size() ? handles[i] : PathHandles{}; };

    out.reserve(n + (closed ? 1 : 0));
    out.push_back(points[0]);
    // A closed path has one segment more, from the last point back to the first: with 4 points, i
    // = 3 gives j = 0.
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        std::size_t j = (i + 1) % n;
        Vec2f p0 = points[i], p3 = points[j];
        PathHandles from = handle(i), to = handle(j);
        if (from.outgoing == Vec2f{} && to.incoming == Vec2f{}) {
            out.push_back(p3);  // a straight segment: exactly its end point
            continue;
        }
        flatten_cubic(p0, p0 + from.outgoing, p3 + to.incoming, p3, tolerance, 0, out);
    }
    // The closing segment ends on the first point again. That copy is dropped, so a closed path is
    // returned without a repeated end; the limit is a squared distance, 1e-4 units in length.
    if (closed && out.size() >= 2 && length_squared(out.back() - out.front()) <= 1e-8f) out.pop_back();
    return out;
}

namespace {

// Both values scale with the square of a length, so they must be compared with squared distances,
// dot products or cross products, not with plain distances.
struct Tolerances {
    float point = 0.0f;  // squared distance
    float area = 0.0f;   // cross product
};

// Two non-adjacent edges AB and CD cross, or an end of one lies on the other.
bool edges_meet(Vec2f A, Vec2f B, Vec2f C, Vec2f D, const Tolerances& tolerance) {
    const float area_tolerance = tolerance.area, point_tolerance = tolerance.point;
    // o1 and o2 tell on which side of line AB the points C and D lie, o3 and o4 on which side of
    // CD the points A and B lie.
    float o1 = cross(B - A, C - A), o2 = cross(B - A, D - A);
    float o3 = cross(D - C, A - C), o4 = cross(D - C, B - C);
    auto opposite = [&](float p, float q) {
        return (p > area_tolerance && q < -area_tolerance) || (p < -area_tolerance && q > area_tolerance);
    };
    // A proper crossing needs both edges to separate the other's ends by more than the tolerance;
    // ends nearer than that are left to the touch tests below.
    if (opposite(o1, o2) && opposite(o3, o4)) return true;
    // A point in line with an edge lies on it when the vectors to it from both ends point opposite
    // ways. For A = (0,0), B = (10,0), C = (4,0) the dot product is 4 * -6 = -24, a touch; for C =
    // (12,0) it is 12 * 2 = 24, no touch.
    if (std::fabs(o1) <= area_tolerance && dot(C - A, C - B) <= point_tolerance) return true;
    if (std::fabs(o2) <= area_tolerance && dot(D - A, D - B) <= point_tolerance) return true;
    if (std::fabs(o3) <= area_tolerance && dot(A - C, A - D) <= point_tolerance) return true;
    if (std::fabs(o4) <= area_tolerance && dot(B - C, B - D) <= point_tolerance) return true;
    return false;
}

// `sign` is the ring's winding, which makes the inner side positive for either direction. Points
// on the border, or outside it by no more than the tolerance, count as inside, so a vertex
// touching an ear blocks it.
bool inside_triangle(float sign, Vec2f prev, Vec2f cur, Vec2f next, Vec2f q, float area_tolerance) {
    return sign * cross(cur - prev, q - prev) >= -area_tolerance && sign * cross(next - cur, q - cur) >= -area_tolerance &&
           sign * cross(prev - next, q - next) >= -area_tolerance;
}

// ---- Small rings: every pair and every ear tested ----

std::optional<TriangleList> triangulate_small(const std::vector<Vec2f>& points, std::vector<std::uint32_t> kept,
                                              const Tolerances& tolerance) {
    // `kept` is this function's own copy and shrinks below; its entries index `points`, so the
    // triangles keep the caller's numbering after vertices are removed.
    auto at = [&](std::size_t position) { return points[kept[position]]; };

    // Remove vertices on a straight run (a reversal stays).
    bool removed = true;
    // Each removal gives two vertices new neighbours, which may now be in line as well, so the
    // scan restarts until a pass removes nothing. Three vertices are left alone.
    while (removed && kept.size() >= 4) {
        removed = false;
        const std::size_t m = kept.size();
        for (std::size_t v = 0; v < m; ++v) {
            Vec2f prev = at((v + m - 1) % m), cur = at(v), next = at((v + 1) % m);
            Vec2f d1 = cur - prev, d2 = next - cur;
            // For (0,0), (5,0), (10,0) the cross product is 0 and the dot product 25, so the
            // middle goes. For (0,0), (10,0), (4,0) the dot product is -60: the spike stays, so
            // that the edge test can find the overlap.
            if (std::fabs(cross(d1, d2)) <= tolerance.area && dot(d1, d2) >= -tolerance.point) {
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(v));
                removed = true;
                break;
            }
        }
    }
    // Two distinct points get past the caller's checks and end here.
    if (kept.size() < 3) return std::nullopt;

    const std::size_t m = kept.size();
    // Shoelace sum: the square (0,0), (2,0), (2,2), (0,2) gives 0 + 4 + 4 + 0 = 8, twice its area.
    // A positive sum means counter-clockwise with y up, and the later ear tests depend on that
    // sign.
    float twice_area = 0.0f;
    for (std::size_t i = 0; i < m; ++i) {
        Vec2f a = at(i), b = at((i + 1) % m);
        twice_area += a.x * b.y - a.y * b.x;
    }
    if (std::fabs(twice_area) <= tolerance.area) return std::nullopt;
    const float sign = twice_area > 0.0f ? 1.0f : -1.0f;

    // Simplicity: no two non-adjacent edges may cross or touch.
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = i + 1; j < m; ++j) {
            std::size_t i2 = (i + 1) % m, j2 = (j + 1) % m;
            if (j == i2 || j2 == i) continue;  // adjacent, including last with first
            if (edges_meet(at(i), at(i2), at(j), at(j2), tolerance)) return std::nullopt;
        }
    }

    // Ear clipping.
    TriangleList triangles;
    // A simple ring of m vertices splits into m - 2 triangles; m is at least 3 here, so the
    // subtraction cannot wrap.
    triangles.reserve(m - 2);
    std::vector<std::uint32_t> ring = kept;
    // Each round cuts one ear and searches again from the start of the shortened ring, because the
    // cut changes the corners on both sides of it.
    while (ring.size() > 3) {
        const std::size_t count = ring.size();
        bool clipped = false;
        for (std::size_t v = 0; v < count; ++v) {
            std::uint32_t ip = ring[(v + count - 1) % count], ic = ring[v], in = ring[(v + 1) % count];
            Vec2f prev = points[ip], cur = points[ic], next = points[in];
            // Multiplied by the winding, the turn is positive at a convex corner. Reflex and
            // nearly flat corners cannot be ears.
            if (sign * cross(cur - prev, next - cur) <= tolerance.area) continue;
            bool contains_other = false;
            for (std::uint32_t q_index : ring) {
                if (q_index == ip || q_index == ic || q_index == in) continue;
                if (inside_triangle(sign, prev, cur, next, points[q_index], tolerance.area)) {
                    contains_other = true;
                    break;
                }
            }
            if (contains_other) continue;
            triangles.push_back({ip, ic, in});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(v));
            clipped = true;
            break;
        }
        // No corner qualified within the tolerances. The ring would stay the same for the next
        // round, so going on would loop forever; the triangles found so far are discarded.
        if (!clipped) return std::nullopt;
    }
    triangles.push_back({ring[0], ring[1], ring[2]});
    return triangles;
}

// ---- Large rings: linked lists, a sweep line and z-order hashing ----

// The same straight-run rule as above, in one pass: a removal puts only its
// two neighbours up for another look.
std::vector<std::uint32_t> drop_straight_runs(const std::vector<Vec2f>& points, const std::vector<std::uint32_t>& kept,
                                               const Tolerances& tolerance) {
    // Here prev, next, alive and the work stack hold positions within `kept`, not indices into
    // `points`; they are translated back when the ring is collected.
    const std::size_t m = kept.size();
    std::vector<std::uint32_t> prev(m), next(m);
    std::vector<char> alive(m, 1);
    for (std::size_t i = 0; i < m; ++i) {
        prev[i] = static_cast<std::uint32_t>((i + m - 1) % m);
        next[i] = static_cast<std::uint32_t>((i + 1) % m);
    }
    std::vector<std::uint32_t> work;
    work.reserve(m);
    // Filled backwards so that popping from the back visits positions 0, 1, 2 and so on.
    for (std::size_t i = m; i-- > 0;) work.push_back(static_cast<std::uint32_t>(i));
    std::size_t count = m;
    while (!work.empty() && count >= 4) {
        std::uint32_t v = work.back();
        work.pop_back();
        // A position can be on the stack more than once, so an entry may name a vertex that is
        // already gone.
        if (!alive[v]) continue;
        std::uint32_t p = prev[v], q = next[v];
        Vec2f d1 = points[kept[v]] - points[kept[p]], d2 = points[kept[q]] - points[kept[v]];
        if (std::fabs(cross(d1, d2)) <= tolerance.area && dot(d1, d2) >= -tolerance.point) {
            alive[v] = 0;
            next[p] = q;
            prev[q] = p;
            --count;
            // At most m removals push two entries each, which keeps the total work linear in the
            // ring's size.
            work.push_back(q);
            work.push_back(p);
        }
    }
    std::vector<std::uint32_t> ring;
    ring.reserve(count);
    // Starts at the lowest surviving position and follows the links, so the ring keeps its
    // direction and order.
    std::uint32_t first = 0;
    while (!alive[first]) ++first;
    std::uint32_t v = first;
    do {
        ring.push_back(kept[v]);
        v = next[v];
    } while (v != first);
    return ring;
}

// Positive when p is to the left of a→b, which for an edge running left to right means above it: a
// = (0,0), b = (4,0), p = (1,2) give 8. Widening to double before subtracting keeps rounding out
// of the sweep's order.
double orientation(Vec2f a, Vec2f b, Vec2f p) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(p.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(p.x) - a.x);
}

// Equal x falls back to y, so a vertical edge has its lower end as `left` and still has a distinct
// start and end in the sweep.
bool before_in_sweep(Vec2f a, Vec2f b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

struct SweepEdge {
    Vec2f left, right;
};

// Orders the edges crossing the sweep line from bottom to top. Each
// comparison measures the edge that started later against the other's line,
// which holds while no two edges have crossed (the sweep stops at the first).
struct SweepOrder {
    // A pointer, because the set stores its own copy of the comparator. The edge vector must
    // outlive the set and stay unchanged while edges are on the line.
    const std::vector<SweepEdge>* edges;
    // Expects e to start no earlier than f. When e starts exactly on f's line its far end decides,
    // and edges still level are ordered by index, so two different edges do not compare as equal.
    bool probe_below(std::uint32_t e, std::uint32_t f) const {
        const SweepEdge& probe = (*edges)[e];
        const SweepEdge& line = (*edges)[f];
        double o = orientation(line.left, line.right, probe.left);
        if (o != 0.0) return o < 0.0;
        o = orientation(line.left, line.right, probe.right);
        if (o != 0.0) return o < 0.0;
        return e < f;
    }
    // When a starts first, the question is put the other way round and negated, so both argument
    // orders lead to the same measurement. For edges with one common start, the far ends decide.
    bool operator()(std::uint32_t a, std::uint32_t b) const {
        if (a == b) return false;
        if (!before_in_sweep((*edges)[a].left, (*edges)[b].left)) return probe_below(a, b);
        return !probe_below(b, a);
    }
};

// Shamos and Hoey's sweep: only edges that are neighbours on the sweep line
// at some moment can be the first to meet, so only those pairs are tested.
bool ring_is_simple(const std::vector<Vec2f>& points, const std::vector<std::uint32_t>& ring,
                    const Tolerances& tolerance) {
    const std::size_t m = ring.size();
    // Everything an event reads sits in arrays in ring order, so that the
    // events, which visit the ring in sweep order, stay close in memory.
    std::vector<Vec2f> position(m);
    for (std::size_t i = 0; i < m; ++i) position[i] = points[ring[i]];
    auto following = [m](std::size_t i) { return i + 1 == m ? 0 : i + 1; };
    // With straight runs gone, a vertex whose edges are still in line turns
    // back on itself: the two edges overlap. (An overlapping neighbour could
    // also hide a third edge from the sweep.)
    for (std::size_t i = 0; i < m; ++i) {
        Vec2f before = position[i == 0 ? m - 1 : i - 1], at = position[i], after = position[following(i)];
        if (std::fabs(cross(at - before, after - at)) <= tolerance.area) return false;
    }
    std::vector<SweepEdge> edges(m);
    // Edge i joins vertex i to the one after it, so vertex k touches edges k - 1 and k; the event
    // loop relies on this numbering. Swapping the ends loses the ring's direction, which the sweep
    // does not need.
    for (std::size_t i = 0; i < m; ++i) {
        Vec2f a = position[i], b = position[following(i)];
        edges[i] = before_in_sweep(a, b) ? SweepEdge{a, b} : SweepEdge{b, a};
    }
    struct Event {
        Vec2f p;
        std::uint32_t vertex;
    };
    std::vector<Event> events(m);
    for (std::size_t i = 0; i < m; ++i) events[i] = {position[i], static_cast<std::uint32_t>(i)};
    // Events must follow the same x-then-y order as before_in_sweep, or an edge's right end could
    // come up before its left. The sort also brings vertices on one spot next to each other for
    // the check below.
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if (a.p.x != b.p.x) return a.p.x < b.p.x;
        if (a.p.y != b.p.y) return a.p.y < b.p.y;
        return a.vertex < b.vertex;
    });
    // Two vertices on one spot pinch the ring; the sweep would let the edges
    // that end there leave before those that start there arrive.
    for (std::size_t i = 1; i < m; ++i) {
        if (length_squared(events[i].p - events[i - 1].p) <= tolerance.point) return false;
    }

    // Every edge enters the line once: its nodes come from one arena.
    std::pmr::monotonic_buffer_resource arena;
    using Line = std::pmr::set<std::uint32_t, SweepOrder>;
    // The arena is declared before the set so that it is destroyed after it. Erased nodes return
    // no memory until then, which stays bounded because an edge is inserted once.
    Line line(SweepOrder{&edges}, &arena);
    // end() marks an edge that is not on the line. Stored iterators stay valid because inserting
    // into or erasing from a std::set leaves those of other elements intact.
    std::vector<Line::iterator> where(m, line.end());
    // Consecutive edges share a vertex and would be reported as touching, so they are exempt.
    auto adjacent = [&](std::uint32_t a, std::uint32_t b) { return following(a) == b || following(b) == a; };
    auto meet = [&](std::uint32_t a, std::uint32_t b) {
        if (adjacent(a, b)) return false;
        return edges_meet(edges[a].left, edges[a].right, edges[b].left, edges[b].right, tolerance);
    };
    for (const Event& event : events) {
        const std::uint32_t k = event.vertex;
        const std::uint32_t around[2] = {static_cast<std::uint32_t>(k == 0 ? m - 1 : k - 1), k};
        const Vec2f p = event.p;
        // Edges that end here leave first; their neighbours meet.
        for (std::uint32_t e : around) {
            // Passes over edges that start at this vertex and are not on the line yet; the second
            // loop takes those.
            if (where[e] == line.end() || !(edges[e].right == p)) continue;
            auto it = where[e];
            // Both neighbours must be looked up before the erase, which invalidates `it`.
            auto above = std::next(it);
            bool has_below = it != line.begin();
            auto below = has_below ? std::prev(it) : line.end();
            line.erase(it);
            where[e] = line.end();
            // With the edge between them gone, these two are neighbours for the first time.
            if (has_below && above != line.end() && meet(*below, *above)) return false;
        }
        for (std::uint32_t e : around) {
            if (!(edges[e].left == p) || where[e] != line.end()) continue;
            auto [it, inserted] = line.insert(e);
            if (!inserted) return false;
            where[e] = it;
            // An insertion creates two new neighbour pairs, above and below. Returning at the
            // first meeting matters beyond speed: past a crossing the comparator's order would no
            // longer hold.
            if (auto above = std::next(it); above != line.end() && meet(e, *above)) return false;
            if (it != line.begin() && meet(e, *std::prev(it))) return false;
        }
    }
    return true;
}

// The ring's points bucketed by a uniform grid of about one cell a point, so
// that an ear looks only at the points in the cells its box covers.
struct PointGrid {
    float min_x = 0.0f, min_y = 0.0f, inverse_cell = 0.0f;
    std::uint32_t columns = 1, rows = 1;
    std::vector<std::uint32_t> first;  // per cell, into `nodes`; one more entry at the end
    // Ring positions grouped by cell: cell c owns the entries from first[c] up to, but not
    // including, first[c + 1].
    std::vector<std::uint32_t> nodes;

    std::uint32_t column(float x) const { return clamp_cell((x - min_x) * inverse_cell, columns); }
    std::uint32_t row(float y) const { return clamp_cell((y - min_y) * inverse_cell, rows); }
    // The negated test sends NaN as well as negative values to cell 0, and the upper test comes
    // before the cast, which is undefined for values out of range. A larger input never gives a
    // smaller cell, so the cells from a box's low corner to its high corner hold the points within
    // it.
    static std::uint32_t clamp_cell(float scaled, std::uint32_t count) {
        if (!(scaled > 0.0f)) return 0;
        if (scaled >= static_cast<float>(count - 1)) return count - 1;
        return static_cast<std::uint32_t>(scaled);
    }
};

// Needs at least one position, since the box starts from the first.
PointGrid make_point_grid(const std::vector<Vec2f>& positions) {
    PointGrid grid;
    const std::size_t m = positions.size();
    float max_x = positions[0].x, max_y = positions[0].y;
    grid.min_x = max_x;
    grid.min_y = max_y;
    for (const Vec2f& p : positions) {
        grid.min_x = std::min(grid.min_x, p.x);
        grid.min_y = std::min(grid.min_y, p.y);
        max_x = std::max(max_x, p.x);
        max_y = std::max(max_y, p.y);
    }
    // The small floor keeps a box without width or height from giving a cell size of 0, which is
    // divided by below.
    double width = std::max(1e-30, static_cast<double>(max_x) - grid.min_x);
    double height = std::max(1e-30, static_cast<double>(max_y) - grid.min_y);
    // Gives a cell the box's area divided by the point count: 200 by 50 with 100 points makes
    // cells of side 10, so 20 columns and 5 rows.
    double cell = std::sqrt(width * height / static_cast<double>(m));
    cell = std::max({cell, width / 65536.0, height / 65536.0});
    grid.columns = static_cast<std::uint32_t>(std::clamp(std::ceil(width / cell), 1.0, 65536.0));
    grid.rows = static_cast<std::uint32_t>(std::clamp(std::ceil(height / cell), 1.0, 65536.0));
    // Thin boxes can ask for far more cells than points. With 1000 by 0.001 and 100 points the
    // side is 0.1, giving 10000 columns in one row against a limit of 416; eight enlargements
    // bring it to 391. The product is taken in 64 bits to avoid overflow.
    while (static_cast<std::uint64_t>(grid.columns) * grid.rows > 4ull * m + 16) {
        cell *= 1.5;
        grid.columns = static_cast<std::uint32_t>(std::clamp(std::ceil(width / cell), 1.0, 65536.0));
        grid.rows = static_cast<std::uint32_t>(std::clamp(std::ceil(height / cell), 1.0, 65536.0));
    }
    grid.inverse_cell = static_cast<float>(1.0 / cell);
    const std::size_t cells = static_cast<std::size_t>(grid.columns) * grid.rows;
    std::vector<std::uint32_t> cell_of(m);
    // Counts are stored one entry late so that the running sum turns them into start offsets:
    // cells holding 2, 0 and 1 points give 0, 2, 2, 3.
    grid.first.assign(cells + 1, 0);
    for (std::size_t i = 0; i < m; ++i) {
        cell_of[i] = grid.row(positions[i].y) * grid.columns + grid.column(positions[i].x);
        ++grid.first[cell_of[i] + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) grid.first[c + 1] += grid.first[c];
    grid.nodes.resize(m);
    // A copy that advances as points are placed, leaving the offsets in `first` untouched.
    std::vector<std::uint32_t> fill(grid.first.begin(), grid.first.end() - 1);
    for (std::size_t i = 0; i < m; ++i) grid.nodes[fill[cell_of[i]]++] = static_cast<std::uint32_t>(i);
    return grid;
}

// Ear clipping that looks for points inside a candidate ear only in the grid
// cells under the ear's box. Nothing when it stalls or runs past its work
// bound.
std::optional<TriangleList> clip_ears_hashed(const std::vector<Vec2f>& points, const std::vector<std::uint32_t>& ring,
                                             float sign, const Tolerances& tolerance) {
    const std::size_t m = ring.size();
    std::vector<Vec2f> position(m);
    std::vector<std::uint32_t> prev(m), next(m);
    std::vector<char> alive(m, 1);
    for (std::size_t i = 0; i < m; ++i) {
        position[i] = points[ring[i]];
        prev[i] = static_cast<std::uint32_t>((i + m - 1) % m);
        next[i] = static_cast<std::uint32_t>((i + 1) % m);
    }
    const PointGrid grid = make_point_grid(position);
    // The grid is not updated, so lookups must check `alive`. The removed node's own links are
    // left as they were.
    auto unlink = [&](std::uint32_t n) {
        next[prev[n]] = next[n];
        prev[next[n]] = prev[n];
        alive[n] = 0;
    };

    // Typical rings look at a few points per ear; a ring that needs far more
    // is left to the caller's fallback fill.
    const std::uint64_t budget = std::min<std::uint64_t>(96ull * m + (1ull << 20), 40'000'000ull);
    std::uint64_t work = 0;
    // The same test as in the small route, with candidates taken from the cells under the
    // triangle's box. Visited cells and live points add to `work`, so large sparse ears use up the
    // budget too.
    auto is_ear = [&](std::uint32_t n) {
        const std::uint32_t ia = prev[n], ic = next[n];
        const Vec2f a = position[ia], b = position[n], c = position[ic];
        if (sign * cross(b - a, c - b) <= tolerance.area) return false;
        Vec2f low{std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y})};
        Vec2f high{std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})};
        const std::uint32_t column_end = grid.column(high.x), row_end = grid.row(high.y);
        for (std::uint32_t row = grid.row(low.y); row <= row_end; ++row) {
            for (std::uint32_t column = grid.column(low.x); column <= column_end; ++column) {
                const std::uint32_t cell = row * grid.columns + column;
                ++work;
                for (std::uint32_t k = grid.first[cell]; k < grid.first[cell + 1]; ++k) {
                    const std::uint32_t q = grid.nodes[k];
                    if (!alive[q] || q == ia || q == n || q == ic) continue;
                    ++work;
                    const Vec2f point = position[q];
                    if (point.x < low.x || point.x > high.x || point.y < low.y || point.y > high.y) continue;
                    if (inside_triangle(sign, a, b, c, point, tolerance.area)) return false;
                }
            }
        }
        return true;
    };

    TriangleList triangles;
    triangles.reserve(m - 2);
    std::size_t remaining = m;
    // `stop` is where the current round began. Returning to it without a cut means that every
    // remaining corner was refused.
    std::uint32_t ear = 0, stop = 0;
    bool straightened = false;
    while (remaining > 3) {
        if (++work > budget) return std::nullopt;
        std::uint32_t a = prev[ear], c = next[ear];
        if (is_ear(ear)) {
            triangles.push_back({ring[a], ring[ear], ring[c]});
            unlink(ear);
            --remaining;
            // Moves on past c, so successive cuts spread around the ring instead of gathering at
            // one corner. The shape has changed, so a new round begins here.
            ear = next[c];
            stop = ear;
            continue;
        }
        ear = c;
        if (ear != stop) continue;
        // A whole round without an ear: drop the straight runs clipping made
        // and try once more.
        if (straightened) return std::nullopt;
        // Not reset after later cuts: this cleanup happens once per call, and the next fruitless
        // round ends the clipping.
        straightened = true;
        // One walk around the ring, stopping at three vertices. Vertices dropped here yield no
        // triangle, so the result may hold fewer than m - 2.
        for (std::size_t round = remaining; round > 0 && remaining > 3; --round) {
            std::uint32_t following = next[ear];
            Vec2f d1 = position[ear] - position[prev[ear]], d2 = position[following] - position[ear];
            if (std::fabs(cross(d1, d2)) <= tolerance.area && dot(d1, d2) >= -tolerance.point) {
                unlink(ear);
                --remaining;
            }
            ear = following;
        }
        stop = ear;
    }
    triangles.push_back({ring[prev[ear]], ring[ear], ring[next[ear]]});
    return triangles;
}

std::optional<TriangleList> triangulate_large(const std::vector<Vec2f>& points, const std::vector<std::uint32_t>& kept,
                                              const Tolerances& tolerance, std::size_t exact_limit) {
    std::vector<std::uint32_t> ring = drop_straight_runs(points, kept, tolerance);
    // Removing straight runs may bring a long ring under the limit. The floor of 3 leaves at least
    // 4 vertices for the code below, whatever limit was passed.
    if (ring.size() <= std::max<std::size_t>(exact_limit, 3)) return triangulate_small(points, std::move(ring), tolerance);
    const std::size_t m = ring.size();
    // Summed in double because rounding would build up over many terms in float.
    double twice_area = 0.0;
    for (std::size_t i = 0; i < m; ++i) {
        Vec2f a = points[ring[i]], b = points[ring[(i + 1) % m]];
        twice_area += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    }
    if (std::fabs(twice_area) <= tolerance.area) return std::nullopt;
    // Must precede the clipping: the clipper does not look for crossings itself, and its giving up
    // is reported as a simple ring.
    if (!ring_is_simple(points, ring, tolerance)) return std::nullopt;
    std::optional<TriangleList> triangles = clip_ears_hashed(points, ring, twice_area > 0.0 ? 1.0f : -1.0f, tolerance);
    // A simple ring the clipper gave up on is still filled, by the even-odd
    // rule of whoever draws it.
    return triangles ? std::move(triangles) : TriangleList{};
}

}  // namespace

std::optional<TriangleList> triangulate_polygon(const std::vector<Vec2f>& points) {
    return triangulate_polygon_with_exact_limit(points, kExactRingLimit);
}

// `exact_limit` is the largest vertex count handled by the small route. Fewer than 3 points or a
// coordinate that is not finite gives nothing, before any tolerance is computed from them.
std::optional<TriangleList> triangulate_polygon_with_exact_limit(const std::vector<Vec2f>& points,
                                                                 std::size_t exact_limit) {
    const std::size_t n = points.size();
    if (n < 3) return std::nullopt;
    float min_x = points[0].x, max_x = points[0].x, min_y = points[0].y, max_y = points[0].y;
    for (const Vec2f& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
        min_x = std::min(min_x, p.x); max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y); max_y = std::max(max_y, p.y);
    }
    // Tolerances grow with the shape but not below those of a unit-sized one. An extent of 100
    // gives a squared distance of 1e-8, that is 1e-4 in length, and an area tolerance of 1e-3.
    float extent = std::max({max_x - min_x, max_y - min_y, 1.0f});
    Tolerances tolerance;
    tolerance.point = (1e-6f * extent) * (1e-6f * extent);
    tolerance.area = 1e-7f * extent * extent;

    // Drop repeated points, then a closing point equal to the first.
    std::vector<std::uint32_t> kept;
    kept.reserve(n);
    kept.push_back(0);
    // Compares with the last point kept, not the previous input point, so a run of tiny steps
    // still leaves a point once it has moved far enough.
    for (std::size_t i = 1; i < n; ++i) {
        if (length_squared(points[i] - points[kept.back()]) > tolerance.point) {
            kept.push_back(static_cast<std::uint32_t>(i));
        }
    }
    if (kept.size() < 2) return std::nullopt;
    // A loop, because several trailing points may lie on the first one. The back is removed, so
    // index 0 stays in the list.
    while (length_squared(points[kept.front()] - points[kept.back()]) <= tolerance.point) {
        if (kept.size() <= 2) return std::nullopt;
        kept.pop_back();
    }
    if (kept.size() <= exact_limit) return triangulate_small(points, std::move(kept), tolerance);
    return triangulate_large(points, kept, tolerance, exact_limit);
}

// Holds one entry, replaced on a miss; callers still holding the former result keep it alive
// through their shared pointer. The cache is changed without a lock, so calls sharing it must not
// overlap.
std::shared_ptr<const TriangleList> cached_triangulation(TriangulationCache& cache,
                                                         const std::vector<Vec2f>& points) {
    // A null value is a valid cached answer for points that give no triangulation, so has_entry
    // marks a filled cache. Sizes are compared first to keep memcmp within both buffers. The match
    // is bytewise: 0.0 against -0.0 merely causes a new computation.
    if (cache.has_entry && cache.key.size() == points.size() &&
        (points.empty() || std::memcmp(cache.key.data(), points.data(), points.size() * sizeof(Vec2f)) == 0)) {
        return cache.value;
    }
    auto result = triangulate_polygon(points);
    cache.has_entry = true;
    cache.key = points;
    cache.value = result ? std::make_shared<const TriangleList>(std::move(*result)) : nullptr;
    return cache.value;
}

}  // namespace tavorline
