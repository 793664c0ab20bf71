/*
 * Turns a kind number and a rectangle into a list of coloured shapes that form a small diagram;
 * nothing is drawn here. align_glyph and path_glyph each gather their shapes in a Builder, whose
 * helpers supply the usual line widths and tints, and hand the list over at the end. Shapes are
 * listed back to front, so the order of calls within a kind decides what covers what. Most offsets
 * are fixed distances from the centre or an edge and do not grow with the area, so a much larger
 * or smaller area would need other numbers.
 */
#include "ui/glyph_shapes.h"

#include <cmath>
#include <numbers>

#include "ui/painter_colors.h"

namespace tavorline {

namespace {

constexpr float kAlignLineWidth = 1.15f;
constexpr float kOutlineWidth = 1.0f;
constexpr float kPathLineWidth = 1.1f;
constexpr float kNodeHalf = 1.3f;

// Gathers one glyph's shapes in paint order. Its three tints derive from the single colour passed
// in, so a dimmed glyph colour carries over to fills and lines together.
struct Builder {
    std::vector<GlyphShape> shapes;
    Rgba g;
    Rgba g42;
    Rgba g75;

    explicit Builder(Rgba glyph) : g(glyph), g42(scale_color(glyph, 0.42f)), g75(scale_color(glyph, 0.75f)) {}

    void fill_rect(Vec2f min, Vec2f max, Rgba color) {
        // The two numbers after the points are the radius and the line width, in that order; a
        // shape leaves at 0 the one it has no use for.
        shapes.push_back({GlyphShapeKind::FilledRect, {min, max}, 0.0f, 0.0f, color});
    }
    void outline_rect(Vec2f min, Vec2f max, Rgba color, float width) {
        shapes.push_back({GlyphShapeKind::OutlinedRect, {min, max}, 0.0f, width, color});
    }
    void line(Vec2f a, Vec2f b, Rgba color, float width) {
        shapes.push_back({GlyphShapeKind::Line, {a, b}, 0.0f, width, color});
    }
    void polyline(std::vector<Vec2f> points, bool closed, Rgba color, float width) {
        // The points arrive by value and are moved on, so a caller can give its own vector away,
        // as path kind 24 does.
        shapes.push_back({closed ? GlyphShapeKind::ClosedPolyline : GlyphShapeKind::Polyline, std::move(points), 0.0f,
                          width, color});
    }
    void disc(Vec2f center, float radius, Rgba color) {
        shapes.push_back({GlyphShapeKind::FilledCircle, {center}, radius, 0.0f, color});
    }
    void circle(Vec2f center, float radius, Rgba color, float width) {
        shapes.push_back({GlyphShapeKind::OutlinedCircle, {center}, radius, width, color});
    }
    void node(Vec2f center, float half = kNodeHalf) {
        // `half` is measured from the centre, so the default node is 2.6 across.
        fill_rect({center.x - half, center.y - half}, {center.x + half, center.y + half}, g);
    }

    // Align glyphs: the primary object is filled soft and outlined, the
    // secondary one only outlined.
    void bar_a(Vec2f min, Vec2f max) {
        fill_rect(min, max, g42);
        outline_rect(min, max, g, kOutlineWidth);
    }
    void bar_b(Vec2f min, Vec2f max) { outline_rect(min, max, g, kOutlineWidth); }
    void reference(Vec2f a, Vec2f b) { line(a, b, g, kAlignLineWidth); }
    void path_line(Vec2f a, Vec2f b) { line(a, b, g, kPathLineWidth); }
    void path_outline(Vec2f min, Vec2f max) { outline_rect(min, max, g, kPathLineWidth); }
};

// The two corners form one rectangle only when both calls get the same centre and size: 11 × 4
// around (8.5, 4.5) runs from (3, 2.5) to (14, 6.5).
Vec2f centred_min(Vec2f center, float width, float height) { return {center.x - width * 0.5f, center.y - height * 0.5f}; }
Vec2f centred_max(Vec2f center, float width, float height) { return {center.x + width * 0.5f, center.y + height * 0.5f}; }

// `by` must stay under half the shorter side, or the corners change places. A 17 × 13 area inset
// by 1.5 becomes 14 × 10.
GlyphArea inset(GlyphArea area, float by) { return {{area.min.x + by, area.min.y + by}, {area.max.x - by, area.max.y - by}}; }

// Points on a circle from `from_deg` to `to_deg` (y down, 0° to the right).
std::vector<Vec2f> arc_points(Vec2f center, float radius, float from_deg, float to_deg, float step_deg) {
    std::vector<Vec2f> points;
    // The step is adjusted so that whole steps fill the span and the last point falls on `to_deg`:
    // 180° to 270° by 15° gives 6 steps and 7 points. The span must round to at least one step,
    // because the loop divides by the count.
    int steps = static_cast<int>(std::lround(std::fabs(to_deg - from_deg) / step_deg));
    for (int i = 0; i <= steps; ++i) {
        float t = from_deg + (to_deg - from_deg) * static_cast<float>(i) / static_cast<float>(steps);
        float radians = t * std::numbers::pi_v<float> / 180.0f;
        points.push_back({center.x + radius * std::cos(radians), center.y + radius * std::sin(radians)});
    }
    return points;
}

// The dashes of a rectangle outline: `dash` long, one starting every
// `period` along the perimeter; a dash that reaches a corner turns with it.
void dashed_rect(Builder& out, Vec2f min, Vec2f max, float dash, float period) {
    // The first corner is repeated at the end so that side n runs from corner n to corner n + 1
    // for the closing side as well.
    const Vec2f corners[] = {min, {max.x, min.y}, max, {min.x, max.y}, min};
    float lengths[4];
    float perimeter = 0.0f;
    for (int side = 0; side < 4; ++side) {
        lengths[side] = std::hypot(corners[side + 1].x - corners[side].x, corners[side + 1].y - corners[side].y);
        perimeter += lengths[side];
    }
    auto point_at = [&](float distance, int& side) {
        // Walks along the sides until the distance left fits on one. A distance that ends exactly
        // on a corner belongs to the side before it, and the last side takes whatever rounding
        // leaves over.
        side = 0;
        while (side < 3 && distance > lengths[side]) distance -= lengths[side++];
        // A side without length would divide by zero, so its start is used.
        float t = lengths[side] > 0.0f ? distance / lengths[side] : 0.0f;
        Vec2f a = corners[side];
        Vec2f b = corners[side + 1];
        return a + (b - a) * t;
    };
    // On a 14 × 10 frame with dashes of 1.8 every 3.2, the fifth dash runs from 12.8 to 14.6: it
    // passes the corner at 14 and goes on 0.6 down the right side. `period` must be positive for
    // the loop to end.
    for (float start = 0.0f; start < perimeter; start += period) {
        // A last dash that would run past the starting corner is cut there, so it does not overlap
        // the first.
        float end = std::min(start + dash, perimeter);
        int start_side = 0;
        int end_side = 0;
        Vec2f a = point_at(start, start_side);
        Vec2f b = point_at(end, end_side);
        if (start_side == end_side) {
            out.path_line(a, b);
        } else {
            // One corner is put between the ends, which is enough as long as a dash is shorter
            // than every side.
            out.polyline({a, corners[start_side + 1], b}, false, out.g, kPathLineWidth);
        }
    }
}

}  // namespace

Rgba glyph_color(const Palette& palette, bool enabled) {
    return enabled ? palette.text : scale_color(palette.text_dim, 0.6f);
}

// In a 17 × 15 area the centre lies 8.5 from the sides and 7.5 from top and bottom. Parts tied to
// an edge are measured from x0, y0, x1 or y1, the others from the centre. A kind without a case
// gives an empty list.
std::vector<GlyphShape> align_glyph(std::uint8_t kind, GlyphArea area, Rgba glyph) {
    Builder out(glyph);
    const float x0 = area.min.x, y0 = area.min.y, x1 = area.max.x, y1 = area.max.y;
    const Vec2f c = area.center();
    const float cx = c.x, cy = c.y;
    switch (kind) {
        case 0: {
            GlyphArea frame = inset(area, 2.0f);
            out.outline_rect(frame.min, frame.max, out.g, kAlignLineWidth);
            // The corner squares are 2.5 across and reach 1.25 outside the frame, within the
            // margin of 2 that the inset leaves for them.
            for (Vec2f corner : {frame.min, Vec2f{frame.max.x, frame.min.y}, frame.max, Vec2f{frame.min.x, frame.max.y}}) {
                out.fill_rect(corner - Vec2f{1.25f, 1.25f}, corner + Vec2f{1.25f, 1.25f}, out.g);
            }
            break;
        }
        case 1: {
            out.outline_rect(area.min, area.max, out.g, kAlignLineWidth);
            out.reference({x0, cy}, {x1, cy});
            out.reference({cx, y0}, {cx, y1});
            // The tint is added after the cross and lies over its middle; the outer 2.5 of each
            // arm stays uncovered.
            GlyphArea inner = inset(area, 2.5f);
            out.fill_rect(inner.min, inner.max, out.g42);
            break;
        }
        // Both bars start at x0 + 3, 2 to the right of the line, and differ only in length (9.5
        // and 6), which makes the shared left edge visible. Each is 4 high, with a gap of 2 around
        // the centre.
        case 2:
            out.reference({x0 + 1, y0}, {x0 + 1, y1});
            out.bar_a({x0 + 3, cy - 5}, {x0 + 12.5f, cy - 1});
            out.bar_b({x0 + 3, cy + 1}, {x0 + 9, cy + 5});
            break;
        // The same two rows as kind 2, now centred on the line. The line comes first so that the
        // bars are painted over it.
        case 3:
            out.reference({cx, y0}, {cx, y1});
            out.bar_a(centred_min({cx, cy - 3}, 11, 4), centred_max({cx, cy - 3}, 11, 4));
            out.bar_b(centred_min({cx, cy + 3}, 6.5f, 4), centred_max({cx, cy + 3}, 6.5f, 4));
            break;
        // Kind 2 mirrored and measured from the right edge; a change to the offsets of one belongs
        // in the other too.
        case 4:
            out.reference({x1 - 1, y0}, {x1 - 1, y1});
            out.bar_a({x1 - 12.5f, cy - 5}, {x1 - 3, cy - 1});
            out.bar_b({x1 - 9, cy + 1}, {x1 - 3, cy + 5});
            break;
        // Kinds 5 to 7 are kinds 2 to 4 with the axes swapped: the rows become columns, from cx -
        // 5 to cx - 1 and from cx + 1 to cx + 5.
        case 5:
            out.reference({x0, y0 + 1}, {x1, y0 + 1});
            out.bar_a({cx - 5, y0 + 3}, {cx - 1, y0 + 12.5f});
            out.bar_b({cx + 1, y0 + 3}, {cx + 5, y0 + 9});
            break;
        case 6:
            out.reference({x0, cy}, {x1, cy});
            out.bar_a(centred_min({cx - 3, cy}, 4, 11), centred_max({cx - 3, cy}, 4, 11));
            out.bar_b(centred_min({cx + 3, cy}, 4, 6.5f), centred_max({cx + 3, cy}, 4, 6.5f));
            break;
        case 7:
            out.reference({x0, y1 - 1}, {x1, y1 - 1});
            out.bar_a({cx - 5, y1 - 12.5f}, {cx - 1, y1 - 3});
            out.bar_b({cx + 1, y1 - 9}, {cx + 5, y1 - 3});
            break;
        // In kinds 8 to 10 each bar has a line of its own. Here the top edges lie on the lines,
        // which are 6.5 apart in an area 15 high.
        case 8:
            out.reference({x0, y0 + 1.5f}, {x1, y0 + 1.5f});
            out.reference({x0, cy + 0.5f}, {x1, cy + 0.5f});
            out.bar_a({cx - 4.5f, y0 + 1.5f}, {cx + 4.5f, y0 + 5.3f});
            out.bar_b({cx - 3, cy + 0.5f}, {cx + 3, cy + 4.7f});
            break;
        // The lines run through the middles of the bars; 7 apart with bars 4 high, they leave a
        // gap of 3.
        case 9:
            out.reference({x0, cy - 3.5f}, {x1, cy - 3.5f});
            out.reference({x0, cy + 3.5f}, {x1, cy + 3.5f});
            out.bar_a(centred_min({cx, cy - 3.5f}, 9.5f, 4), centred_max({cx, cy - 3.5f}, 9.5f, 4));
            out.bar_b(centred_min({cx, cy + 3.5f}, 6.5f, 4), centred_max({cx, cy + 3.5f}, 6.5f, 4));
            break;
        // The bottom edges lie on the lines, again 6.5 apart in an area 15 high.
        case 10:
            out.reference({x0, cy - 0.5f}, {x1, cy - 0.5f});
            out.reference({x0, y1 - 1.5f}, {x1, y1 - 1.5f});
            out.bar_a({cx - 4.5f, cy - 4.5f}, {cx + 4.5f, cy - 0.5f});
            out.bar_b({cx - 3, y1 - 5.5f}, {cx + 3, y1 - 1.5f});
            break;
        // Kinds 11 to 13 are kinds 8 to 10 with the axes swapped: left edges, middles and right
        // edges lie on upright lines.
        case 11:
            out.reference({x0 + 1.5f, y0}, {x0 + 1.5f, y1});
            out.reference({cx + 0.5f, y0}, {cx + 0.5f, y1});
            out.bar_a({x0 + 1.5f, cy - 4.5f}, {x0 + 5.5f, cy + 4.5f});
            out.bar_b({cx + 0.5f, cy - 3}, {cx + 4.5f, cy + 3});
            break;
        case 12:
            out.reference({cx - 3.5f, y0}, {cx - 3.5f, y1});
            out.reference({cx + 3.5f, y0}, {cx + 3.5f, y1});
            out.bar_a(centred_min({cx - 3.5f, cy}, 4, 9.5f), centred_max({cx - 3.5f, cy}, 4, 9.5f));
            out.bar_b(centred_min({cx + 3.5f, cy}, 4, 6.5f), centred_max({cx + 3.5f, cy}, 4, 6.5f));
            break;
        case 13:
            out.reference({cx - 0.5f, y0}, {cx - 0.5f, y1});
            out.reference({x1 - 1.5f, y0}, {x1 - 1.5f, y1});
            out.bar_a({cx - 4.5f, cy - 4.5f}, {cx - 0.5f, cy + 4.5f});
            out.bar_b({x1 - 5.5f, cy - 3}, {x1 - 1.5f, cy + 3});
            break;
        // Both bars are as wide as the line above them: centring 11 on cx gives the same cx - 5.5
        // to cx + 5.5 that the second bar spells out.
        case 14:
            out.reference({cx - 5.5f, y0 + 0.5f}, {cx + 5.5f, y0 + 0.5f});
            out.bar_a(centred_min({cx, cy - 3}, 11, 4), centred_max({cx, cy - 3}, 11, 4));
            out.bar_b({cx - 5.5f, cy + 1}, {cx + 5.5f, cy + 5});
            break;
        case 15:
            out.reference({x0 + 0.5f, cy - 5.5f}, {x0 + 0.5f, cy + 5.5f});
            out.bar_a(centred_min({cx - 3, cy}, 4, 11), centred_max({cx - 3, cy}, 4, 11));
            out.bar_b({cx + 1, cy - 5.5f}, {cx + 5, cy + 5.5f});
            break;
        // Two squares of 7, the second shifted by 4 both ways, share a 3 × 3 patch. The second is
        // only an outline, so the first shows through it.
        case 16:
            out.bar_a({cx - 5.5f, cy - 5.5f}, {cx + 1.5f, cy + 1.5f});
            out.bar_b({cx - 1.5f, cy - 1.5f}, {cx + 5.5f, cy + 5.5f});
            break;
        // The bars hang on the edges and the short line on the centre. In an area 15 high the
        // bars' inner edges are 3.25 from the centre, so the line, reaching 2, stays 1.25 clear of
        // each.
        case 17:
            out.reference({cx, cy - 2}, {cx, cy + 2});
            out.bar_a(centred_min({cx, y0 + 2.5f}, 10, 3.5f), centred_max({cx, y0 + 2.5f}, 10, 3.5f));
            out.bar_b(centred_min({cx, y1 - 2.5f}, 10, 3.5f), centred_max({cx, y1 - 2.5f}, 10, 3.5f));
            break;
        case 18:
            out.reference({cx - 2, cy}, {cx + 2, cy});
            out.bar_a(centred_min({x0 + 2.5f, cy}, 3.5f, 10), centred_max({x0 + 2.5f, cy}, 3.5f, 10));
            out.bar_b(centred_min({x1 - 2.5f, cy}, 3.5f, 10), centred_max({x1 - 2.5f, cy}, 3.5f, 10));
            break;
        default:
            break;
    }
    // `shapes` is a member of a local, which a plain return would copy; the move hands the list
    // over.
    return std::move(out.shapes);
}

// In a 17 × 13 area a part can reach 6.5 above or below the centre before it leaves the area,
// which limits the circles and nodes below.
std::vector<GlyphShape> path_glyph(std::uint8_t kind, GlyphArea area, Rgba glyph) {
    Builder out(glyph);
    const float x0 = area.min.x, y0 = area.min.y, x1 = area.max.x, y1 = area.max.y;
    const Vec2f c = area.center();
    const float cx = c.x, cy = c.y;
    // The overlapping pair of squares of the combine glyphs.
    const Vec2f a0{cx - 6.0f, cy - 5.75f};
    const Vec2f a1 = a0 + Vec2f{7.5f, 7.5f};
    // The shift leaves a shared patch of 3 × 3.5 from b0 to a1 and puts the middle of the pair on
    // the glyph's centre.
    const Vec2f b0 = a0 + Vec2f{4.5f, 4.0f};
    const Vec2f b1 = b0 + Vec2f{7.5f, 7.5f};
    // The sideways and the upright part of a slanted stroke 3.5 long at 45°, about 2.47 each.
    const float barb = 3.5f * std::numbers::sqrt2_v<float> * 0.5f;
    switch (kind) {
        case 0:
            out.path_outline(a0, a1);
            out.path_outline(b0, b1);
            out.node(a0);
            out.node(b1);
            break;
        case 1:
            out.path_outline({cx - 6.5f, cy - 6}, {cx - 1, cy - 0.5f});
            out.path_outline({cx + 1, cy + 0.5f}, {cx + 6.5f, cy + 6});
            break;
        case 2:
            // Both squares are filled whole, then one outline goes clockwise around the eight
            // corners of their union, so no line crosses the shared patch.
            out.fill_rect(a0, a1, out.g42);
            out.fill_rect(b0, b1, out.g42);
            out.polyline({a0, {a1.x, a0.y}, {a1.x, b0.y}, {b1.x, b0.y}, b1, {b0.x, b1.y}, {b0.x, a1.y}, {a0.x, a1.y}},
                         true, out.g, kPathLineWidth);
            break;
        case 3:
            // b0 and a1 are the corners of the shared patch, the only part filled here.
            out.fill_rect(b0, a1, out.g75);
            out.path_outline(a0, a1);
            out.path_outline(b0, b1);
            break;
        case 4:
            out.fill_rect(a0, a1, out.g75);
            out.path_outline(a0, a1);
            // Added after the first square and its outline, so it darkens the corner where they
            // overlap; the second outline comes last to stay bright. This colour is fixed and does
            // not follow the glyph's.
            out.fill_rect(b0, b1, Rgba{0, 0, 0, 160});
            out.path_outline(b0, b1);
            break;
        case 5: {
            // The frame follows the area but the square inside is fixed at 8: in 17 × 13 it leaves
            // 3 at the sides and 1 above and below.
            GlyphArea frame = inset(area, 1.5f);
            out.fill_rect(centred_min(c, 8, 8), centred_max(c, 8, 8), out.g75);
            out.path_outline(frame.min, frame.max);
            break;
        }
        case 6:
            // The points mirror each other through the centre, so the middle stroke passes through
            // c, where the node sits.
            out.polyline({{x0, cy + 3}, {cx - 2.5f, cy - 4}, {cx + 2.5f, cy + 4}, {x1, cy - 3}}, false, out.g,
                         kPathLineWidth);
            out.node(c);
            break;
        case 7:
            out.fill_rect(centred_min(c, 11, 5), centred_max(c, 11, 5), out.g42);
            out.path_outline(centred_min(c, 11, 5), centred_max(c, 11, 5));
            out.path_line({cx - 4.5f, cy + 4.5f}, {cx + 4.5f, cy + 4.5f});
            break;
        case 8: {
            GlyphArea outer = inset(area, 0.5f);
            GlyphArea inner = inset(area, 3.5f);
            out.path_outline(outer.min, outer.max);
            out.path_outline(inner.min, inner.max);
            break;
        }
        case 9:
            out.disc(c, 5.0f, out.g42);
            out.circle(c, 5.0f, out.g, kPathLineWidth);
            break;
        case 10:
            // The wider, softer disc has to come first, or it would tint the smaller one.
            out.disc(c, 5.5f, out.g42);
            out.disc(c, 3.5f, out.g75);
            break;
        case 11:
            out.circle(c, 5.5f, out.g42, 0.8f);
            out.disc(c, 3.0f, out.g75);
            break;
        case 12: {
            // Unlike in kind 5, both rectangles follow the area, so the gap between them is an
            // even 2.5.
            GlyphArea frame = inset(area, 1.5f);
            GlyphArea inner = inset(area, 4.0f);
            out.fill_rect(inner.min, inner.max, out.g75);
            out.path_outline(frame.min, frame.max);
            break;
        }
        case 13:
            out.path_line({x0 + 1, cy}, {x1 - 1, cy});
            // Each end gets one barb, the left one upward and the right one downward, so the
            // picture is the same after a half turn.
            out.path_line({x0 + 1, cy}, {x0 + 1 + barb, cy - barb});
            out.path_line({x1 - 1, cy}, {x1 - 1 - barb, cy + barb});
            break;
        case 14:
            out.polyline({{cx - 5, cy + 4}, {cx, cy - 5}, {cx + 5, cy + 4}}, true, out.g, kPathLineWidth);
            break;
        case 15:
            // Kind 14's triangle without its base; the nodes mark the two open ends.
            out.polyline({{cx - 5, cy + 4}, {cx, cy - 5}, {cx + 5, cy + 4}}, false, out.g, kPathLineWidth);
            out.node({cx - 5, cy + 4});
            out.node({cx + 5, cy + 4});
            break;
        case 16: {
            GlyphArea frame = inset(area, 1.5f);
            dashed_rect(out, frame.min, frame.max, 1.8f, 3.2f);
            break;
        }
        case 17:
            out.path_line({x0, cy}, {x1, cy});
            out.path_line({cx, y0}, {cx, y1});
            out.node(c);
            break;
        case 18:
            out.fill_rect(centred_min({cx, cy - 1.5f}, 8, 5), centred_max({cx, cy - 1.5f}, 8, 5), out.g75);
            out.path_line({x0 + 1, cy + 3}, {x1 - 1, cy + 3});
            break;
        // The two short strokes cross at 3.5 above the centre. Kind 20 keeps the same line and
        // node but only a level stroke.
        case 19:
            out.path_line({x0, cy + 2}, {x1, cy + 2});
            out.node({cx, cy + 2});
            out.path_line({cx, cy - 5.5f}, {cx, cy - 1.5f});
            out.path_line({cx - 2, cy - 3.5f}, {cx + 2, cy - 3.5f});
            break;
        case 20:
            out.path_line({x0, cy + 2}, {x1, cy + 2});
            out.node({cx, cy + 2});
            out.path_line({cx - 2.5f, cy - 3.5f}, {cx + 2.5f, cy - 3.5f});
            break;
        case 21:
            out.polyline({{x0 + 1, cy + 4.5f}, {cx, cy - 4.5f}, {x1 - 1, cy + 4.5f}}, false, out.g, kPathLineWidth);
            out.node({cx, cy - 4.5f});
            break;
        case 22: {
            // The centre of the circle, not a point of the drawing. With y down, 180° to 360° is
            // the upper half, whose highest point, cy - 1.5, is where the level line touches and
            // the node sits.
            Vec2f base{cx, cy + 4};
            out.polyline(arc_points(base, 5.5f, 180.0f, 360.0f, 18.0f), false, out.g, kPathLineWidth);
            Vec2f top{cx, cy + 4 - 5.5f};
            out.path_line({cx - 4.5f, top.y}, {cx + 4.5f, top.y});
            out.node(top);
            break;
        }
        case 23:
            out.polyline({{cx - 5, cy + 4.5f}, {cx - 2.5f, cy - 2.5f}, {cx + 2.5f, cy - 2.5f}, {cx + 5, cy + 4.5f}}, false,
                         out.g, kPathLineWidth);
            out.node({cx - 2.5f, cy - 2.5f});
            out.node({cx + 2.5f, cy - 2.5f});
            break;
        case 24: {
            // A vertical leg, a quarter arc of radius 3.5 and a horizontal leg.
            Vec2f arc_center{cx - 1.0f, cy - 1.0f};
            // The arc starts at (cx - 4.5, cy - 1) and ends at (cx - 1, cy - 4.5), in line with
            // the two legs, so they join without a kink. Another radius or centre needs the legs
            // moved as well.
            std::vector<Vec2f> points{{cx - 4.5f, cy + 5.0f}};
            for (Vec2f point : arc_points(arc_center, 3.5f, 180.0f, 270.0f, 15.0f)) points.push_back(point);
            points.push_back({cx + 5.0f, cy - 4.5f});
            out.polyline(std::move(points), false, out.g, kPathLineWidth);
            break;
        }
        // The corner of kind 24 cut straight: the nodes sit where that arc begins and ends.
        case 25:
            out.polyline({{cx - 4.5f, cy + 4.5f}, {cx - 4.5f, cy - 1}, {cx - 1, cy - 4.5f}, {cx + 4.5f, cy - 4.5f}}, false,
                         out.g, kPathLineWidth);
            out.node({cx - 4.5f, cy - 1});
            out.node({cx - 1, cy - 4.5f});
            break;
        case 26:
            out.path_line({x0, cy + 2}, {cx - 2, cy - 2});
            out.path_line({cx + 2, cy - 2}, {x1, cy + 2});
            out.node({cx - 2, cy - 2});
            out.node({cx + 2, cy - 2});
            break;
        case 27:
            out.path_line({x0 + 1, cy}, {x1 - 1, cy});
            out.node({cx - 3, cy});
            out.node({cx + 3, cy});
            break;
        case 28:
            out.path_line({x0 + 1, cy}, {x1 - 1, cy});
            // Nodes 2.6 across and 4 apart leave 1.4 of the line visible between them.
            for (float dx : {-4.0f, 0.0f, 4.0f}) out.node({cx + dx, cy});
            break;
        case 29:
            out.path_line({cx, y0 + 0.5f}, {cx, y1 - 0.5f});
            for (float dy : {-4.0f, 0.0f, 4.0f}) out.node({cx, cy + dy});
            break;
        case 30:
            out.path_line({x0 + 2.5f, y1 - 1.0f}, {x1 - 2.5f, y0 + 1.0f});
            out.node(c);
            break;
        case 31:
            out.path_line({x0 + 1, cy + 3}, c);
            out.line(c, {x1 - 1, cy - 3}, out.g, 1.0f);
            out.node(c);
            // Centred 0.5 short of the line's end, the node still covers it and stays inside the
            // right edge.
            out.node({x1 - 1.5f, cy - 3});
            break;
        case 32:
            out.polyline({{cx - 4, cy + 4.5f}, {cx, cy - 5}, {cx + 4, cy + 4.5f}}, false, out.g, kPathLineWidth);
            break;
        case 33:
            out.circle(c, 5.0f, out.g, kPathLineWidth);
            out.node({cx - 5, cy});
            // A hollow square 2.8 across on the right of the circle, opposite the filled node on
            // the left.
            out.outline_rect({cx + 5 - 1.4f, cy - 1.4f}, {cx + 5 + 1.4f, cy + 1.4f}, out.g, kPathLineWidth);
            break;
        case 34:
            out.circle(c, 4.8f, out.g, kPathLineWidth);
            // The nodes reach 4.8 + 1.3 = 6.1 from the centre, inside the 6.5 that the area
            // allows.
            for (Vec2f point : {Vec2f{cx + 4.8f, cy}, Vec2f{cx, cy + 4.8f}, Vec2f{cx - 4.8f, cy}, Vec2f{cx, cy - 4.8f}}) {
                out.node(point);
            }
            break;
        case 35: {
            // Lowered a little so the larger node stays inside the area.
            Vec2f center{cx, cy + 0.2f};
            out.circle(center, 4.8f, out.g, kPathLineWidth);
            // The node's top edge is at 0.2 - 4.8 - 1.8 = -6.4 from cy; without the shift it would
            // be at -6.6, past the 6.5 limit.
            out.node({cx, center.y - 4.8f}, 1.8f);
            break;
        }
        case 36:
            out.circle(c, 4.8f, out.g, kPathLineWidth);
            out.node({cx - 4.8f, cy});
            // The stroke ends at the arrow's tip, and both barbs run back from there at 45°, 1.5
            // each way. Kind 37 mirrors this picture, node included.
            out.path_line({cx + 2.0f, cy}, {cx - 1.5f, cy});
            out.path_line({cx - 1.5f, cy}, {cx, cy - 1.5f});
            out.path_line({cx - 1.5f, cy}, {cx, cy + 1.5f});
            break;
        case 37:
            out.circle(c, 4.8f, out.g, kPathLineWidth);
            out.node({cx + 4.8f, cy});
            out.path_line({cx - 2.0f, cy}, {cx + 1.5f, cy});
            out.path_line({cx + 1.5f, cy}, {cx, cy - 1.5f});
            out.path_line({cx + 1.5f, cy}, {cx, cy + 1.5f});
            break;
        default:
            break;
    }
    return std::move(out.shapes);
}

}  // namespace tavorline
