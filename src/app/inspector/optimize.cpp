/*
 * Reads and writes the export settings kept in the document and estimates the size of the exported
 * page. The setters go through one helper that marks the document dirty only on a real change;
 * slider values are first made into bytes. The matte alone also records an undo step, before it is
 * stored. The size label reads the stored format and quality, so it follows each choice.
 */
#include "app/inspector/optimize.h"

#include <fmt/format.h>
#include <string>

#include "app/editor_app.h"
#include "app/inspector/edit_gestures.h"
#include "base/numeric.h"
#include "doc/colors.h"
#include "doc/document.h"
#include "formats/export.h"
#include "formats/export_estimate.h"

namespace tavorline {

namespace {

constexpr std::array<std::string_view, 12> kExportPresets = {
    "PNG32",           "PNG24",        "PNG8",          "JPEG - Better Quality", "JPEG - Smaller File", "GIF WebSnap 128",
    "Animated GIF",    "WebP Lossless", "SVG Vector",   "HTML5 + Images",        "TIFF",                "BMP",
};

constexpr std::array<std::string_view, 5> kPalettes = {"Adaptive", "WebAdaptive", "Web 216", "Exact", "Grayscale"};

// T is deduced from both the field and the value, so the two types must match exactly; that is why
// callers turn a string_view into a std::string first.
template <class T>
void store(EditorApp& app, T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    app.doc.dirty = true;
}

// A slider's float held to a byte and cut toward zero.
std::optional<std::uint8_t> byte_value(float value) {
    // Checked before the clamp because a NaN has no place in a range. 79.9 becomes 79 and 300
    // becomes 255.
    std::optional<float> finite = finite_value(value);
    if (!finite) return std::nullopt;
    return saturate_cast<std::uint8_t>(clamp_value(*finite, 0.0f, 255.0f));
}

}  // namespace

std::optional<std::uint64_t> estimate_export_size_kb(const EditorApp& app, std::string_view preset,
                                                     std::uint8_t quality) {
    const Page& page = current_page_ref(app.doc);
    // A refused page size ends here, before the estimator is given the page, and estimate_text
    // shows the empty result as a dash.
    if (!check_page_size(page.width, page.height).ok()) return std::nullopt;
    // Not a recursion: the four arguments, starting with a page, select the overload that does the
    // estimating.
    return estimate_export_size_kb(page, app.export_scale, preset, quality);
}

std::string estimate_text(std::optional<std::uint64_t> kilobytes) {
    return kilobytes ? fmt::format("~{} KB", *kilobytes) : std::string("—");
}

const std::array<std::string_view, 12>& export_presets() { return kExportPresets; }
const std::array<std::string_view, 5>& optimize_palettes() { return kPalettes; }

void choose_export_format(EditorApp& app, std::string_view format) {
    store(app, app.doc.optimize.format, std::string(format));
}

void choose_optimize_palette(EditorApp& app, std::string_view palette) {
    store(app, app.doc.optimize.palette, std::string(palette));
}

void set_optimize_quality(EditorApp& app, float quality) {
    if (std::optional<std::uint8_t> value = byte_value(quality)) store(app, app.doc.optimize.quality, *value);
}

void set_optimize_dither(EditorApp& app, float dither) {
    if (std::optional<std::uint8_t> value = byte_value(dither)) store(app, app.doc.optimize.dither, *value);
}

void set_optimize_transparency(EditorApp& app, bool transparency) {
    store(app, app.doc.optimize.transparency, transparency);
}

std::array<float, 3> matte_shown_rgb(Rgba matte) {
    // The stored channels are multiplied by alpha, so they are divided back before being scaled to
    // 0..1.
    Rgba straight = unpremultiplied(matte);
    return {straight.r / 255.0f, straight.g / 255.0f, straight.b / 255.0f};
}

void set_optimize_matte(EditorApp& app, const std::array<float, 3>& rgb, EditGesture gesture) {
    const Rgba matte = opaque(picker_channel(rgb[0]), picker_channel(rgb[1]), picker_channel(rgb[2]));
    // A channel shown unchanged reads back as itself, so it is no edit: 51 is shown as 0.2, and
    // 0.2 × 255 plus the small margin is cut to 51.
    if (app.doc.optimize.matte == matte) return;
    // Comes before store() because the callback copies the matte about to be replaced. Later
    // changes of the same hold skip this and only store.
    record_setting_in_gesture(app, gesture, "Matte Color",
                              [&](UndoSnapshot& step) { step.matte = app.doc.optimize.matte; });
    store(app, app.doc.optimize.matte, matte);
}

std::string estimated_size_label(const EditorApp& app) {
    return "Estimated size: " + estimate_text(estimate_export_size_kb(app, app.doc.optimize.format,
                                                                       app.doc.optimize.quality));
}

}  // namespace tavorline
