/*
 * Converts between stored pixels and the unit shown in the dialog, and applies edits to the size
 * and resolution. Opening copies the page size into new_doc_size and keeps a second copy as the
 * base for percentages. Size edits change that pending pixel size until apply_canvas_size passes
 * it to resize_canvas, whereas resolution edits change the document at once and manage their own
 * undo step.
 */
#include "app/dialogs/canvas_size_dialog.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/object/pages.h"
#include "base/numeric.h"
#include "doc/document.h"

namespace tavorline {

namespace {

// The floor of 1 keeps the divisions in unit_value defined when the document's dpi is 0.
double resolution_of(const EditorApp& app) { return std::max<double>(app.doc.dpi, 1.0); }

}  // namespace

std::string_view size_unit_label(SizeUnit unit) {
    switch (unit) {
        case SizeUnit::Px: return "px";
        case SizeUnit::Mm: return "mm";
        case SizeUnit::In: return "in";
        case SizeUnit::Pt: return "pt";
        case SizeUnit::Percent: return "%";
    }
    return "px";
}

// At 96 ppi, 960 pixels give 254 mm, 10 in or 720 pt; against an original of 1920 they give 50
// percent. Without a positive original there is nothing to divide by, so the percentage reads 100.
double unit_value(double pixels, SizeUnit unit, double resolution, double original) {
    switch (unit) {
        case SizeUnit::Px: return pixels;
        case SizeUnit::Mm: return pixels * 25.4 / resolution;
        case SizeUnit::In: return pixels / resolution;
        case SizeUnit::Pt: return pixels * 72.0 / resolution;
        case SizeUnit::Percent: return original > 0.0 ? pixels / original * 100.0 : 100.0;
    }
    return pixels;
}

double unit_pixels(double value, SizeUnit unit, double resolution, double original) {
    switch (unit) {
        case SizeUnit::Px: return value;
        case SizeUnit::Mm: return value * resolution / 25.4;
        case SizeUnit::In: return value * resolution;
        case SizeUnit::Pt: return value * resolution / 72.0;
        case SizeUnit::Percent: return original > 0.0 ? value / 100.0 * original : 1.0;
    }
    return value;
}

// The limits are in the shown unit, not pixels: 500 in at 96 ppi still allows 48000 pixels.
UnitRange unit_range(SizeUnit unit) {
    switch (unit) {
        case SizeUnit::In: return {0.5f, 500.0f};
        case SizeUnit::Percent: return {1.0f, 4000.0f};
        default: return {1.0f, 10000.0f};
    }
}

// Listed row by row from the top left. anchor_name pairs its names with these entries by index, so
// both lists must keep the same order.
const std::array<AnchorChoice, 9>& anchor_choices() {
    static const std::array<AnchorChoice, 9> choices = {{
        {{0.0f, 0.0f}, "↖"}, {{0.5f, 0.0f}, "↑"}, {{1.0f, 0.0f}, "↗"},
        {{0.0f, 0.5f}, "←"}, {{0.5f, 0.5f}, "◉"}, {{1.0f, 0.5f}, "→"},
        {{0.0f, 1.0f}, "↙"}, {{0.5f, 1.0f}, "↓"}, {{1.0f, 1.0f}, "↘"},
    }};
    return choices;
}

std::string_view anchor_name(Vec2f anchor) {
    static const std::array<std::string_view, 9> names = {"Top Left",    "Top Center", "Top Right",
                                                          "Middle Left", "Center",     "Middle Right",
                                                          "Bottom Left", "Bottom Center", "Bottom Right"};
    const auto& choices = anchor_choices();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // Exact comparison works because 0, 0.5 and 1 have exact float values.
        if (choices[i].anchor.x == anchor.x && choices[i].anchor.y == anchor.y) return names[i];
    }
    return "Custom";
}

void open_canvas_size_dialog(EditorApp& app) {
    Vec2f size{app.doc.width, app.doc.height};
    if (!app.doc.pages.empty()) {
        const Page& page = current_page_ref(app.doc);
        size = {page.width, page.height};
    }
    app.new_doc_size = size;
    // Floored at 1 so that percentages have a positive base.
    app.canvas_size_original = {std::max(size.x, 1.0f), std::max(size.y, 1.0f)};
    app.canvas_size_visible = true;
}

ShownCanvasSize shown_canvas_size(const EditorApp& app) {
    double r = resolution_of(app);
    return {static_cast<float>(unit_value(app.new_doc_size.x, app.canvas_size_unit, r, app.canvas_size_original.x)),
            static_cast<float>(unit_value(app.new_doc_size.y, app.canvas_size_unit, r, app.canvas_size_original.y))};
}

// With proportions locked, 800×600 edited to a width of 400 gives a ratio of 0.75 and a height of
// 300. The ratio comes from the size before this edit, so it must be saved before either side is
// written. The side that follows is held to at least 1 pixel but not to the unit's range.
void edit_canvas_size(EditorApp& app, std::optional<float> width, std::optional<float> height) {
    Vec2f before = app.new_doc_size;
    double r = resolution_of(app);
    UnitRange range = unit_range(app.canvas_size_unit);
    auto to_pixels = [&](float shown, float original) {
        float held = std::clamp(shown, range.min, range.max);
        return std::max(static_cast<float>(unit_pixels(held, app.canvas_size_unit, r, original)), 1.0f);
    };
    bool width_changed = width && std::isfinite(*width);
    bool height_changed = height && std::isfinite(*height);
    if (width_changed) app.new_doc_size.x = to_pixels(*width, app.canvas_size_original.x);
    if (height_changed) app.new_doc_size.y = to_pixels(*height, app.canvas_size_original.y);
    if (!app.constrain_proportions) return;
    // The floors avoid dividing by zero here and in the height branch below. They also flatten
    // extreme shapes: 1000×5 is treated as a ratio of 0.01, not 0.005.
    float ratio = std::max(before.y / std::max(before.x, 1.0f), 0.01f);
    // A width that converts back to within 0.001 pixel of the old one does not count as a change,
    // which leaves a changed height free to lead.
    if (width_changed && std::fabs(app.new_doc_size.x - before.x) > 0.001f) {
        app.new_doc_size.y = std::max(app.new_doc_size.x * ratio, 1.0f);
    } else if (height_changed && std::fabs(app.new_doc_size.y - before.y) > 0.001f) {
        app.new_doc_size.x = std::max(app.new_doc_size.y / ratio, 1.0f);
    }
}

// Take an unmodified document at 96 dragged to 120, 150 and back to 96. The first change saves the
// clean flag and a step holding 96, the second adds no step, and the third finds 96 in the top
// step, removes it and restores the flag.
void edit_document_resolution(EditorApp& app, std::uint32_t resolution, EditGesture gesture) {
    resolution = std::clamp<std::uint32_t>(resolution, 36, 1200);
    if (app.doc.dpi == resolution) return;
    const bool continues = continues_edit_gesture(app, gesture.held_control, gesture.frame);
    if (continues && !app.undo_stack.empty() && app.undo_stack.back().resolution == resolution) {
        // Back where the gesture began: its step goes, and so does the mark.
        pop_last_history(app);
        app.doc.dpi = resolution;
        app.doc.dirty = app.resolution_dirty_before;
        // Ends the gesture, so a further change from the same control starts a new one and records
        // its own step.
        app.held_edit.reset();
        return;
    }
    // Saved on the gesture's first change only, since later ones would already see the flag set
    // below.
    if (!continues) app.resolution_dirty_before = app.doc.dirty;
    // Must run before the assignment below, because the callback reads the old resolution from the
    // document.
    record_setting_in_gesture(app, gesture, "Document Resolution",
                              [&](UndoSnapshot& step) { step.resolution = app.doc.dpi; });
    app.doc.dpi = resolution;
    app.doc.dirty = true;
}

std::string canvas_size_anchor_line(const EditorApp& app) {
    return fmt::format("Anchor: {}  ·  {}", anchor_name(app.canvas_anchor),
                       app.constrain_proportions ? "locked proportions" : "free proportions");
}

std::string canvas_size_measure_line(const EditorApp& app) {
    double r = resolution_of(app);
    double w = app.new_doc_size.x, h = app.new_doc_size.y;
    return fmt::format("≈ {:.1f} × {:.1f} mm  ·  {:.2f} × {:.2f} in  ·  {:.0f} × {:.0f} px @ {} ppi", w * 25.4 / r,
                       h * 25.4 / r, w / r, h / r, w, h, app.doc.dpi);
}

void apply_canvas_size(EditorApp& app) {
    const float width = std::max(app.new_doc_size.x, 1.0f);
    const float height = std::max(app.new_doc_size.y, 1.0f);
    // Set ahead of the early return, so the view is fitted even when the size stays the same.
    app.fit_view_requested = true;
    // The page's own size is no change: an empty "Canvas Size" step would
    // stand before the dialog's resolution step, and take the first Undo.
    if (!app.doc.pages.empty()) {
        const Page& page = current_page_ref(app.doc);
        const Result<Vec2f> size = checked_canvas_size(width, height);
        // Compares the size that checked_canvas_size returns, not the raw fields. A refused size
        // skips this return and goes on to resize_canvas.
        if (size.ok() && size->x == page.width && size->y == page.height) return;
    }
    resize_canvas(app, width, height, app.canvas_anchor.x, app.canvas_anchor.y);
}

}  // namespace tavorline
