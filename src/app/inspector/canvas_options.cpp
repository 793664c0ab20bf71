/*
 * Builds the texts and carries out the edits of the canvas options. Document settings are compared
 * with the stored value first, so an unchanged value leaves the document unmarked; only the
 * background also records an undo step, through the gesture helpers. Brush values pass through
 * value_in_range and land in the editor state, not in the document.
 */
#include "app/inspector/canvas_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

#include "app/canvas/view_math.h"
#include "app/editor_app.h"
#include "app/inspector/edit_gestures.h"
#include "doc/document.h"
#include "formats/export.h"

namespace tavorline {

std::string canvas_dimensions_line(const Document& doc) {
    const Page& page = current_page_ref(doc);
    // A size read from a file that no whole number of pixels gives says so;
    // else the size the view draws.
    if (Result<void> checked = check_page_size(page.width, page.height); !checked.ok()) {
        // current_state counts from zero, so index 0 of three states reads "State 1 of 3".
        return fmt::format("Dimensions: {} · {} dpi · Export: {} · State {} of {}", checked.error(), doc.dpi,
                           doc.optimize.format, page.current_state + 1, page.states.size());
    }
    Vec2f size = view_page_size(doc);
    return fmt::format("Dimensions: {:.0f}×{:.0f} px @ {} dpi · Export: {} · State {} of {}", size.x, size.y,
                       doc.dpi, doc.optimize.format, page.current_state + 1, page.states.size());
}

void set_page_background(EditorApp& app, Rgba color, bool present, EditGesture gesture) {
    Page& page = current_page_mut(app.doc);
    // Transparency is stored as the opposite of `present`. Returning here keeps a picker that
    // reports the same colour again from recording a step.
    if (page.bg_color == color && page.transparent_bg == !present) return;
    // Must run before the two writes below: the callback copies the background as it still is, and
    // that copy is what undo restores.
    record_setting_in_gesture(app, gesture, "Canvas Background", [&](UndoSnapshot& step) {
        step.background = PageBackground{page.bg_color, page.transparent_bg};
    });
    page.bg_color = color;
    page.transparent_bg = !present;
    app.doc.dirty = true;
}

void set_canvas_row_resolution(EditorApp& app, std::uint32_t dpi) {
    if (app.doc.dpi == dpi) return;
    app.doc.dpi = dpi;
    app.doc.dirty = true;
}

bool shows_brush_size(const EditorApp& app) {
    return app.tool == Tool::Brush || app.tool == Tool::Pencil || app.tool == Tool::Eraser;
}

bool shows_feather(const EditorApp& app) { return app.tool == Tool::Eraser; }

std::string_view brush_size_label(const EditorApp& app) {
    return app.tool == Tool::Eraser ? "Eraser Size:" : "Brush Size:";
}

void set_brush_size(EditorApp& app, float size) {
    if (std::optional<float> value = value_in_range(size, kMinBrushSize, kMaxBrushSize)) app.brush_size = *value;
}

void set_brush_feather(EditorApp& app, float feather) {
    if (std::optional<float> value = value_in_range(feather, 0.0f, 1.0f)) app.brush_softness = *value;
}

std::string percent_formatter(double value) { return fmt::format("{:.0f}%", value * 100.0); }

std::optional<double> percent_parser(std::string_view text) {
    while (!text.empty() && text.back() == '%') text.remove_suffix(1);
    // strtod needs a terminated string, which a string_view does not promise, so the text is
    // copied.
    std::string number(text);
    const char* start = number.c_str();
    // Leading blanks are read as the toolkit reads typed numbers; anything
    // after the number is not.
    while (*start == ' ' || *start == '\t') ++start;
    if (*start == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(start, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // The number must fill the whole text: "40 %" passes as 40 once the sign and the blank are
    // gone, "12x" stops at the x and is refused, and "1e999" overflows to infinity and is refused
    // too.
    if (end == start || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value / 100.0;
}

}  // namespace tavorline
