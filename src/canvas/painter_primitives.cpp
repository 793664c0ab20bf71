#include "canvas/painter_primitives.h"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "app/canvas/paint_rules.h"
#include "base/utf8.h"
#include "ui/painter_colors.h"

namespace tavorline {

namespace {

// Vertices per reservation, well under the 65,536 a 16-bit index can name.
constexpr std::size_t kMeshVertexLimit = 60000;
constexpr std::size_t kPolylinePiece = 4000;  // points: the toolkit's thick lines take up to 4 vertices each
constexpr std::size_t kTextPieceBytes = 2048;

ImVec2 white_uv(ImDrawList* painter) { return painter->_Data->TexUvWhitePixel; }

// Paints a mesh with one colour per point.
template <class ColorOf>
void paint_mesh(ImDrawList* painter, std::span<const ImVec2> points, std::span<const Triangle> triangles,
                ColorOf color_of) {
    if (points.empty() || triangles.empty()) return;
    const ImVec2 uv = white_uv(painter);
    if (points.size() <= kMeshVertexLimit) {
        // Triangles that name a point that is not there are left out.
        std::size_t valid = 0;
        for (const Triangle& t : triangles) valid += t.a < points.size() && t.b < points.size() && t.c < points.size();
        if (valid == 0) return;
        painter->PrimReserve(static_cast<int>(valid * 3), static_cast<int>(points.size()));
        ImDrawIdx base = static_cast<ImDrawIdx>(painter->_VtxCurrentIdx);
        for (std::size_t i = 0; i < points.size(); ++i) painter->PrimWriteVtx(points[i], uv, color_of(i));
        for (const Triangle& t : triangles) {
            if (t.a >= points.size() || t.b >= points.size() || t.c >= points.size()) continue;
            painter->PrimWriteIdx(static_cast<ImDrawIdx>(base + t.a));
            painter->PrimWriteIdx(static_cast<ImDrawIdx>(base + t.b));
            painter->PrimWriteIdx(static_cast<ImDrawIdx>(base + t.c));
        }
        return;
    }
    // A mesh too large for one reservation: its triangles each get their own
    // three vertices, in batches.
    constexpr std::size_t kBatch = kMeshVertexLimit / 3;
    for (std::size_t start = 0; start < triangles.size(); start += kBatch) {
        std::size_t end = std::min(triangles.size(), start + kBatch);
        std::size_t count = 0;
        for (std::size_t k = start; k < end; ++k) {
            const Triangle& t = triangles[k];
            count += t.a < points.size() && t.b < points.size() && t.c < points.size();
        }
        if (count == 0) continue;
        painter->PrimReserve(static_cast<int>(count * 3), static_cast<int>(count * 3));
        for (std::size_t k = start; k < end; ++k) {
            const Triangle& t = triangles[k];
            if (t.a >= points.size() || t.b >= points.size() || t.c >= points.size()) continue;
            ImDrawIdx base = static_cast<ImDrawIdx>(painter->_VtxCurrentIdx);
            for (std::uint32_t index : {t.a, t.b, t.c}) painter->PrimWriteVtx(points[index], uv, color_of(index));
            for (int j = 0; j < 3; ++j) painter->PrimWriteIdx(static_cast<ImDrawIdx>(base + j));
        }
    }
}

bool finite_point(ImVec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A corner of a shaded polygon with its straight-alpha colour, channels
// 0..255.
struct ShadedPoint {
    ImVec2 pos;
    ImVec4 color;
};

ImVec4 unpacked(ImU32 c) {
    auto channel = [c](int shift) { return static_cast<float>((c >> shift) & 0xFFu); };
    return ImVec4(channel(IM_COL32_R_SHIFT), channel(IM_COL32_G_SHIFT), channel(IM_COL32_B_SHIFT), channel(IM_COL32_A_SHIFT));
}

ImU32 packed(const ImVec4& c) {
    auto channel = [](float v) { return static_cast<ImU32>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    return IM_COL32(channel(c.x), channel(c.y), channel(c.z), channel(c.w));
}

ImVec2 position_of(ImVec2 p) { return p; }
ImVec2 position_of(const ShadedPoint& p) { return p.pos; }
// The point at `at`, a share s of the way from p to q.
ImVec2 between(ImVec2, ImVec2, ImVec2 at, float) { return at; }
ShadedPoint between(const ShadedPoint& p, const ShadedPoint& q, ImVec2 at, float s) {
    auto lerp = [s](float a, float b) { return a + (b - a) * s; };
    return ShadedPoint{at, ImVec4(lerp(p.color.x, q.color.x), lerp(p.color.y, q.color.y), lerp(p.color.z, q.color.z),
                                  lerp(p.color.w, q.color.w))};
}

// The convex polygon cut to the rectangle lo..hi (one side at a time),
// colours carried along the edges. A cut point is worked out from the
// edge's ends in one order (the lesser first), so two polygons that share
// an edge share its cut points to the bit and neither gap nor overlap there.
template <class Point>
void clip_convex(std::vector<Point>& points, std::vector<Point>& scratch, ImVec2 lo, ImVec2 hi) {
    auto cut = [&](auto inside, auto cross) {
        scratch.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            const ImVec2 pa = position_of(a), pb = position_of(b);
            const bool in_a = inside(pa), in_b = inside(pb);
            if (in_a) scratch.push_back(a);
            if (in_a == in_b) continue;
            const bool lesser = pa.x < pb.x || (pa.x == pb.x && pa.y < pb.y);
            const Point& p = lesser ? a : b;
            const Point& q = lesser ? b : a;
            const auto [at, share] = cross(position_of(p), position_of(q));
            scratch.push_back(between(p, q, at, share));
        }
        points.swap(scratch);
    };
    auto at_x = [](ImVec2 p, ImVec2 q, float x) {
        const float s = (x - p.x) / (q.x - p.x);
        return std::pair{ImVec2(x, p.y + (q.y - p.y) * s), s};
    };
    auto at_y = [](ImVec2 p, ImVec2 q, float y) {
        const float s = (y - p.y) / (q.y - p.y);
        return std::pair{ImVec2(p.x + (q.x - p.x) * s, y), s};
    };
    cut([&](ImVec2 p) { return p.x >= lo.x; }, [&](ImVec2 p, ImVec2 q) { return at_x(p, q, lo.x); });
    cut([&](ImVec2 p) { return p.x <= hi.x; }, [&](ImVec2 p, ImVec2 q) { return at_x(p, q, hi.x); });
    cut([&](ImVec2 p) { return p.y >= lo.y; }, [&](ImVec2 p, ImVec2 q) { return at_y(p, q, lo.y); });
    cut([&](ImVec2 p) { return p.y <= hi.y; }, [&](ImVec2 p, ImVec2 q) { return at_y(p, q, hi.y); });
}

// A convex polygon with a colour per corner, as a fan.
void paint_shaded(ImDrawList* painter, std::span<const ShadedPoint> points) {
    if (points.size() < 3) return;
    const int n = static_cast<int>(points.size());
    const ImVec2 uv = white_uv(painter);
    painter->PrimReserve((n - 2) * 3, n);
    const auto base = static_cast<ImDrawIdx>(painter->_VtxCurrentIdx);
    for (const ShadedPoint& p : points) painter->PrimWriteVtx(p.pos, uv, packed(p.color));
    for (int i = 1; i + 1 < n; ++i) {
        painter->PrimWriteIdx(base);
        painter->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        painter->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
}

// One ring of a radial gradient between two circles of the same angles,
// coloured from its inner circle to its outer one: a flat ring where both
// are the same, else the blend across a ring boundary.
struct RadialBand {
    float inner, outer;
    ImU32 inner_color, outer_color;
};

// The points of a circle at the unit directions. Every circle goes through
// this one function, so a circle two bands share has the same points in
// both, to the bit, and the bands abut exactly.
void circle_points(std::vector<ImVec2>& out, ImVec2 center, float radius, const std::vector<ImVec2>& unit) {
    out.resize(unit.size());
    for (std::size_t i = 0; i < unit.size(); ++i) out[i] = ImVec2(center.x + radius * unit[i].x, center.y + radius * unit[i].y);
}

// The sectors of a band (between the circles `inner` and `outer`, one point
// more than sectors, the last the first again) that reach into `area`:
// runs of those wholly inside as strips of quads sharing their corners, the
// others cut to it. The band at the centre is a fan.
void paint_band(ImDrawList* painter, const RadialBand& band, std::span<const ImVec2> inner, std::span<const ImVec2> outer,
                const ImVec4& area) {
    const bool fan = band.inner == 0.0f;
    const std::size_t sectors = outer.size() - 1;
    const ImVec2 uv = white_uv(painter);
    auto paint_run = [&](std::size_t first, std::size_t end) {
        const int count = static_cast<int>(end - first);
        if (fan) {
            painter->PrimReserve(count * 3, count + 2);
            const auto base = static_cast<ImDrawIdx>(painter->_VtxCurrentIdx);
            painter->PrimWriteVtx(inner[0], uv, band.inner_color);
            for (std::size_t j = first; j <= end; ++j) painter->PrimWriteVtx(outer[j], uv, band.outer_color);
            for (int k = 0; k < count; ++k) {
                painter->PrimWriteIdx(base);
                painter->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + k));
                painter->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + k));
            }
            return;
        }
        painter->PrimReserve(count * 6, (count + 1) * 2);
        const auto base = static_cast<ImDrawIdx>(painter->_VtxCurrentIdx);
        for (std::size_t j = first; j <= end; ++j) {
            painter->PrimWriteVtx(inner[j], uv, band.inner_color);
            painter->PrimWriteVtx(outer[j], uv, band.outer_color);
        }
        for (int k = 0; k < count; ++k) {
            const auto at = static_cast<ImDrawIdx>(base + 2 * k);
            for (int corner : {0, 1, 3, 0, 3, 2}) painter->PrimWriteIdx(static_cast<ImDrawIdx>(at + corner));
        }
    };
    thread_local std::vector<ShadedPoint> polygon, scratch;
    const ImVec4 inner_color = unpacked(band.inner_color), outer_color = unpacked(band.outer_color);
    constexpr std::size_t kNoRun = static_cast<std::size_t>(-1);
    std::size_t run = kNoRun;
    for (std::size_t i = 0; i < sectors; ++i) {
        const ImVec2 a = inner[i], b = inner[i + 1], c = outer[i], d = outer[i + 1];
        const ImVec2 lo(std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}));
        const ImVec2 hi(std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y}));
        const bool misses = hi.x <= area.x || lo.x >= area.z || hi.y <= area.y || lo.y >= area.w;
        const bool within = lo.x >= area.x && hi.x <= area.z && lo.y >= area.y && hi.y <= area.w;
        if (within && !misses) {
            if (run == kNoRun) run = i;
            continue;
        }
        if (run != kNoRun) paint_run(run, i);
        run = kNoRun;
        if (misses) continue;
        polygon.clear();
        polygon.push_back(ShadedPoint{a, inner_color});
        polygon.push_back(ShadedPoint{c, outer_color});
        polygon.push_back(ShadedPoint{d, outer_color});
        if (!fan) polygon.push_back(ShadedPoint{b, inner_color});
        clip_convex(polygon, scratch, ImVec2(area.x, area.y), ImVec2(area.z, area.w));
        paint_shaded(painter, polygon);
    }
    if (run != kNoRun) paint_run(run, sectors);
}

int channel_step(Rgba a, Rgba b) {
    auto step = [](std::uint8_t x, std::uint8_t y) { return std::abs(static_cast<int>(x) - static_cast<int>(y)); };
    return std::max({step(a.r, b.r), step(a.g, b.g), step(a.b, b.b), step(a.a, b.a)});
}

}  // namespace

void fill_polygon(ImDrawList* painter, std::span<const ImVec2> points, std::span<const Triangle> triangles, Rgba color) {
    ImU32 packed = to_im_color(color);
    if ((packed & IM_COL32_A_MASK) == 0) return;
    paint_mesh(painter, points, triangles, [packed](std::size_t) { return packed; });
}

void fill_polygon_gradient(ImDrawList* painter, ImVec2 frame_min, ImVec2 frame_max, std::span<const ImVec2> points,
                           std::span<const Triangle> triangles, const GradientFill& gradient, float opacity) {
    Vec2f lo{frame_min.x, frame_min.y}, hi{frame_max.x, frame_max.y};
    paint_mesh(painter, points, triangles, [&](std::size_t i) {
        return to_im_color(gradient_fill_color(gradient, lo, hi, Vec2f{points[i].x, points[i].y}, opacity));
    });
}

std::vector<Triangle> fan_triangles(std::size_t outline_points) {
    std::vector<Triangle> triangles;
    if (outline_points < 2) return triangles;
    auto n = static_cast<std::uint32_t>(outline_points);
    triangles.reserve(outline_points);
    for (std::uint32_t i = 1; i < n; ++i) triangles.push_back(Triangle{0, i, i + 1});
    triangles.push_back(Triangle{0, n, 1});
    return triangles;
}

void fill_star_polygon(ImDrawList* painter, std::span<const ImVec2> points, float star_inner, ImVec2 center, Rgba color) {
    ImU32 packed = to_im_color(color);
    if ((packed & IM_COL32_A_MASK) == 0 || points.empty()) return;
    if (std::fabs(star_inner - 1.0f) <= 0.02f && points.size() <= kPolylinePiece) {
        painter->AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), packed);
        return;
    }
    std::vector<ImVec2> fan;
    fan.reserve(points.size() + 1);
    fan.push_back(center);
    fan.insert(fan.end(), points.begin(), points.end());
    std::vector<Triangle> triangles = fan_triangles(points.size());
    paint_mesh(painter, fan, triangles, [packed](std::size_t) { return packed; });
}

void stroke_polyline(ImDrawList* painter, std::span<const ImVec2> points, bool closed, ImU32 color, float thickness) {
    if (points.size() < 2 || (color & IM_COL32_A_MASK) == 0 || !(thickness > 0.0f)) return;
    if (points.size() <= kPolylinePiece) {
        painter->AddPolyline(points.data(), static_cast<int>(points.size()), color,
                             closed ? ImDrawFlags_Closed : ImDrawFlags_None, thickness);
        return;
    }
    // Pieces share their end points so the line stays unbroken.
    for (std::size_t start = 0; start + 1 < points.size(); start += kPolylinePiece - 1) {
        std::size_t count = std::min(kPolylinePiece, points.size() - start);
        painter->AddPolyline(points.data() + start, static_cast<int>(count), color, ImDrawFlags_None, thickness);
    }
    if (closed) painter->AddLine(points.back(), points.front(), color, thickness);
}

void ellipse_points(std::vector<ImVec2>& out, ImVec2 center, ImVec2 radius) {
    out.clear();
    if (!finite_point(center) || !finite_point(radius)) return;
    float largest = std::max(std::fabs(radius.x), std::fabs(radius.y));
    // About one point per 3 px of circumference, between 12 and 512.
    int segments = std::clamp(static_cast<int>(std::min(largest, 1e6f) * 2.1f), 12, 512);
    out.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        float angle = 2.0f * IM_PI * static_cast<float>(i) / static_cast<float>(segments);
        out.emplace_back(center.x + std::cos(angle) * radius.x, center.y + std::sin(angle) * radius.y);
    }
}

void fill_ellipse(ImDrawList* painter, ImVec2 center, ImVec2 radius, ImU32 color) {
    if ((color & IM_COL32_A_MASK) == 0) return;
    thread_local std::vector<ImVec2> points;
    ellipse_points(points, center, radius);
    if (points.size() >= 3) painter->AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), color);
}

void stroke_ellipse(ImDrawList* painter, ImVec2 center, ImVec2 radius, ImU32 color, float thickness) {
    thread_local std::vector<ImVec2> points;
    ellipse_points(points, center, radius);
    stroke_polyline(painter, points, true, color, thickness);
}

namespace {

// Each ring's colour, from the centre out; the last also fills the corners.
using RingColors = std::array<Rgba, kRadialGradientDiscs>;

// An opaque radial gradient: the outermost colour, then discs from the
// outermost in, each over the ones outside it (an opaque colour hides what
// it is over, so the stack shows each ring's own colour).
void paint_stacked_discs(ImDrawList* painter, ImVec2 min, ImVec2 max, const ImVec4& shown, const RingColors& rings,
                         const ImVec4* covered) {
    Rgba under = rings.back();
    // It needs painting only where the cover leaves it showing: up to four
    // rectangles around the cover.
    thread_local std::vector<ImVec4> parts;
    parts.clear();
    if (covered && covered->x < shown.z && covered->z > shown.x && covered->y < shown.w && covered->w > shown.y) {
        // Pixels whose centres lie in the cover are the cover's: a pixel in.
        const ImVec4 cut(covered->x + 1.0f, covered->y + 1.0f, covered->z - 1.0f, covered->w - 1.0f);
        const float top = std::clamp(cut.y, shown.y, shown.w), bottom = std::clamp(cut.w, shown.y, shown.w);
        if (top > shown.y) parts.emplace_back(shown.x, shown.y, shown.z, top);
        if (bottom < shown.w) parts.emplace_back(shown.x, bottom, shown.z, shown.w);
        if (top < bottom) {
            if (cut.x > shown.x) parts.emplace_back(shown.x, top, std::min(cut.x, shown.z), bottom);
            if (cut.z < shown.z) parts.emplace_back(std::max(cut.z, shown.x), top, shown.z, bottom);
        }
        std::erase_if(parts, [](const ImVec4& r) { return !(r.x < r.z && r.y < r.w); });
        if (parts.empty()) return;
    } else {
        parts.push_back(shown);
    }

    const ImVec2 center((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const float radius = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    // The nearest and the farthest distance from the centre to each part,
    // and the largest disc that covers all of it: what is under that disc
    // there does not show.
    struct Reach {
        float nearest, farthest;
        int covering;
    };
    thread_local std::vector<Reach> reach;
    reach.clear();
    for (const ImVec4& part : parts) {
        const float nx = std::clamp(center.x, part.x, part.z) - center.x, ny = std::clamp(center.y, part.y, part.w) - center.y;
        const float fx = std::max(center.x - part.x, part.z - center.x), fy = std::max(center.y - part.y, part.w - center.y);
        Reach r{std::sqrt(nx * nx + ny * ny), std::sqrt(fx * fx + fy * fy), kRadialGradientDiscs + 1};
        while (r.covering > 1 && radius * static_cast<float>(r.covering - 1) / kRadialGradientDiscs >= r.farthest + 1.0f) {
            --r.covering;
        }
        reach.push_back(r);
    }

    painter->PushClipRect(min, max, true);
    for (std::size_t p = 0; p < parts.size(); ++p) {
        if (reach[p].covering > kRadialGradientDiscs) {
            painter->AddRectFilled(ImVec2(parts[p].x, parts[p].y), ImVec2(parts[p].z, parts[p].w), to_im_color(under));
        }
    }

    thread_local std::vector<ImVec2> circle, points, scratch;
    const ImDrawListFlags flags = painter->Flags;
    for (int k = kRadialGradientDiscs; k >= 1; --k) {
        const Rgba color = rings[k - 1];
        const float disc = radius * static_cast<float>(k) / static_cast<float>(kRadialGradientDiscs);
        if (!(disc > 0.0f)) break;
        // A disc that misses every part holds the smaller ones inside it.
        bool reaches = false;
        for (const Reach& r : reach) reaches = reaches || disc + 1.0f >= r.nearest;
        if (!reaches) break;
        const int step = channel_step(color, under);
        // The same colour over itself, but where it starts a part.
        const bool unchanged = step == 0;
        // The outline's distance from the true circle: 0.3 px where the
        // step is clear, up to 2 px where it is a level or two and an edge
        // that far off cannot be told from the true one; smoothed only where
        // the step shows.
        const float tolerance = std::clamp(2.4f / static_cast<float>(std::max(step, 1)), 0.3f, 2.0f);
        const float half_angle = std::acos(std::max(1.0f - tolerance / disc, -1.0f));
        const int segments = std::clamp(static_cast<int>(std::ceil(IM_PI / std::max(half_angle, 1e-6f))), 8, 4096);
        circle.clear();
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const ImVec4& part = parts[p];
            if (disc + 1.0f < reach[p].nearest || k > reach[p].covering || (unchanged && k != reach[p].covering)) continue;
            if (disc >= reach[p].farthest + 1.0f) {
                // It covers all of the part.
                painter->AddRectFilled(ImVec2(part.x, part.y), ImVec2(part.z, part.w), to_im_color(color));
                continue;
            }
            if (circle.empty()) {
                for (int i = 0; i < segments; ++i) {
                    const float angle = 2.0f * IM_PI * static_cast<float>(i) / static_cast<float>(segments);
                    circle.emplace_back(center.x + disc * std::cos(angle), center.y + disc * std::sin(angle));
                }
            }
            points.assign(circle.begin(), circle.end());
            if (center.x - disc < part.x || center.y - disc < part.y || center.x + disc > part.z || center.y + disc > part.w) {
                clip_convex(points, scratch, ImVec2(part.x, part.y), ImVec2(part.z, part.w));
            }
            if (points.size() >= 3) {
                if (step <= 2) painter->Flags &= ~ImDrawListFlags_AntiAliasedFill;
                painter->AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), to_im_color(color));
                painter->Flags = flags;
            }
        }
        under = color;
    }
    painter->PopClipRect();
}

// A translucent radial gradient: rings side by side, so that each point is
// blended once, not once for every disc under it. Where the step between
// two rings shows, a pixel-wide blend from one into the other smooths the
// boundary as an anti-aliased edge of a disc would; rings of the same
// colour are one ring.
void paint_side_by_side_rings(ImDrawList* painter, ImVec2 min, ImVec2 max, const ImVec4& shown, const RingColors& rings) {
    painter->PushClipRect(min, max, true);
    const ImVec2 center((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const float radius = std::min(max.x - min.x, max.y - min.y) * 0.5f;
    auto fill_shown = [&](ImU32 color) { painter->AddRectFilled(ImVec2(shown.x, shown.y), ImVec2(shown.z, shown.w), color); };
    if (!(radius > 0.0f) || !std::isfinite(radius)) {
        fill_shown(to_im_color(radius > 0.0f ? rings.front() : rings.back()));
        painter->PopClipRect();
        return;
    }

    thread_local std::vector<RadialBand> bands;
    bands.clear();
    const float half_blend = std::min(0.5f, radius / static_cast<float>(kRadialGradientDiscs) * 0.5f);
    float reached = 0.0f;
    Rgba color = rings[0];
    int largest_step = 0;
    for (int k = 1; k < kRadialGradientDiscs; ++k) {
        if (rings[k] == color) continue;
        const int step = channel_step(color, rings[k]);
        const float edge = radius * static_cast<float>(k) / static_cast<float>(kRadialGradientDiscs);
        const ImU32 inside = to_im_color(color), outside = to_im_color(rings[k]);
        if (step > 2) {
            const float start = std::max(edge - half_blend, reached);
            if (start > reached) bands.push_back(RadialBand{reached, start, inside, inside});
            reached = std::max(edge + half_blend, start);
            bands.push_back(RadialBand{start, reached, inside, outside});
        } else {
            bands.push_back(RadialBand{reached, edge, inside, inside});
            reached = edge;
        }
        color = rings[k];
        largest_step = std::max(largest_step, step);
    }
    if (bands.empty()) {
        fill_shown(to_im_color(color));
        painter->PopClipRect();
        return;
    }

    // One set of angles for every circle, fine enough for the outermost
    // boundary: 0.3 px from the true circle where the step is clear, up to
    // 2 px where it is a level or two and an edge that far off cannot be
    // told from the true one.
    const float tolerance = std::clamp(2.4f / static_cast<float>(largest_step), 0.3f, 2.0f);
    const float half_angle = std::acos(std::max(1.0f - tolerance / reached, -1.0f));
    const int segments = std::clamp(static_cast<int>(std::ceil(IM_PI / std::max(half_angle, 1e-6f))), 8, 4096);
    // The sides of a polygon of that many sides lie at least this share of
    // its radius from the centre.
    const float inset = std::cos(IM_PI / static_cast<float>(segments));
    const float nx = std::clamp(center.x, shown.x, shown.z) - center.x, ny = std::clamp(center.y, shown.y, shown.w) - center.y;
    const float fx = std::max(center.x - shown.x, shown.z - center.x), fy = std::max(center.y - shown.y, shown.w - center.y);
    const float nearest = std::hypot(nx, ny), farthest = std::hypot(fx, fy);
    // The last ring reaches past what shows.
    bands.push_back(RadialBand{reached, std::max(farthest / inset + 1.0f, reached), to_im_color(color), to_im_color(color)});

    thread_local std::vector<ImVec2> unit, inner, outer;
    unit.resize(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i < segments; ++i) {
        const float angle = 2.0f * IM_PI * static_cast<float>(i) / static_cast<float>(segments);
        unit[i] = ImVec2(std::cos(angle), std::sin(angle));
    }
    unit.back() = unit.front();
    for (const RadialBand& band : bands) {
        if (band.outer < nearest || band.inner * inset > farthest) continue;
        if (band.inner_color == band.outer_color && nearest >= band.inner && farthest <= band.outer * inset) {
            fill_shown(band.inner_color);  // all that shows lies in this ring
            break;
        }
        circle_points(inner, center, band.inner, unit);
        circle_points(outer, center, band.outer, unit);
        paint_band(painter, band, inner, outer, shown);
    }
    painter->PopClipRect();
}

}  // namespace

void paint_radial_gradient(ImDrawList* painter, ImVec2 min, ImVec2 max, Rgba from, Rgba to, float opacity,
                           const ImVec4* covered) {
    if (!finite_point(min) || !finite_point(max)) return;
    const ImVec4 clip = painter->_CmdHeader.ClipRect;
    // What can show: the rectangle within the clip, a pixel more each way
    // (the clip's own pixels end where its edges fall).
    const ImVec4 shown(std::max(min.x, clip.x - 1.0f), std::max(min.y, clip.y - 1.0f), std::min(max.x, clip.z + 1.0f),
                       std::min(max.y, clip.w + 1.0f));
    if (!(shown.x < shown.z && shown.y < shown.w)) return;
    RingColors rings;
    for (int k = 0; k < kRadialGradientDiscs; ++k) {
        rings[k] = gradient_shape_color(from, to, static_cast<float>(k) / static_cast<float>(kRadialGradientDiscs - 1), opacity);
    }
    if (rings.front().a == 255 && rings.back().a == 255) {
        paint_stacked_discs(painter, min, max, shown, rings, covered);
    } else {
        paint_side_by_side_rings(painter, min, max, shown, rings);
    }
}

ImVec2 measure_text_block(ImFont* font, float size, std::string_view text) {
    if (text.empty()) return ImVec2(0.0f, 0.0f);
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
}

void paint_text_block(ImDrawList* painter, ImFont* font, float size, ImVec2 top_left, ImU32 color,
                      std::string_view text) {
    if (text.empty() || (color & IM_COL32_A_MASK) == 0 || !finite_point(top_left) || !(size > 0.0f)) return;
    const ImVec4 clip = painter->_CmdHeader.ClipRect;
    const float line_height = size;  // the toolkit's line advance for a font drawn at `size`
    float y = top_left.y;
    std::size_t line_start = 0;
    while (line_start <= text.size() && y <= clip.w) {
        std::size_t line_end = text.find('\n', line_start);
        if (line_end == std::string_view::npos) line_end = text.size();
        if (y + line_height >= clip.y) {
            float x = top_left.x;
            std::size_t piece = line_start;
            while (piece < line_end && x <= clip.z) {
                std::size_t end = std::min(line_end, piece + kTextPieceBytes);
                while (end < line_end && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
                const char* begin = text.data() + piece;
                const char* stop = text.data() + end;
                float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, stop).x;
                if (x + width >= clip.x) painter->AddText(font, size, ImVec2(x, y), color, begin, stop);
                x += width;
                piece = end;
            }
        }
        y += line_height;
        if (line_end == text.size()) break;
        line_start = line_end + 1;
    }
}

std::string elide_text_to_width(ImFont* font, float size, std::string_view text, float width) {
    const float scale = size / font->FontSize;
    return elide_text_to_width(text, width, [font, scale](char32_t c) {
        // The toolkit holds 16-bit characters; others reach the font as U+FFFD.
        ImWchar ch = c > 0xFFFF ? static_cast<ImWchar>(0xFFFD) : static_cast<ImWchar>(c);
        float advance = ch < font->IndexAdvanceX.Size ? font->IndexAdvanceX[ch] : font->FallbackAdvanceX;
        return advance * scale;
    });
}

}  // namespace tavorline
