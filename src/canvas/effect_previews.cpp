// The live-effect previews of the object painter: drop shadows and outer
// glows as stacked single-colour copies under the shape, bevels as four
// lines over its bounding box.

#include <algorithm>
#include <cmath>

#include "app/canvas/paint_rules.h"
#include "canvas/object_painter.h"
#include "canvas/painter_primitives.h"
#include "geometry/geometry.h"
#include "geometry/triangulate.h"
#include "ui/painter_colors.h"

namespace tavorline {

namespace {

// Keeps a NaN or infinite effect setting out of the pixel coordinates; the effect is then drawn
// without that offset or growth.
float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }

// The offset is in screen pixels with y pointing down: angle 90, distance 10 and zoom 2 move the
// shadow 20 px down.
void paint_shadow(const PaintContext& c, const Obj& object, const DropShadow& shadow, float opacity) {
    float theta = shadow.angle_deg * 0.017453292f;
    float dx = finite_or_zero(std::cos(theta) * shadow.distance * c.zoom);
    float dy = finite_or_zero(std::sin(theta) * shadow.distance * c.zoom);
    int copies = shadow_copy_count(shadow.blur);
    Rgba color = shadow_copy_color(shadow.color, opacity, copies);
    float blur = finite_or_zero(shadow.blur);
    // From the largest copy to the smallest, so the overlap is densest in the middle and fades
    // outwards. With 4 copies, blur 8 and zoom 1 the growth is 4, 3, 2 and 1 px. A count of zero
    // skips the loop, and with it the division.
    for (int k = copies; k >= 1; --k) {
        float g = static_cast<float>(k) / static_cast<float>(copies) * blur * c.zoom * 0.5f;
        paint_effect_copy(c, object, color, g, dx, dy);
    }
}

void paint_glow(const PaintContext& c, const Obj& object, const Glow& glow, float opacity) {
    Rgba color = glow_copy_color(glow.color, opacity);
    float radius = finite_or_zero(glow.radius);
    // Four copies without an offset, the widest first: radius 10 at zoom 1 grows them by 6, 4.5, 3
    // and 1.5 px.
    for (float f : {1.0f, 0.75f, 0.5f, 0.25f}) paint_effect_copy(c, object, color, radius * c.zoom * 0.6f * f, 0.0f, 0.0f);
}

// The top and left edges take the highlight and the other two the shadow, as if lit from the top
// left. The corners are sorted after mapping, so the sides hold whichever way round the bounds
// come.
void paint_bevel(const PaintContext& c, const Bounds& bounds, const Bevel& bevel) {
    ImVec2 p = c.to_screen(bounds.min), q = c.to_screen(bounds.max);
    float left = std::min(p.x, q.x), right = std::max(p.x, q.x);
    float top = std::min(p.y, q.y), bottom = std::max(p.y, q.y);
    float width = std::max(bevel.width * c.zoom, 1.0f);
    // std::max returns its first argument when that is NaN, so the floor above doesn't catch it.
    if (std::isnan(width)) width = 1.0f;
    ImU32 highlight = to_im_color(bevel.highlight), shadow = to_im_color(bevel.shadow);
    c.painter->AddLine(ImVec2(left, top), ImVec2(right, top), highlight, width);
    c.painter->AddLine(ImVec2(left, top), ImVec2(left, bottom), highlight, width);
    c.painter->AddLine(ImVec2(left, bottom), ImVec2(right, bottom), shadow, width);
    c.painter->AddLine(ImVec2(right, top), ImVec2(right, bottom), shadow, width);
}

}  // namespace

// Paints one enlarged, shifted copy of the object in a single colour. g, dx and dy are screen
// pixels, so callers apply the zoom beforehand.
void paint_effect_copy(const PaintContext& c, const Obj& object, Rgba color, float g, float dx, float dy) {
    ImU32 packed = to_im_color(color);
    // Tested on the packed colour, so an alpha that packs to zero also skips the geometry work.
    if ((packed & IM_COL32_A_MASK) == 0) return;
    auto moved = [&](Vec2f d) {
        ImVec2 p = c.to_screen(d);
        return ImVec2(p.x + dx, p.y + dy);
    };
    auto grown_box = [&](Vec2f a, Vec2f b, float rounding) {
        ImVec2 p = moved(a), q = moved(b);
        c.painter->AddRectFilled(ImVec2(std::min(p.x, q.x) - g, std::min(p.y, q.y) - g),
                                 ImVec2(std::max(p.x, q.x) + g, std::max(p.y, q.y) + g), packed, rounding);
    };
    float zoom_floor = std::max(c.zoom, 0.01f);
    if (const auto* rect = std::get_if<Rect>(&object.kind)) {
        grown_box(rect->min, rect->max, screen_corner_radius(std::max(g + rect->corner_radius * c.zoom, 0.0f)));
    } else if (const auto* ellipse = std::get_if<Ellipse>(&object.kind)) {
        // The growth is divided by the zoom and multiplied back: radius 20, g 4 and zoom 2 give
        // (20 + 2) * 2 = 44 px. Only below zoom 0.01 does the floor make it smaller than g.
        ImVec2 radius((std::fabs(ellipse->radius.x) + g / zoom_floor) * c.zoom,
                      (std::fabs(ellipse->radius.y) + g / zoom_floor) * c.zoom);
        fill_ellipse(c.painter, moved(ellipse->center), radius, packed);
    } else if (std::holds_alternative<Line>(object.kind)) {
        // A line's copy is its filled bounding box, and a line without bounds gets none.
        if (auto bounds = object_bounds(object)) grown_box(bounds->min, bounds->max, 0.0f);
    } else if (const auto* polygon = std::get_if<Polygon>(&object.kind)) {
        std::vector<ImVec2> points;
        for (Vec2f p : polygon_points(polygon->center.x, polygon->center.y, polygon->radius, polygon->sides,
                                      polygon->star_inner, polygon->angle_rad)) {
            points.push_back(moved(p));
        }
        fill_star_polygon(c.painter, points, polygon->star_inner, moved(polygon->center), color);
    } else if (const auto* path = std::get_if<Path>(&object.kind)) {
        if (path->points.size() < 2) return;
        auto bounds = object_bounds(object);
        if (!bounds) return;
        Vec2f centre = (bounds->min + bounds->max) * 0.5f;
        // Path points are moved before mapping, so the growth is needed in document units.
        float push = g / zoom_floor;
        std::vector<Vec2f> flat = flatten_path(path->points, path->handles, path->closed, 0.5f / zoom_floor);
        for (Vec2f& p : flat) {
            Vec2f away = p - centre;
            float length = std::hypot(away.x, away.y);
            // Pushes each point straight away from the centre of the bounds: an offset of (30,40)
            // has length 50, so a push of 5 adds (3,4). A point at the centre has no direction and
            // stays, which also avoids dividing by zero.
            if (length > 0.0f) p = p + away * (push / length);
        }
        std::vector<ImVec2> screen;
        screen.reserve(flat.size());
        for (Vec2f p : flat) screen.push_back(moved(p));
        if (path->closed) {
            // The triangles index the flattened points, so the screen list must keep the same
            // order and count.
            if (auto triangles = triangulate_polygon(flat)) fill_polygon(c.painter, screen, *triangles, color);
        } else {
            // An open path also widens by g on both sides: width 3 at zoom 2 with g 4 gives 6 + 8
            // = 14 px.
            float width = std::max(object.width * c.zoom + 2.0f * g, 1.0f);
            stroke_polyline(c.painter, screen, false, packed, std::isnan(width) ? 1.0f : width);
        }
    }
}

// Effects are painted in list order, so a later one covers an earlier one. Inner glows are passed
// over here.
void paint_effects_under(const PaintContext& c, const Obj& object, float opacity) {
    for (const LiveEffect& effect : object.effects) {
        if (const auto* shadow = std::get_if<DropShadow>(&effect); shadow && shadow->enabled) {
            paint_shadow(c, object, *shadow, opacity);
        } else if (const auto* glow = std::get_if<Glow>(&effect); glow && glow->enabled && !glow->inner) {
            paint_glow(c, object, *glow, opacity);
        }
    }
}

void paint_effects_over(const PaintContext& c, const Obj& object) {
    std::optional<Bounds> bounds;
    for (const LiveEffect& effect : object.effects) {
        const auto* bevel = std::get_if<Bevel>(&effect);
        if (!bevel || !bevel->enabled) continue;
        // The bounds are worked out at the first enabled bevel and shared by the rest; an object
        // without bounds gets no bevel.
        if (!bounds) bounds = object_bounds(object);
        if (bounds) paint_bevel(c, *bounds, *bevel);
    }
}

}  // namespace tavorline
