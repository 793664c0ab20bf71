/*
 * Turns choices made in the strips around the canvas into changes of the editor state, and parts
 * of that state into the short texts shown there. Labels and selection marks are computed from the
 * values passed in, not cached, so they follow changes made elsewhere. Setters that report write
 * the state first and the status line after it. Resizing, fitting and the size dialog are handed
 * on to other modules.
 */
#include "app/canvas/canvas_strip.h"

#include <cmath>
#include <fmt/format.h>

#include "app/edit/selection.h"
#include "app/dialogs/canvas_size_dialog.h"
#include "app/editor_app.h"
#include "app/object/pages.h"
#include "app/view.h"
#include "base/numeric.h"
#include "doc/document.h"
#include "formats/export.h"

namespace tavorline {

namespace {

long long whole(float value) { return saturate_cast<long long>(std::round(value)); }

}  // namespace

// The size counts bytes, not characters: "Preview" gives 5.8 × 7 + 24 = 64.6, and a label with
// non-ASCII letters would come out wider than it looks.
float view_mode_entry_width(std::string_view label) { return 5.8f * static_cast<float>(label.size()) + 24.0f; }

void choose_view_mode(EditorApp& app, ViewMode mode) {
    app.view_mode = mode;
    app.view_reset_requested = true;
    // The status text comes from the table, so a mode without an entry there would leave the old
    // status standing.
    for (const ViewModeEntry& entry : kViewModeEntries) {
        if (entry.mode == mode) app.status = fmt::format("{} view active", entry.label);
    }
}

void choose_page(EditorApp& app, std::size_t index) {
    // An index past the end changes nothing, not even the selection; this also covers a document
    // without pages.
    if (index >= app.doc.pages.size()) return;
    app.doc.current_page = index;
    clear_selection(app);
}

ChooserWidths chooser_widths(bool compact) {
    return compact ? ChooserWidths{54.0f, 92.0f, 50.0f} : ChooserWidths{68.0f, 122.0f, 62.0f};
}

std::string resolution_label(std::uint32_t dpi) { return fmt::format("{} ppi", dpi); }

std::string page_size_label(const Page& page) {
    // Checked before rounding, so that a size the check refuses is not shown as a plausible
    // number.
    if (!check_page_size(page.width, page.height).ok()) return "—";
    return fmt::format("{} × {}", whole(page.width), whole(page.height));
}

int zoom_percent(float zoom) { return saturate_cast<int>(std::round(zoom * 100.0f)); }

std::string zoom_label(float zoom) { return fmt::format("{}%", zoom_percent(zoom)); }

bool canvas_size_preset_selected(const Page& page, const CanvasSizePreset& preset) {
    // The tolerance is strict: a width of 1920.4 still matches 1920, while 1920.5 does not. Both
    // sides must match.
    return std::fabs(page.width - preset.width) < 0.5f && std::fabs(page.height - preset.height) < 0.5f;
}

void set_document_resolution(EditorApp& app, std::uint32_t dpi) {
    // Compared before the assignment below; choosing the current resolution again leaves the
    // changed mark as it was.
    if (app.doc.dpi != dpi) app.doc.dirty = true;
    app.doc.dpi = dpi;
    app.status = fmt::format("Document resolution set to {} ppi", dpi);
}

void set_zoom_preset(EditorApp& app, int percent) {
    app.doc.zoom = clamp_value(static_cast<float>(percent) / 100.0f, kMinZoom, kMaxZoom);
    // Reads the stored zoom back, so a percentage outside the limits is reported as the clamped
    // value. Rounding hides the float error of dividing by 100 and multiplying again.
    app.status = fmt::format("Zoom: {}%", whole(app.doc.zoom * 100.0f));
}

void choose_canvas_size_preset(EditorApp& app, const CanvasSizePreset& preset) {
    resize_canvas(app, preset.width, preset.height, 0.0f, 0.0f);
}

void open_custom_canvas_size(EditorApp& app) { open_canvas_size_dialog(app); }

void fit_from_zoom_chooser(EditorApp& app) { fit_in_window(app); }

std::string export_format_label(const Document& doc, bool compact) {
    if (compact) return doc.optimize.format;
    return fmt::format("{} (Document)", doc.optimize.format);
}

bool snapping_on(const EditorApp& app) { return app.snap_to_guides || app.snap_to_objects || app.snap_to_grid; }

void toggle_snapping(EditorApp& app) {
    bool on = snapping_on(app);
    app.snap_to_guides = !on;
    app.snap_to_objects = !on;
    app.status = on ? "Snapping disabled" : "Smart snapping enabled (Guides + Objects)";
}

void toggle_infinite_canvas(EditorApp& app) {
    app.infinite_canvas = !app.infinite_canvas;
    app.status = app.infinite_canvas ? "Infinite canvas ON — dotted box marks page bounds; flat exports crop to it"
                                     : "Infinite canvas OFF";
}

}  // namespace tavorline
