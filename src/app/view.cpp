/*
 * Sets the zoom and pan of the document and the flags that show panels, the grid and the
 * fullscreen window. Zooms set here pass through clamp_zoom, so they stay within kMinZoom and
 * kMaxZoom. The commands also write the status line, except toggle_grid; follow_canvas_room is
 * silent too, as it reacts to layout and not to a command.
 */
#include "app/view.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "app/editor_app.h"
#include "doc/document.h"

namespace tavorline {

namespace {

float clamp_zoom(float zoom) {
    // Tested first because the min and max below would turn NaN into kMinZoom.
    if (std::isnan(zoom)) return 1.0f;
    return std::min(kMaxZoom, std::max(kMinZoom, zoom));
}

void report_zoom(EditorApp& app) {
    app.status = fmt::format("Zoom: {}%", std::lround(app.doc.zoom * 100.0f));
}

}  // namespace

void set_zoom(EditorApp& app, float zoom) {
    app.doc.zoom = clamp_zoom(zoom);
    report_zoom(app);
}

void zoom_by(EditorApp& app, float factor) {
    app.doc.zoom = clamp_zoom(app.doc.zoom * factor);
    report_zoom(app);
}

float fit_zoom(const Document& doc, Vec2f canvas_size) {
    const Page& page = current_page_ref(doc);
    // Sides count as at least 1, which avoids dividing by zero for an empty page and a zero zoom
    // for an empty canvas.
    float page_width = std::max(page.width, 1.0f);
    float page_height = std::max(page.height, 1.0f);
    float view_width = std::max(canvas_size.x, 1.0f);
    float view_height = std::max(canvas_size.y, 1.0f);
    // A 500 by 500 page in a 1000 by 800 canvas gives 1.8 and 1.44; the smaller is taken so that
    // both sides fit.
    return clamp_zoom(std::min(0.9f * view_width / page_width, 0.9f * view_height / page_height));
}

void zoom_to_fit(EditorApp& app) {
    app.doc.zoom = fit_zoom(app.doc, app.canvas_viewport_size);
    report_zoom(app);
    app.doc.pan = {0.0f, 0.0f};
}

bool follow_canvas_room(Document& doc, Vec2f before, Vec2f now) {
    // Any pan at all means the view is no longer the fitted one, so it is left alone.
    if (before == now || doc.pan != Vec2f{}) return false;
    float fitted = fit_zoom(doc, before);
    // The same computation on the same sizes: equal but for rounding.
    if (!(std::fabs(doc.zoom - fitted) <= fitted * 1e-5f)) return false;
    doc.zoom = fit_zoom(doc, now);
    return true;
}

void fit_in_window(EditorApp& app) {
    zoom_to_fit(app);
    // Must follow zoom_to_fit, which writes the zoom percentage to the status.
    app.status = "Fit in window";
}

void toggle_full_screen_canvas(EditorApp& app) {
    bool any_shown = app.show_tools || app.show_right_dock || app.show_inspector || app.show_main_toolbar;
    // Hides only when something is shown and the panels are not already marked hidden. If one
    // panel was reopened while hidden, the next toggle therefore restores the rest. Restoring
    // shows all four, whichever were visible before.
    if (any_shown && !app.panels_hidden) {
        app.panels_hidden = true;
        app.show_tools = app.show_right_dock = app.show_inspector = app.show_main_toolbar = false;
        app.status = "Full-Screen Canvas Preview Mode enabled (press Tab or F4 to restore panels)";
    } else {
        app.panels_hidden = false;
        app.show_tools = app.show_right_dock = app.show_inspector = app.show_main_toolbar = true;
        app.status = "Restored RV8 workspace panels (Tab / F4)";
    }
}

void toggle_window_fullscreen(EditorApp& app) {
    app.window_fullscreen = !app.window_fullscreen;
    app.window_requests.fullscreen = app.window_fullscreen;
    app.status = app.window_fullscreen ? "Window Fullscreen ON (F11 to exit)" : "Window Fullscreen OFF";
}

void toggle_grid(EditorApp& app) { app.show_grid = !app.show_grid; }

}  // namespace tavorline
