/*
 * Paints one object of the page into an ImGui draw list, with its effects, editing marks and, for
 * a group, its children. An object is entered through draw_object; its colours are resolved once,
 * then std::visit picks the painter for its kind, and each painter maps document coordinates to
 * the screen through the PaintContext. Effects bracket the shape, some painted under it and some
 * over it, and the selection marks come last so that they lie on top. Which marks show depends on
 * the tool and on a SelectionLookup, a snapshot that selection_lookup takes of the app's selection
 * and that answers for each object without scanning the selection lists.
 */
#include "canvas/object_painter.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <numbers>

#include "app/canvas/handles.h"
#include "app/canvas/paint_rules.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "base/numeric.h"
#include "canvas/bitmap_textures.h"
#include "canvas/painter_primitives.h"
#include "doc/document.h"
#include "geometry/geometry.h"
#include "geometry/triangulate.h"
#include "ui/fonts.h"
#include "ui/painter_colors.h"
#include "ui/ui_text.h"

namespace tavorline {

namespace {

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kSymbolBox{70, 130, 210, 255};
constexpr Rgba kDiamondFill{244, 178, 54, 255};
constexpr Rgba kDiamondOutline{32, 24, 12, 255};
constexpr Rgba kLabelText{12, 16, 12, 255};
constexpr Rgba kSliceOutline{0, 225, 110, 255};
constexpr Rgba kHotspotOutline{0, 195, 255, 255};
// Half the side of a handle in screen points, so a handle is 6 points wide at every zoom.
constexpr float kHandleHalf = 3.0f;

struct ScreenRect {
    ImVec2 min;
    ImVec2 max;
};

// Sorts the corners after mapping, so a shape whose `min` and `max` are swapped, or a symbol with
// a negative scale, still gives a rectangle with min at the top left. The fills and the clip test
// of the slice tab count on that order.
ScreenRect screen_rect(const PaintContext& c, Vec2f a, Vec2f b) {
    ImVec2 p = c.to_screen(a), q = c.to_screen(b);
    return {ImVec2(std::min(p.x, q.x), std::min(p.y, q.y)), ImVec2(std::max(p.x, q.x), std::max(p.y, q.y))};
}

// The gradient painters ask this before they derive a radius or a band count from the size, where
// an infinite or NaN corner would spread into every vertex.
bool finite_rect(const ScreenRect& r) {
    return std::isfinite(r.min.x) && std::isfinite(r.min.y) && std::isfinite(r.max.x) && std::isfinite(r.max.y);
}

// A rectangle outline centred on its edges.
void stroke_rect(ImDrawList* painter, ImVec2 min, ImVec2 max, ImU32 color, float rounding, float thickness) {
    // The path is built by hand because ImDrawList::AddRect moves its corners half a pixel inward;
    // here the line straddles the given edges. A colour with zero alpha leaves before any path is
    // begun.
    if ((color & IM_COL32_A_MASK) == 0) return;
    painter->PathRect(min, max, rounding);
    painter->PathStroke(color, ImDrawFlags_Closed, thickness);
}

// The text as the fonts can show it, copied only when an emoji needs a stand-in.
std::string_view drawable(std::string_view text, std::string& storage) {
    // In UTF-8 a byte from 0xF0 up starts a four-byte character, and 0xEF starts U+F000 to U+FFFF,
    // where the emoji variation selector lies. Text without such bytes, "é" (C3 A9) for one, is
    // returned as it came. The view points into `text` or `storage`, so both must outlive it.
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0xF0 || byte == 0xEF) {
            storage = ui_text(text);
            return storage;
        }
    }
    return text;
}

// The tools under which a selected object shows its bounds and resize handles; the gradient tool
// has marks of its own in draw_overlays.
bool is_selection_tool(Tool tool) {
    return tool == Tool::Pointer || tool == Tool::Subselection || tool == Tool::ScaleTransform;
}

// Half a screen point in document units: 0.25 at zoom 2, 5 at zoom 0.1. The floor on the zoom caps
// it at 50, so a zoom of 0 doesn't divide by zero.
float doc_tolerance(float zoom) { return 0.5f / std::max(zoom, 0.01f); }

// Keeps the count and order of the points, so triangle indices made from the document points also
// fit the screen points. Whatever `out` held before is dropped.
void map_points(const PaintContext& c, const std::vector<Vec2f>& points, std::vector<ImVec2>& out) {
    out.clear();
    out.reserve(points.size());
    for (Vec2f p : points) out.push_back(c.to_screen(p));
}

// With no points the box stays inside out, `lo` at infinity and `hi` at minus infinity, so callers
// pass at least one point.
void bounding_box(const std::vector<ImVec2>& points, ImVec2& lo, ImVec2& hi) {
    lo = ImVec2(INFINITY, INFINITY);
    hi = ImVec2(-INFINITY, -INFINITY);
    for (ImVec2 p : points) {
        lo = ImVec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = ImVec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
}

// The gradient fill of a rectangle: 4 corners, or four 8-point quarter arcs
// when the corners are rounded, behind the centre, as a fan.
void fill_rect_gradient(const PaintContext& c, const ScreenRect& r, float radius, const GradientFill& gradient,
                        float opacity) {
    if (!finite_rect(r)) return;
    float w = r.max.x - r.min.x, h = r.max.y - r.min.y;
    // A corner can't take more than half the shorter side: a 40 by 20 rectangle asked for a radius
    // of 15 gets 10, and the arcs of neighbouring corners meet without crossing.
    radius = clamp_value(radius, 0.0f, std::min(w, h) * 0.5f);
    std::vector<ImVec2> points;
    points.emplace_back((r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f);
    if (radius <= 0.5f) {
        points.insert(points.end(), {r.min, ImVec2(r.max.x, r.min.y), r.max, ImVec2(r.min.x, r.max.y)});
    } else {
        // Top right, bottom right, bottom left, top left: the same order as `starts`. As y grows
        // downward on screen, -90 degrees points up and growing angles run clockwise, so the four
        // arcs follow one another around the outline. Reordering one array without the other would
        // cross it.
        const ImVec2 centres[4] = {ImVec2(r.max.x - radius, r.min.y + radius), ImVec2(r.max.x - radius, r.max.y - radius),
                                   ImVec2(r.min.x + radius, r.max.y - radius), ImVec2(r.min.x + radius, r.min.y + radius)};
        const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        for (int arc = 0; arc < 4; ++arc) {
            for (int k = 0; k < 8; ++k) {
                // Eight points make seven steps, so both ends of the quarter are included: the
                // first arc runs from -90 to 0 degrees, and the next starts at 0 around its own
                // centre.
                float angle = (starts[arc] + static_cast<float>(k) * 90.0f / 7.0f) * std::numbers::pi_v<float> / 180.0f;
                points.emplace_back(centres[arc].x + radius * std::cos(angle), centres[arc].y + radius * std::sin(angle));
            }
        }
    }
    // The count leaves out the centre at index 0: 4 for square corners, 32 for rounded ones.
    std::vector<Triangle> triangles = fan_triangles(points.size() - 1);
    fill_polygon_gradient(c.painter, r.min, r.max, points, triangles, gradient, opacity);
}

// Puts the centre at index 0 and the outline behind it, the layout the fan's indices refer to.
// Every outline point must be in straight view of the centre, or the triangles would spill outside
// the shape. The frame is the box the gradient is laid out in, and is given apart because the
// outline's points needn't touch it.
void fill_fan_gradient(const PaintContext& c, ImVec2 center, const std::vector<ImVec2>& outline, ImVec2 frame_min,
                       ImVec2 frame_max, const GradientFill& gradient, float opacity) {
    std::vector<ImVec2> points;
    points.reserve(outline.size() + 1);
    points.push_back(center);
    points.insert(points.end(), outline.begin(), outline.end());
    std::vector<Triangle> triangles = fan_triangles(outline.size());
    fill_polygon_gradient(c.painter, frame_min, frame_max, points, triangles, gradient, opacity);
}

// What the painters need of an object's colours, resolved once per object so that no painter
// applies the opacity to them again. Gradients and bitmaps aren't covered by it and take the
// opacity separately.
struct ObjectColors {
    Rgba fill;       // black without a fill: only a text uses it
    Rgba symbol;     // the symbol box
    Rgba stroke;     // transparent without a stroke
    bool has_fill = false;
    bool outlined = false;  // the closed kinds' stroke rule
    float stroke_width = 0.6f;
};

ObjectColors object_colors(const Obj& object, float opacity, float zoom) {
    ObjectColors colors;
    colors.has_fill = object.fill.has_value();
    colors.fill = object.fill ? color_at_opacity(*object.fill, opacity) : kBlack;
    colors.symbol = object.fill ? colors.fill : kSymbolBox;
    colors.stroke = object.stroke ? color_at_opacity(*object.stroke, opacity) : Rgba{};
    // Needs both a stroke and a positive width. Lines and open paths don't ask for it: they draw
    // at the width screen_stroke_width gives, and without a stroke their colour is transparent.
    colors.outlined = object.stroke.has_value() && object.width > 0.0f;
    colors.stroke_width = screen_stroke_width(object.width, zoom);
    return colors;
}

void paint_rect(const PaintContext& c, const Obj& object, const Rect& shape, const ObjectColors& colors, float opacity) {
    ScreenRect r = screen_rect(c, shape.min, shape.max);
    float radius = shape.corner_radius * c.zoom;
    // The solid fill and the outline share this adjusted radius, so their corners coincide; the
    // gradient fill takes the plain one and does its own clamping.
    float rounding = screen_corner_radius(radius);
    // A gradient takes precedence over a solid fill, as in the other closed kinds; the two are
    // never both painted.
    if (object.gradient) {
        fill_rect_gradient(c, r, radius, *object.gradient, opacity);
    } else if (colors.has_fill) {
        ImU32 fill = to_im_color(colors.fill);
        if (fill & IM_COL32_A_MASK) c.painter->AddRectFilled(r.min, r.max, fill, rounding);
    }
    if (colors.outlined) stroke_rect(c.painter, r.min, r.max, to_im_color(colors.stroke), rounding, colors.stroke_width);
}

void paint_ellipse(const PaintContext& c, const Obj& object, const Ellipse& shape, const ObjectColors& colors,
                   float opacity) {
    ImVec2 center = c.to_screen(shape.center);
    // A radius may be negative; its size alone matters for the outline and for the gradient's
    // frame, whose corners would otherwise swap.
    ImVec2 radius(std::fabs(shape.radius.x) * c.zoom, std::fabs(shape.radius.y) * c.zoom);
    if (object.gradient) {
        std::vector<ImVec2> outline;
        outline.reserve(64);
        // Stops one step short of the full turn, since an angle of 2 pi would repeat the first
        // point.
        for (int i = 0; i < 64; ++i) {
            float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 64.0f;
            outline.emplace_back(center.x + radius.x * std::cos(angle), center.y + radius.y * std::sin(angle));
        }
        fill_fan_gradient(c, center, outline, ImVec2(center.x - radius.x, center.y - radius.y),
                          ImVec2(center.x + radius.x, center.y + radius.y), *object.gradient, opacity);
    } else if (colors.has_fill) {
        fill_ellipse(c.painter, center, radius, to_im_color(colors.fill));
    }
    if (colors.outlined) stroke_ellipse(c.painter, center, radius, to_im_color(colors.stroke), colors.stroke_width);
}

void paint_polygon(const PaintContext& c, const Obj& object, const Polygon& shape, const ObjectColors& colors,
                   float opacity) {
    std::vector<ImVec2> vertices;
    map_points(c, polygon_points(shape.center.x, shape.center.y, shape.radius, shape.sides, shape.star_inner,
                                 shape.angle_rad),
               vertices);
    ImVec2 center = c.to_screen(shape.center);
    if (object.gradient) {
        ImVec2 lo, hi;
        // The gradient spans the box of the vertices themselves, not the circle of `radius` they
        // are derived from.
        bounding_box(vertices, lo, hi);
        fill_fan_gradient(c, center, vertices, lo, hi, *object.gradient, opacity);
    } else if (colors.has_fill) {
        fill_star_polygon(c.painter, vertices, shape.star_inner, center, colors.fill);
    }
    if (colors.outlined) stroke_polyline(c.painter, vertices, true, to_im_color(colors.stroke), colors.stroke_width);
}

void paint_path(const PaintContext& c, const Obj& object, const Path& shape, const ObjectColors& colors,
                float opacity) {
    if (shape.points.size() < 2) return;
    // Flattened in document units with a tolerance that follows the zoom, so curves stay smooth
    // when enlarged. Moving the view alone leaves `flat` as it was, and the cached triangles with
    // it; a new zoom can change the points and so call for new triangles.
    std::vector<Vec2f> flat = flatten_path(shape.points, shape.handles, shape.closed, doc_tolerance(c.zoom));
    std::vector<ImVec2> screen;
    map_points(c, flat, screen);
    ImU32 stroke = to_im_color(colors.stroke);
    // An open path is only stroked: its fill and gradient are ignored, and it returns before
    // anything is triangulated.
    if (!shape.closed) {
        stroke_polyline(c.painter, screen, false, stroke, colors.stroke_width);
        return;
    }
    if (object.gradient || colors.has_fill) {
        // Reused until the outline or the tolerance changes.
        auto triangles = cached_triangulation(object.triangulation, flat);
        // The triangles index `flat`, and `screen` holds the same points in the same order, so
        // they serve for both. Without triangles the fill is left out and the outline is still
        // drawn.
        if (triangles && object.gradient) {
            ImVec2 lo, hi;
            bounding_box(screen, lo, hi);
            fill_polygon_gradient(c.painter, lo, hi, screen, *triangles, *object.gradient, opacity);
        } else if (triangles) {
            fill_polygon(c.painter, screen, *triangles, colors.fill);
        }
    }
    if (colors.outlined) stroke_polyline(c.painter, screen, true, stroke, colors.stroke_width);
}

void paint_text(const PaintContext& c, const Text& shape, const ObjectColors& colors) {
    if (!c.fonts || shape.text.empty()) return;
    float size = screen_text_size(shape.size, c.zoom);
    ImFont* font = canvas_font_for(*c.fonts, size);
    if (!font) return;
    std::string storage;
    std::string_view shown = drawable(shape.text, storage);
    ImVec2 block = measure_text_block(font, size, shown);
    ImVec2 at = c.to_screen(shape.at);
    // `at` is the bottom left corner of the text block while painting starts at its top: with `at`
    // on screen at y 200 and a block 30 high, the text begins at y 170.
    paint_text_block(c.painter, font, size, ImVec2(at.x, at.y - block.y), to_im_color(colors.fill), shown);
}

void paint_gradient_shape(const PaintContext& c, const Gradient& shape, const ObjectColors& colors, float opacity) {
    ScreenRect r = screen_rect(c, shape.min, shape.max);
    if (!finite_rect(r)) return;
    float h = r.max.y - r.min.y;
    if (shape.radial) {
        paint_radial_gradient(c.painter, r.min, r.max, shape.from, shape.to, opacity, c.covered ? &*c.covered : nullptr);
    } else {
        // Square-cornered bands (no anti-aliased fringe), each one's bottom
        // the next one's top to the bit: each pixel row belongs to one band,
        // so a translucent colour is blended once.
        int bands = gradient_band_count(h);
        // A band's bottom and the next one's top come from the same call with the same index,
        // hence equal to the bit. With 4 bands over a height of 100 the edges lie at 0, 25, 50 and
        // 75 from the top; the last bottom is r.max.y itself, as the computed sum could round to
        // either side of it.
        auto edge = [&](int i) { return r.min.y + h * static_cast<float>(i) / static_cast<float>(bands); };
        for (int i = 0; i < bands; ++i) {
            // Taken at the band's top edge, so 4 bands are coloured at 0, 0.25, 0.5 and 0.75.
            float t = static_cast<float>(i) / static_cast<float>(bands);
            c.painter->AddRectFilled(ImVec2(r.min.x, edge(i)), ImVec2(r.max.x, i + 1 == bands ? r.max.y : edge(i + 1)),
                                     to_im_color(gradient_shape_color(shape.from, shape.to, t, opacity)));
        }
    }
    if (colors.outlined) stroke_rect(c.painter, r.min, r.max, to_im_color(colors.stroke), 0.0f, colors.stroke_width);
}

void paint_bitmap(const PaintContext& c, const Bitmap& shape, float opacity) {
    auto texture = bitmap_texture(*c.app, shape);
    if (!texture) return;
    // Clamped before the cast: an opacity of 1.2 would give 306 and becomes 255.
    auto alpha = saturate_cast<std::uint8_t>(clamp_value(opacity * 255.0f, 0.0f, 255.0f));
    // These corners aren't sorted as screen_rect would sort them, so with a negative size `b` lies
    // left of or above `a` when the texture is drawn.
    ImVec2 a = c.to_screen(shape.at), b = c.to_screen(shape.at + shape.size);
    draw_bitmap_texture(c.painter, *texture, a, b, alpha);
}

void paint_slice(const PaintContext& c, const Obj& object, const Slice& shape) {
    const Palette& palette = c.app->palette;
    ScreenRect r = screen_rect(c, shape.min, shape.max);
    Rgba outline = shape.is_hotspot ? kHotspotOutline : kSliceOutline;
    c.painter->AddRectFilled(r.min, r.max, to_im_color(shape.is_hotspot ? palette.hotspot_overlay : palette.slice_overlay));
    stroke_rect(c.painter, r.min, r.max, to_im_color(outline), 0.0f, 1.0f);
    if (!c.label_font) return;
    constexpr float kLabelSize = 10.0f;
    const std::string& caption = shape.url.empty() ? object.name : shape.url;
    std::string storage;
    // The 8 points are the padding, 4 on each side. The floor of 48 keeps a caption readable on a
    // narrow slice: one 30 points wide would leave 22, so its tab may reach past its right edge.
    std::string label = elide_text_to_width(c.label_font, kLabelSize, drawable(caption, storage),
                                            std::max(r.max.x - r.min.x - 8.0f, 48.0f));
    ImVec2 size = measure_text_block(c.label_font, kLabelSize, label);
    ImVec2 tab_min(r.min.x, r.max.y + 1.0f), tab_max(r.min.x + size.x + 8.0f, r.max.y + 14.0f);
    // The draw list's current clip rectangle. A tab wholly outside it is dropped here, before its
    // box and glyphs add vertices that couldn't be seen.
    ImVec4 clip = c.painter->_CmdHeader.ClipRect;
    if (tab_max.x < clip.x || tab_min.x > clip.z || tab_max.y < clip.y || tab_min.y > clip.w) return;
    c.painter->AddRectFilled(tab_min, tab_max, to_im_color(outline));
    float y = (tab_min.y + tab_max.y - size.y) * 0.5f;
    paint_text_block(c.painter, c.label_font, kLabelSize, ImVec2(r.min.x + 4.0f, y), to_im_color(kLabelText), label);
}

void paint_symbol(const PaintContext& c, const SymbolInstance& shape, const ObjectColors& colors) {
    // An instance is drawn as a labelled box in place of the symbol's own content: kSymbolUnit on
    // each side, times the scale of that axis.
    Vec2f far = shape.at + Vec2f{kSymbolUnit * shape.scale.x, kSymbolUnit * shape.scale.y};
    ScreenRect r = screen_rect(c, shape.at, far);
    c.painter->AddRectFilled(r.min, r.max, to_im_color(colors.symbol), 2.0f);
    stroke_rect(c.painter, r.min, r.max, to_im_color(c.app->palette.accent), 2.0f, 1.5f);
    if (!c.label_font) return;
    // Ids count from 0 and labels from 1, so id 0 reads "SYM #1".
    std::string label = fmt::format("SYM #{}", shape.symbol_id + 1);
    ImVec2 size = measure_text_block(c.label_font, 10.0f, label);
    ImVec2 at((r.min.x + r.max.x - size.x) * 0.5f, (r.min.y + r.max.y - size.y) * 0.5f);
    paint_text_block(c.painter, c.label_font, 10.0f, at, IM_COL32_WHITE, label);
}

void handle_square(ImDrawList* painter, ImVec2 at, ImU32 fill, ImU32 outline, float thickness, float rounding = 0.0f) {
    ImVec2 lo(at.x - kHandleHalf, at.y - kHandleHalf), hi(at.x + kHandleHalf, at.y + kHandleHalf);
    // Only an opaque outline can take the short way. A translucent one has to blend with the fill
    // along its inner half, which the two nested squares wouldn't show.
    if (rounding <= 0.0f && (outline & IM_COL32_A_MASK) == IM_COL32_A_MASK) {
        // A square outline is the outline's square with the fill's inside it:
        // 8 vertices instead of 20, which counts when every object of a big
        // page shows its eight handles.
        const float half = thickness * 0.5f;
        // With a thickness of 1.2 the outer square reaches 3.6 points from the centre and the
        // inner one 2.4, leaving a ring 1.2 wide centred on the handle's edge at 3. The outline's
        // square must come first, or it would cover the fill.
        painter->AddRectFilled(ImVec2(lo.x - half, lo.y - half), ImVec2(hi.x + half, hi.y + half), outline);
        painter->AddRectFilled(ImVec2(lo.x + half, lo.y + half), ImVec2(hi.x - half, hi.y - half), fill);
        return;
    }
    painter->AddRectFilled(lo, hi, fill, rounding);
    stroke_rect(painter, lo, hi, outline, rounding, thickness);
}

void diamond(ImDrawList* painter, ImVec2 at) {
    // Clockwise on screen, from the top: ImGui's anti-aliased convex fill relies on that winding
    // to put its fringe on the outside. The offsets are in screen points, so the mark keeps its
    // size at every zoom.
    const ImVec2 points[4] = {ImVec2(at.x, at.y - 5.0f), ImVec2(at.x + 5.0f, at.y), ImVec2(at.x, at.y + 5.0f),
                              ImVec2(at.x - 5.0f, at.y)};
    painter->AddConvexPolyFilled(points, 4, to_im_color(kDiamondFill));
    painter->AddPolyline(points, 4, to_im_color(kDiamondOutline), ImDrawFlags_Closed, 1.2f);
}

void draw_overlays(const PaintContext& c, const Obj& object, std::size_t layer_index, std::size_t object_index) {
    const EditorApp& app = *c.app;
    const Palette& palette = app.palette;
    ImU32 selection = to_im_color(palette.selection);
    // This test covers objects selected in other layers too, whereas the gradient handles further
    // down are kept to the active layer.
    if (is_selection_tool(app.tool) && c.selection->selected(layer_index, object_index)) {
        if (auto bounds = object_bounds(object)) {
            ScreenRect r = screen_rect(c, bounds->min, bounds->max);
            stroke_rect(c.painter, r.min, r.max, selection, 0.0f, 1.0f);
            for (Vec2f handle : resize_handle_positions(*bounds)) {
                handle_square(c.painter, c.to_screen(handle), IM_COL32_WHITE, selection, 1.2f);
            }
        }
        if (const auto* rect = std::get_if<Rect>(&object.kind)) diamond(c.painter, c.to_screen(corner_radius_handle(*rect)));
        if (const auto* polygon = std::get_if<Polygon>(&object.kind)) {
            diamond(c.painter, c.to_screen(star_inner_handle(*polygon)));
        }
        const auto* path = std::get_if<Path>(&object.kind);
        if (app.tool == Tool::Subselection && path) {
            // The shorter of the two lists, so that a path whose points and handles differ in
            // number is never read past the end of either.
            std::size_t count = std::min(path->points.size(), path->handles.size());
            for (std::size_t i = 0; i < count; ++i) {
                ImVec2 node = c.to_screen(path->points[i]);
                bool chosen = std::find(app.selected_points.begin(), app.selected_points.end(), i) != app.selected_points.end();
                if (chosen) {
                    for (Vec2f offset : {path->handles[i].incoming, path->handles[i].outgoing}) {
                        // A handle drawn in onto its node has no length; its square would only sit
                        // on the node's place, so it is left out. The squared length is compared,
                        // which saves a root.
                        if (offset.x * offset.x + offset.y * offset.y <= kFloatEpsilon) continue;
                        ImVec2 tip = c.to_screen(path->points[i] + offset);
                        c.painter->AddLine(node, tip, selection, 1.0f);
                        handle_square(c.painter, tip, to_im_color(palette.panel), selection, 1.0f);
                    }
                }
                // Painted after the handles' lines, so the node covers the ends that start at its
                // centre. The rounding of 1 sends it through the path-stroked branch of
                // handle_square.
                handle_square(c.painter, node, chosen ? selection : to_im_color(palette.accent), IM_COL32_WHITE, 1.0f, 1.0f);
            }
        }
    }
    if (app.tool == Tool::Gradient && object.gradient && c.selection->selected_in_active_layer(layer_index, object_index)) {
        if (auto bounds = object_bounds(object)) {
            auto [start, end] = gradient_handle_positions(*object.gradient, *bounds);
            ImVec2 a = c.to_screen(start), b = c.to_screen(end);
            c.painter->AddLine(a, b, to_im_color(palette.accent), 1.5f);
            // The line is already drawn, so the discs cover its ends. The coloured disc is 2
            // points smaller in radius than the white one, which leaves a white ring around the
            // stop and shows through a translucent stop colour.
            for (auto [at, stop] : {std::pair{a, object.gradient->start}, std::pair{b, object.gradient->end}}) {
                c.painter->AddCircleFilled(at, 6.0f, IM_COL32_WHITE);
                c.painter->AddCircleFilled(at, 4.0f, to_im_color(stop));
                c.painter->AddCircle(at, 6.0f, to_im_color(palette.text), 0, 1.0f);
            }
        }
    }
}

// Paints in a fixed order: effects under, shape, effects over, then marks. `child` is true inside
// a group, where both indices still name the group and not the child.
void draw_object_at(const PaintContext& c, const Obj& object, float opacity, std::size_t layer_index,
                    std::size_t object_index, bool overlays_off, bool child) {
    bool has_effects = !object.effects.empty();
    std::optional<Bounds> bounds_for_effects;
    // Bounds are worked out only for an object with effects. When it has none, an empty group
    // perhaps, both effect passes are skipped together.
    if (has_effects) bounds_for_effects = object_bounds(object);
    if (bounds_for_effects) paint_effects_under(c, object, opacity);

    ObjectColors colors = object_colors(object, opacity, c.zoom);
    std::visit(
        [&](const auto& shape) {
            using S = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<S, Rect>) paint_rect(c, object, shape, colors, opacity);
            else if constexpr (std::is_same_v<S, Ellipse>) paint_ellipse(c, object, shape, colors, opacity);
            else if constexpr (std::is_same_v<S, Line>) {
                // A line has no closed outline, so `outlined` isn't asked; zero alpha, which a
                // missing stroke gives, is what keeps it from being drawn.
                ImU32 stroke = to_im_color(colors.stroke);
                if (stroke & IM_COL32_A_MASK) c.painter->AddLine(c.to_screen(shape.a), c.to_screen(shape.b), stroke, colors.stroke_width);
            } else if constexpr (std::is_same_v<S, Polygon>) paint_polygon(c, object, shape, colors, opacity);
            else if constexpr (std::is_same_v<S, Path>) paint_path(c, object, shape, colors, opacity);
            else if constexpr (std::is_same_v<S, Text>) paint_text(c, shape, colors);
            else if constexpr (std::is_same_v<S, Gradient>) paint_gradient_shape(c, shape, colors, opacity);
            else if constexpr (std::is_same_v<S, Bitmap>) paint_bitmap(c, shape, opacity);
            else if constexpr (std::is_same_v<S, Slice>) {
                // Slices and hotspots are editing aids, so they go with the overlays as well as
                // with the web layers' own switch.
                if (!overlays_off && c.app->show_web_layers) paint_slice(c, object, shape);
            } else if constexpr (std::is_same_v<S, SymbolInstance>) paint_symbol(c, shape, colors);
            else if constexpr (std::is_same_v<S, Group>) {
                // Children paint in list order, later ones over earlier ones, with the opacity
                // given to the group. A group within a group comes through here again, to any
                // depth.
                for (std::size_t k = 0; k < shape.children.size(); ++k) {
                    draw_object_at(c, shape.children[k], opacity, layer_index, object_index, overlays_off, true);
                }
            }
        },
        object.kind);

    if (bounds_for_effects) paint_effects_over(c, object);
    // A child's index could equal a selected object's index: children get no overlays.
    if (!overlays_off && !child) draw_overlays(c, object, layer_index, object_index);
}

}  // namespace

bool SelectionLookup::selected_in_active_layer(std::size_t layer, std::size_t index) const {
    // The bounds check makes an index past the snapshot, such as that of an object added since,
    // count as not selected.
    return layer == active_layer && index < in_active_layer.size() && in_active_layer[index];
}

bool SelectionLookup::selected(std::size_t layer, std::size_t index) const {
    if (selected_in_active_layer(layer, index)) return true;
    if (cross_layer.empty()) return false;
    // Works only on a list sorted by layer and then index, as selection_lookup leaves it; a lookup
    // filled in another way must be sorted too.
    return std::binary_search(cross_layer.begin(), cross_layer.end(), std::pair{layer, index});
}

// Copies the selection as it is now, so it has to be taken again once the selection, the active
// layer or its number of objects changes. It turns the active layer's selection into one flag per
// object: with 6 objects, a primary of 2 and a selection of 2 and 5, flags 2 and 5 are set, and
// naming 2 twice does no harm.
SelectionLookup selection_lookup(const EditorApp& app) {
    SelectionLookup lookup;
    lookup.active_layer = active_layer_index(app);
    const Layer* layer = active_layer_ref(app);
    std::size_t count = layer ? layer->objects.size() : 0;
    lookup.in_active_layer.assign(count, false);
    auto mark = [&](std::size_t index) {
        // A selected index beyond the layer's objects is ignored rather than written past the
        // flags; without an active layer the count is 0 and nothing is marked.
        if (index < count) lookup.in_active_layer[index] = true;
    };
    if (app.primary_selection) mark(*app.primary_selection);
    for (std::size_t index : app.selection) mark(index);
    lookup.cross_layer = app.cross_layer_selection;
    std::sort(lookup.cross_layer.begin(), lookup.cross_layer.end());
    return lookup;
}

// For objects that stand directly in a layer, as the indices are matched against the selection.
// The context's `selection` must be set whenever overlays are on, since the marks read it without
// a check.
void draw_object(const PaintContext& context, const Obj& object, float opacity, std::size_t layer_index,
                 std::size_t object_index, bool overlays_off) {
    draw_object_at(context, object, opacity, layer_index, object_index, overlays_off, false);
}

}  // namespace tavorline
