#include "geometry/triangulate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavorline {

namespace {

float cross(Vec2f a, Vec2f b) { return a.x * b.y - a.y * b.x; }
float dot(Vec2f a, Vec2f b) { return a.x * b.x + a.y * b.y; }
float length_squared(Vec2f a) { return dot(a, a); }

Vec2f midpoint(Vec2f a, Vec2f b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

}  // namespace

void flatten_cubic(Vec2f p0, Vec2f c1, Vec2f c2, Vec2f p3, float tolerance, int depth,
                   std::vector<Vec2f>& out) {
    if (depth >= 12) {
        out.push_back(p3);
        return;
    }
    Vec2f chord = p3 - p0;
    float length = std::sqrt(length_squared(chord));
    float d1 = 0.0f, d2 = 0.0f;
    if (length > kFloatEpsilon) {
        d1 = std::fabs(cross(chord, c1 - p0)) / length;
        d2 = std::fabs(cross(chord, c2 - p0)) / length;
    } else {
        d1 = std::sqrt(length_squared(c1 - p0));
        d2 = std::sqrt(length_squared(c2 - p0));
    }
    if (std::max(d1, d2) <= tolerance) {
        out.push_back(p3);
        return;
    }
    Vec2f a = midpoint(p0, c1), b = midpoint(c1, c2), c = midpoint(c2, p3);
    Vec2f ab = midpoint(a, b), bc = midpoint(b, c);
    Vec2f m = midpoint(ab, bc);
    flatten_cubic(p0, a, ab, m, tolerance, depth + 1, out);
    flatten_cubic(m, bc, c, p3, tolerance, depth + 1, out);
}

std::vector<Vec2f> flatten_path(const std::vector<Vec2f>& points, const std::vector<PathHandles>& handles,
                                bool closed, float tolerance) {
    std::vector<Vec2f> out;
    const std::size_t n = points.size();
    if (n == 0) return out;
    if (n == 1) return {points[0]};
    if (!std::isfinite(tolerance)) tolerance = 0.5f;
    tolerance = std::max(tolerance, 0.01f);
    auto handle = [&](std::size_t i) { return i < handles.size() ? handles[i] : PathHandles{}; };

    out.reserve(n + (closed ? 1 : 0));
    out.push_back(points[0]);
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
    if (closed && out.size() >= 2 && length_squared(out.back() - out.front()) <= 1e-8f) out.pop_back();
    return out;
}

std::optional<TriangleList> triangulate_polygon(const std::vector<Vec2f>& points) {
    const std::size_t n = points.size();
    if (n < 3) return std::nullopt;
    float min_x = points[0].x, max_x = points[0].x, min_y = points[0].y, max_y = points[0].y;
    for (const Vec2f& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
        min_x = std::min(min_x, p.x); max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y); max_y = std::max(max_y, p.y);
    }
    float extent = std::max({max_x - min_x, max_y - min_y, 1.0f});
    const float point_tolerance = (1e-6f * extent) * (1e-6f * extent);
    const float area_tolerance = 1e-7f * extent * extent;

    // Drop repeated points, then a closing point equal to the first.
    std::vector<std::uint32_t> kept;
    kept.reserve(n);
    kept.push_back(0);
    for (std::size_t i = 1; i < n; ++i) {
        if (length_squared(points[i] - points[kept.back()]) > point_tolerance) {
            kept.push_back(static_cast<std::uint32_t>(i));
        }
    }
    if (kept.size() < 2) return std::nullopt;
    while (length_squared(points[kept.front()] - points[kept.back()]) <= point_tolerance) {
        if (kept.size() <= 2) return std::nullopt;
        kept.pop_back();
    }

    auto at = [&](std::size_t position) { return points[kept[position]]; };

    // Remove vertices on a straight run (a reversal stays).
    bool removed = true;
    while (removed && kept.size() >= 4) {
        removed = false;
        const std::size_t m = kept.size();
        for (std::size_t v = 0; v < m; ++v) {
            Vec2f prev = at((v + m - 1) % m), cur = at(v), next = at((v + 1) % m);
            Vec2f d1 = cur - prev, d2 = next - cur;
            if (std::fabs(cross(d1, d2)) <= area_tolerance && dot(d1, d2) >= -point_tolerance) {
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(v));
                removed = true;
                break;
            }
        }
    }
    if (kept.size() < 3) return std::nullopt;

    const std::size_t m = kept.size();
    float twice_area = 0.0f;
    for (std::size_t i = 0; i < m; ++i) {
        Vec2f a = at(i), b = at((i + 1) % m);
        twice_area += a.x * b.y - a.y * b.x;
    }
    if (std::fabs(twice_area) <= area_tolerance) return std::nullopt;
    const float sign = twice_area > 0.0f ? 1.0f : -1.0f;

    // Simplicity: no two non-adjacent edges may cross or touch.
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = i + 1; j < m; ++j) {
            std::size_t i2 = (i + 1) % m, j2 = (j + 1) % m;
            if (j == i2 || j2 == i) continue;  // adjacent, including last with first
            Vec2f A = at(i), B = at(i2), C = at(j), D = at(j2);
            float o1 = cross(B - A, C - A), o2 = cross(B - A, D - A);
            float o3 = cross(D - C, A - C), o4 = cross(D - C, B - C);
            auto opposite = [&](float p, float q) {
                return (p > area_tolerance && q < -area_tolerance) || (p < -area_tolerance && q > area_tolerance);
            };
            if (opposite(o1, o2) && opposite(o3, o4)) return std::nullopt;
            if (std::fabs(o1) <= area_tolerance && dot(C - A, C - B) <= point_tolerance) return std::nullopt;
            if (std::fabs(o2) <= area_tolerance && dot(D - A, D - B) <= point_tolerance) return std::nullopt;
            if (std::fabs(o3) <= area_tolerance && dot(A - C, A - D) <= point_tolerance) return std::nullopt;
            if (std::fabs(o4) <= area_tolerance && dot(B - C, B - D) <= point_tolerance) return std::nullopt;
        }
    }

    // Ear clipping.
    TriangleList triangles;
    triangles.reserve(m - 2);
    std::vector<std::uint32_t> ring = kept;
    while (ring.size() > 3) {
        const std::size_t count = ring.size();
        bool clipped = false;
        for (std::size_t v = 0; v < count; ++v) {
            std::uint32_t ip = ring[(v + count - 1) % count], ic = ring[v], in = ring[(v + 1) % count];
            Vec2f prev = points[ip], cur = points[ic], next = points[in];
            if (sign * cross(cur - prev, next - cur) <= area_tolerance) continue;
            bool contains_other = false;
            for (std::uint32_t q_index : ring) {
                if (q_index == ip || q_index == ic || q_index == in) continue;
                Vec2f q = points[q_index];
                if (sign * cross(cur - prev, q - prev) >= -area_tolerance &&
                    sign * cross(next - cur, q - cur) >= -area_tolerance &&
                    sign * cross(prev - next, q - next) >= -area_tolerance) {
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
        if (!clipped) return std::nullopt;
    }
    triangles.push_back({ring[0], ring[1], ring[2]});
    return triangles;
}

std::shared_ptr<const TriangleList> cached_triangulation(TriangulationCache& cache,
                                                         const std::vector<Vec2f>& points) {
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
