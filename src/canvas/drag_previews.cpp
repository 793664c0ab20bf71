/*
 * Paints the overlays of an unfinished canvas gesture and of an unfinished Pen path onto a given
 * draw list. draw_drag_previews puts down the smart guides, then picks one helper by the kind of
 * the drag; draw_pen_preview works separately, from the Pen's points and handles and the pointer
 * position. Both read document coordinates from the app, map them to screen pixels and leave the
 * app unchanged, so a preview is rebuilt whole on every call. Line widths are fixed in screen
 * pixels, except for the brush stroke, which scales with the zoom.
 */
#include "canvas/drag_previews.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "app/editor_app.h"
#include "geometry/geometry.h"
#include "geometry/triangulate.h"
#include "ui/painter_colors.h"

namespace tavorline {

namespace {

// One draw call stays well under the 16-bit index limit: long freehand
// gestures are drawn through every n-th point.
constexpr std::size_t kMaxPreviewPoints = 6000;
// The lasso's fill is triangulated again on every call, so a longer lasso gets its outline alone.
constexpr std::size_t kMaxFilledLassoPoints = 2000;
constexpr ImU32 kSliceOutline = IM_COL32(0, 230, 120, 255);

ImVec2 screen_min(ImVec2 a, ImVec2 b) { return ImVec2(std::min(a.x, b.x), std::min(a.y, b.y)); }
ImVec2 screen_max(ImVec2 a, ImVec2 b) { return ImVec2(std::max(a.x, b.x), std::max(a.y, b.y)); }

// The step grows with the length of the gesture: 5999 points give step 1 and are all kept, 20000
// give step 4 and about 5000 are kept. The result can be shorter than the input, so indices into
// the document points don't fit it.
std::vector<ImVec2> to_screen(const std::vector<Vec2f>& points, const CanvasMapping& view) {
    const std::size_t step = points.size() / kMaxPreviewPoints + 1;
    std::vector<ImVec2> out;
    out.reserve(points.size() / step + 2);
    for (std::size_t i = 0; i < points.size(); i += step) out.push_back(view.to_screen(points[i]));
    // Without this the line could stop short of the pointer: with 20000 points and step 4 the loop
    // ends at index 19996, and index 19999 is added here.
    if (!points.empty() && (points.size() - 1) % step != 0) out.push_back(view.to_screen(points.back()));
    return out;
}

// Builds the ellipse in the draw list's current path, which must be empty on entry; the fill or
// stroke at the end empties it again. The last segment is left to the closing of the path, so the
// first point isn't repeated.
void ellipse_outline(ImDrawList* painter, ImVec2 centre, ImVec2 radii, ImU32 color, float thickness, bool filled) {
    const float largest = std::max(std::fabs(radii.x), std::fabs(radii.y));
    // One segment for every two pixels of the larger radius: 100 px gives 50. Small ellipses keep
    // 24 so they still look round, and 256 is reached at 512 px.
    const int segments = std::clamp(static_cast<int>(largest * 0.5f), 24, 256);
    for (int i = 0; i < segments; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        painter->PathLineTo(ImVec2(centre.x + radii.x * std::cos(angle), centre.y + radii.y * std::sin(angle)));
    }
    if (filled) painter->PathFillConvex(color);
    else painter->PathStroke(color, ImDrawFlags_Closed, thickness);
}

void marquee_preview(ImDrawList* painter, const EditorApp& app, ImVec2 a, ImVec2 b) {
    const ImU32 fill = to_im_color(scale_color(app.palette.selection, 0.15f));
    const ImU32 outline = to_im_color(app.palette.selection);
    const ImVec2 min = screen_min(a, b);
    const ImVec2 max = screen_max(a, b);
    if (app.tool == Tool::OvalMarquee) {
        const ImVec2 centre((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
        const ImVec2 radii((max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f);
        // Filling uses up the path, so the outline has to build it a second time.
        ellipse_outline(painter, centre, radii, fill, 1.0f, true);
        ellipse_outline(painter, centre, radii, outline, 1.0f, false);
        return;
    }
    painter->AddRectFilled(min, max, fill);
    painter->AddRect(min, max, outline);
}

void lasso_preview(ImDrawList* painter, const EditorApp& app, const CanvasDrag& drag, const CanvasMapping& view) {
    if (drag.points.size() < 2) return;
    const std::vector<ImVec2> screen = to_screen(drag.points, view);
    if (drag.points.size() > 2 && drag.points.size() <= kMaxFilledLassoPoints) {
        // When no triangles come back, the outline below still shows the lasso.
        if (auto triangles = triangulate_polygon(drag.points)) {
            const ImU32 fill = to_im_color(scale_color(app.palette.selection, 0.14f));
            for (const Triangle& t : *triangles) {
                // The triangles index the full document points, so the corners are mapped from
                // there and not taken from the possibly thinned screen list.
                painter->AddTriangleFilled(view.to_screen(drag.points[t.a]), view.to_screen(drag.points[t.b]),
                                           view.to_screen(drag.points[t.c]), fill);
            }
        }
    }
    painter->AddPolyline(screen.data(), static_cast<int>(screen.size()), to_im_color(app.palette.selection),
                         ImDrawFlags_Closed, 1.2f);
}

// The box shapes use the sorted corners, so a drag in any direction gives the same box; a line
// keeps its own start and end.
void shape_preview(ImDrawList* painter, const EditorApp& app, const CanvasDrag& drag, const CanvasMapping& view) {
    const ImVec2 a = view.to_screen(drag.start);
    const ImVec2 b = view.to_screen(drag.current);
    const ImVec2 min = screen_min(a, b);
    const ImVec2 max = screen_max(a, b);
    const ImU32 outline = to_im_color(app.palette.selection);
    switch (app.tool) {
        case Tool::Line: painter->AddLine(a, b, outline, 1.5f); break;
        case Tool::Rectangle:
        case Tool::Gradient: painter->AddRect(min, max, outline, 0.0f, 0, 1.2f); break;
        case Tool::RoundedRectangle: {
            // The corner radius is 12 document units, so it follows the zoom: 24 px at zoom 2,
            // held at 255 px from zoom 21.25 up.
            const float rounding = std::clamp(std::round(12.0f * view.zoom), 0.0f, 255.0f);
            painter->AddRect(min, max, outline, rounding, 0, 1.2f);
            break;
        }
        case Tool::Ellipse:
            ellipse_outline(painter, ImVec2((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f),
                            ImVec2((max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f), outline, 1.2f, false);
            break;
        case Tool::Polygon:
        case Tool::Star: {
            // The drag is the diameter: from (0,0) to (30,40) the centre is (15,20) and the radius
            // 25. The floor of 2 keeps a shape visible before the pointer has moved. A plain
            // polygon passes an inner ratio of 1.
            const Vec2f centre = (drag.start + drag.current) / 2.0f;
            const float radius = std::max(std::hypot(drag.current.x - drag.start.x, drag.current.y - drag.start.y) / 2.0f, 2.0f);
            const float inner = app.tool == Tool::Star ? app.star_inner_ratio : 1.0f;
            const auto corners = polygon_points(centre.x, centre.y, radius, app.polygon_sides, inner, 0.0f);
            const std::vector<ImVec2> screen = to_screen(corners, view);
            painter->AddPolyline(screen.data(), static_cast<int>(screen.size()), outline, ImDrawFlags_Closed, 1.2f);
            break;
        }
        case Tool::Slice:
        case Tool::Hotspot:
            painter->AddRectFilled(min, max,
                                   to_im_color(app.tool == Tool::Slice ? app.palette.slice_overlay : app.palette.hotspot_overlay));
            painter->AddRect(min, max, kSliceOutline, 0.0f, 0, 1.2f);
            break;
        default: break;
    }
}

void stroke_preview(ImDrawList* painter, const EditorApp& app, const CanvasDrag& drag, const CanvasMapping& view) {
    // An all-zero fill colour draws no stroke, and a single point makes no line yet.
    if (drag.points.size() < 2 || app.fill_color == Rgba{0, 0, 0, 0}) return;
    const std::vector<ImVec2> screen = to_screen(drag.points, view);
    // The brush size is in document units; the floor keeps a fine brush visible when zoomed out,
    // as size 4 at zoom 0.1 would be 0.4 px.
    const float width = std::max(app.brush_size * view.zoom, 1.0f);
    painter->AddPolyline(screen.data(), static_cast<int>(screen.size()), to_im_color(app.fill_color), 0, width);
}

// The smart guides a move snapped to, as thin lines across the page.
void smart_guides(ImDrawList* painter, const EditorApp& app, const CanvasMapping& view) {
    // Each guide is four document coordinates: x and y of one end, then x and y of the other.
    const ImU32 color = to_im_color(app.palette.guide);
    for (const auto& line : app.smart_guide_lines.lines) {
        painter->AddLine(view.to_screen({line[0], line[1]}), view.to_screen({line[2], line[3]}), color, 1.0f);
    }
}

}  // namespace

void draw_drag_previews(ImDrawList* painter, const EditorApp& app, const CanvasMapping& view) {
    // Painted before the drag is looked at, so the guides lie under the gesture's preview and
    // don't depend on its kind.
    smart_guides(painter, app, view);
    if (!app.drag) return;
    const CanvasDrag& drag = *app.drag;
    switch (drag.kind) {
        // The marquee needs just two mapped corners; the other helpers get the mapping because
        // they work on document points first.
        case DragKind::Marquee: marquee_preview(painter, app, view.to_screen(drag.start), view.to_screen(drag.current)); break;
        case DragKind::Lasso: lasso_preview(painter, app, drag, view); break;
        case DragKind::DrawShape: shape_preview(painter, app, drag, view); break;
        case DragKind::Stroke: stroke_preview(painter, app, drag, view); break;
        default: break;
    }
}

void draw_pen_preview(ImDrawList* painter, const EditorApp& app, const CanvasMapping& view) {
    if (app.tool != Tool::Pen || app.pen_points.empty()) return;
    // Copies, so that the pointer can join the path as a temporary last anchor without being
    // placed in the app.
    std::vector<Vec2f> points = app.pen_points;
    std::vector<PathHandles> handles = app.pen_handles;
    // Keeps one handle pair per point: missing ones are filled with default handles, surplus ones
    // dropped.
    handles.resize(points.size());
    if (app.pointer_doc_pos) {
        points.push_back(*app.pointer_doc_pos);
        handles.push_back(PathHandles{});
    }
    // Half a screen pixel in document units: 0.25 at zoom 2. The floor on the zoom keeps the
    // division away from zero.
    const float tolerance = 0.5f / std::max(view.zoom, 0.01f);
    const std::vector<Vec2f> flat = flatten_path(points, handles, false, tolerance);
    const ImU32 accent = to_im_color(app.palette.accent);
    // A single placed point with no pointer position has no line to show, but its anchor is still
    // drawn below.
    if (flat.size() >= 2) {
        const std::vector<ImVec2> screen = to_screen(flat, view);
        painter->AddPolyline(screen.data(), static_cast<int>(screen.size()), accent, 0, 1.2f);
    }
    const ImU32 white = IM_COL32(255, 255, 255, 255);
    for (std::size_t i = 0; i < app.pen_points.size(); ++i) {
        const ImVec2 p = view.to_screen(app.pen_points[i]);
        // The first anchor is larger, 7 px across against 5, so the start of the path stands out.
        const float half = i == 0 ? 3.5f : 2.5f;
        painter->AddRectFilled(ImVec2(p.x - half, p.y - half), ImVec2(p.x + half, p.y + half), accent, 1.0f);
        painter->AddRect(ImVec2(p.x - half, p.y - half), ImVec2(p.x + half, p.y + half), white, 1.0f);
    }
    // The index is checked against the app's own lists, since the resize above only evened out the
    // copies.
    if (app.pen_handle_drag && *app.pen_handle_drag < app.pen_points.size() &&
        *app.pen_handle_drag < app.pen_handles.size()) {
        const Vec2f anchor = app.pen_points[*app.pen_handle_drag];
        const Vec2f out = app.pen_handles[*app.pen_handle_drag].outgoing;
        // Compares the squared length, so a handle not yet pulled out of its anchor gets no line
        // or knob.
        if (out.x * out.x + out.y * out.y > kFloatEpsilon) {
            const ImU32 selection = to_im_color(app.palette.selection);
            const ImVec2 a = view.to_screen(anchor);
            const ImVec2 tip = view.to_screen(anchor + out);
            painter->AddLine(a, tip, selection, 1.0f);
            painter->AddRectFilled(ImVec2(tip.x - 3, tip.y - 3), ImVec2(tip.x + 3, tip.y + 3), to_im_color(app.palette.panel));
            painter->AddRect(ImVec2(tip.x - 3, tip.y - 3), ImVec2(tip.x + 3, tip.y + 3), selection);
        }
    }
}

}  // namespace tavorline
