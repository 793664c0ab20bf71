/*
 * Turns zoom steps, wheel movement and pointer state into changes of the document's zoom and pan,
 * and decides whether the canvas or something above it gets the pointer. Pan is measured from the
 * canvas centre, so a pan of zero centres the page, and the zoom code solves the page origin
 * formula for pan. Wheel input reaches the zoom through the scroll function, which otherwise moves
 * the pan within limits that depend on page and canvas size. A wheel turn with Alt also sets a
 * latch that the two pan tests read later.
 */
#include "app/canvas/view_math.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/view.h"
#include "base/numeric.h"
#include "doc/document.h"

namespace tavorline {

namespace {

Vec2f center_of(const Bounds& r) { return Vec2f{(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f}; }
float width_of(const Bounds& r) { return r.max.x - r.min.x; }
float height_of(const Bounds& r) { return r.max.y - r.min.y; }

bool inside(const Bounds& r, Vec2f p) { return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y; }

long long whole(float value) { return saturate_cast<long long>(std::round(value)); }

// The dominant component of a delta: x when it is larger in magnitude, else y.
float dominant(Vec2f delta) { return std::fabs(delta.x) > std::fabs(delta.y) ? delta.x : delta.y; }

}  // namespace

// With the canvas centre at x 400, no pan and a page 1000 wide at zoom 0.5, the left edge lands at
// 400 - 250 = 150.
Vec2f page_origin(const Bounds& canvas, Vec2f pan, Vec2f page_size, float zoom) {
    Vec2f c = center_of(canvas);
    return Vec2f{c.x + pan.x - page_size.x * zoom * 0.5f, c.y + pan.y - page_size.y * zoom * 0.5f};
}

Vec2f view_page_size(const Document& doc) {
    const Page& page = current_page_ref(doc);
    // Far beyond any real page, and small enough that every screen position stays finite.
    constexpr float kLargestShownSide = 1e7f;
    auto side = [](float v) { return std::isfinite(v) ? clamp_value(v, 0.0f, kLargestShownSide) : 0.0f; };
    return Vec2f{side(page.width), side(page.height)};
}

void sanitize_view(Document& doc) {
    doc.zoom = std::isnan(doc.zoom) ? 1.0f : clamp_value(doc.zoom, kMinZoom, kMaxZoom);
    if (!std::isfinite(doc.pan.x) || !std::isfinite(doc.pan.y)) doc.pan = {0.0f, 0.0f};
}

void zoom_canvas_at(EditorApp& app, float factor, Vec2f pointer, const Bounds& canvas) {
    Document& doc = app.doc;
    Vec2f size = view_page_size(doc);
    float zoom = doc.zoom;
    float next = clamp_value(zoom * factor, kMinZoom, kMaxZoom);
    // A product that is not a number keeps the old zoom, whatever the clamp made of it.
    if (std::isnan(zoom * factor)) next = zoom;
    bool fits = size.x * next <= width_of(canvas) - 48.0f && size.y * next <= height_of(canvas) - 48.0f;
    if (fits && !app.infinite_canvas) {
        // Each zoom step that fits pulls the page closer to the centre, and the rest snaps to
        // zero: a horizontal pan of 10 goes to 4.5, 2.025 and then 0.
        doc.pan = doc.pan * 0.45f;
        if (std::hypot(doc.pan.x, doc.pan.y) < 2.0f) doc.pan = {0.0f, 0.0f};
    } else {
        // The document point under the pointer before the zoom stays under it.
        Vec2f origin = page_origin(canvas, doc.pan, size, zoom);
        // This offset is in document pixels and must use the old zoom, which is why the document's
        // zoom is overwritten only at the end.
        Vec2f d = (pointer - origin) / zoom;
        Vec2f c = center_of(canvas);
        doc.pan = Vec2f{pointer.x - c.x + size.x * next * 0.5f - d.x * next,
                        pointer.y - c.y + size.y * next * 0.5f - d.y * next};
        if (!std::isfinite(doc.pan.x) || !std::isfinite(doc.pan.y)) doc.pan = {0.0f, 0.0f};
    }
    doc.zoom = next;
    app.status = fmt::format("Zoom: {}% (Ctrl+Scroll)", whole(next * 100.0f));
}

float pan_limit(float page_extent, float canvas_extent, bool infinite_canvas) {
    if (infinite_canvas) return 100000.0f;
    // A page 1000 px wide on an 800 px canvas may pan (1000 - 440) / 2 + 140 = 420 px either way;
    // one of 200 px gets 20, raised to 60.
    float limit = (page_extent - 0.55f * canvas_extent) / 2.0f + 140.0f;
    return std::isnan(limit) ? 60.0f : std::max(limit, 60.0f);
}

bool scroll_canvas(EditorApp& app, Vec2f delta, ScrollModifiers modifiers, Vec2f pointer, const Bounds& canvas) {
    // Written as a negated comparison so that a delta that is not a number is dropped too.
    if (!(delta.x * delta.x + delta.y * delta.y > 0.05f)) return false;
    if (modifiers.ctrl) {
        zoom_canvas_at(app, dominant(delta) > 0.0f ? kZoomInStep : kZoomOutStep, pointer, canvas);
        return true;
    }
    Document& doc = app.doc;
    if (modifiers.alt) {
        app.alt_pan_latched = true;
        // The hand pan is not held to the pan limits, unlike the scrolling below.
        doc.pan = doc.pan + delta * 1.25f;
        app.status = "Hand Pan active (move mouse while holding Alt, or middle-drag to pan)";
        return false;
    }
    Vec2f size = view_page_size(doc);
    float page_w = size.x * doc.zoom;
    float page_h = size.y * doc.zoom;
    float limit_x = pan_limit(page_w, width_of(canvas), app.infinite_canvas);
    float limit_y = pan_limit(page_h, height_of(canvas), app.infinite_canvas);
    // An axis that is off centre by more than 1 px stays scrollable even when the page fits;
    // otherwise the next wheel turn would snap its pan to zero.
    bool scroll_x = page_w > width_of(canvas) - 64.0f || std::fabs(doc.pan.x) > 1.0f || app.infinite_canvas;
    bool scroll_y = page_h > height_of(canvas) - 64.0f || std::fabs(doc.pan.y) > 1.0f || app.infinite_canvas;
    if (modifiers.shift) {
        if (scroll_x) {
            doc.pan.x = clamp_value(doc.pan.x + dominant(delta) * 1.4f, -limit_x, limit_x);
            // The sign is flipped to show a scroll position: a pan of -70 reads as +70.
            app.status = fmt::format("Horizontal scroll: X {:+} px (Shift+Scroll)", whole(-doc.pan.x));
        } else {
            doc.pan.x = 0.0f;
            app.status = "Canvas fits horizontally — Ctrl+Scroll to zoom in before horizontal scrolling";
        }
        return false;
    }
    if (scroll_y) doc.pan.y = clamp_value(doc.pan.y + delta.y * 1.4f, -limit_y, limit_y);
    else doc.pan.y = 0.0f;
    // Sideways drift of 0.1 or less is ignored while scrolling vertically.
    if (std::fabs(delta.x) > 0.1f && scroll_x) doc.pan.x = clamp_value(doc.pan.x + delta.x * 1.4f, -limit_x, limit_x);
    if (!scroll_x && !scroll_y) {
        app.status = "Canvas fits in window — use Ctrl+Scroll to zoom in/out, or Alt+Scroll for Hand pan";
    }
    return false;
}

Bounds floating_group_window_rect(const PanelGroup& group) {
    float width = std::max(group.floating_width, 160.0f);
    float height = group.collapsed ? 60.0f : std::max(group.body_height + 28.0f, 60.0f);
    // std::max returns its first argument when that is not a number, so the minimum above does not
    // catch it.
    if (std::isnan(width)) width = 160.0f;
    if (std::isnan(height)) height = 60.0f;
    return Bounds{group.floating_pos, group.floating_pos + Vec2f{width, height}};
}

bool canvas_takes_input(const EditorApp& app, Vec2f pointer, bool pointer_over_canvas) {
    // A running pen handle drag may leave the canvas, but the tests below still apply to it.
    if (!pointer_over_canvas && !app.pen_handle_drag) return false;
    if (app.welcome_visible || app.dragging_tab || app.dragging_group || app.open_top_menu) return false;
    for (const Bounds& rect : app.floating_panel_rects) {
        if (inside(rect, pointer)) return false;
    }
    for (const PanelGroup& group : app.panel_groups) {
        if (group.zone != DockZone::Floating || group.tabs.empty()) continue;
        if (inside(floating_group_window_rect(group), pointer)) return false;
    }
    return true;
}

bool pan_mode_active(const EditorApp& app, bool middle_down, bool space_held) {
    return middle_down || space_held || app.tool == Tool::Hand || app.alt_pan_latched;
}

bool pointer_pans(const EditorApp& app, bool primary_down, bool middle_down, bool space_held) {
    return (primary_down && space_held) || middle_down || (app.tool == Tool::Hand && primary_down) ||
           app.alt_pan_latched;
}

}  // namespace tavorline
