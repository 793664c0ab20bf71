#include "canvas/painter_primitives.h"

#include <imgui_internal.h>

#include <algorithm>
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

// The convex polygon cut to the rectangle lo..hi (one side at a time).
void clip_convex(std::vector<ImVec2>& points, std::vector<ImVec2>& scratch, ImVec2 lo, ImVec2 hi) {
    auto cut = [&](auto inside, auto cross) {
        scratch.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            ImVec2 a = points[i], b = points[(i + 1) % points.size()];
            const bool in_a = inside(a), in_b = inside(b);
            if (in_a) scratch.push_back(a);
            if (in_a != in_b) scratch.push_back(cross(a, b));
        }
        points.swap(scratch);
    };
    auto at_x = [](ImVec2 a, ImVec2 b, float x) { return ImVec2(x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)); };
    auto at_y = [](ImVec2 a, ImVec2 b, float y) { return ImVec2(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y); };
    cut([&](ImVec2 p) { return p.x >= lo.x; }, [&](ImVec2 a, ImVec2 b) { return at_x(a, b, lo.x); });
    cut([&](ImVec2 p) { return p.x <= hi.x; }, [&](ImVec2 a, ImVec2 b) { return at_x(a, b, hi.x); });
    cut([&](ImVec2 p) { return p.y >= lo.y; }, [&](ImVec2 a, ImVec2 b) { return at_y(a, b, lo.y); });
    cut([&](ImVec2 p) { return p.y <= hi.y; }, [&](ImVec2 a, ImVec2 b) { return at_y(a, b, hi.y); });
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

void paint_radial_gradient(ImDrawList* painter, ImVec2 min, ImVec2 max, Rgba from, Rgba to, float opacity,
                           const ImVec4* covered) {
    if (!finite_point(min) || !finite_point(max)) return;
    const ImVec4 clip = painter->_CmdHeader.ClipRect;
    // What can show: the rectangle within the clip, a pixel more each way
    // (the clip's own pixels end where its edges fall).
    const ImVec4 shown(std::max(min.x, clip.x - 1.0f), std::max(min.y, clip.y - 1.0f), std::min(max.x, clip.z + 1.0f),
                       std::min(max.y, clip.w + 1.0f));
    if (!(shown.x < shown.z && shown.y < shown.w)) return;
    Rgba under = gradient_shape_color(to, to, 0.0f, opacity);
    const bool opaque = under.a == 255 && gradient_shape_color(from, from, 0.0f, opacity).a == 255;

    // Opaque, it needs painting only where the cover leaves it showing: up
    // to four rectangles around the cover (translucent, it is painted whole:
    // its discs add up where they overlap).
    thread_local std::vector<ImVec4> parts;
    parts.clear();
    if (opaque && covered && covered->x < shown.z && covered->z > shown.x && covered->y < shown.w && covered->w > shown.y) {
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
    // and the largest disc that covers all of it when opaque: what is under
    // that disc there does not show.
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
        if (opaque) {
            while (r.covering > 1 && radius * static_cast<float>(r.covering - 1) / kRadialGradientDiscs >= r.farthest + 1.0f) {
                --r.covering;
            }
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
        const float t = static_cast<float>(k - 1) / static_cast<float>(kRadialGradientDiscs - 1);
        const Rgba color = gradient_shape_color(from, to, t, opacity);
        const float disc = radius * static_cast<float>(k) / static_cast<float>(kRadialGradientDiscs);
        if (!(disc > 0.0f)) break;
        // A disc that misses every part holds the smaller ones inside it.
        bool reaches = false;
        for (const Reach& r : reach) reaches = reaches || disc + 1.0f >= r.nearest;
        if (!reaches) break;
        const int step = channel_step(color, under);
        // The same colour over itself, but where it starts a part.
        const bool unchanged = step == 0 && opaque;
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
