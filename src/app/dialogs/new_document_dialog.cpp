/*
 * Backs the New Document dialog with its preset checks, display texts, canvas colour choice and
 * two ways of creating a document. The functions read the pending size, resolution and colour from
 * the shared state, and raise sides that are too small before passing them on.
 */
#include "app/dialogs/new_document_dialog.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/files/new_documents.h"
#include "base/numeric.h"
#include "formats/export.h"

namespace tavorline {

const std::array<std::uint32_t, 7>& dpi_presets() {
    static const std::array<std::uint32_t, 7> presets = {72, 96, 144, 150, 240, 300, 600};
    return presets;
}

bool preset_matches(Vec2f size, const CanvasSizePreset& preset) {
    return std::fabs(size.x - preset.width) < 0.5f && std::fabs(size.y - preset.height) < 0.5f;
}

std::string size_box_text(Vec2f size) {
    if (!check_page_size(size.x, size.y).ok()) return "—";
    return fmt::format("{:.0f}×{:.0f} px", size.x, size.y);
}

std::string new_document_memory_line(Vec2f size, std::uint32_t dpi) {
    // Four bytes per pixel over 1024 × 1024, so 1024×1024 shows 4.00M. Widening to double first
    // keeps large products precise.
    double megabytes = static_cast<double>(size.x) * static_cast<double>(size.y) * 4.0 / 1048576.0;
    return fmt::format("Canvas Size: {:.2f}M ({:.0f}×{:.0f} @ {} ppi)", megabytes, size.x, size.y, dpi);
}

Rgba new_document_canvas_color(const std::array<float, 3>& background) {
    auto channel = [](float value) {
        // Truncation means 0.5 becomes 127, from 127.5.
        return saturate_cast<std::uint8_t>(std::trunc(clamp_value(value * 255.0f, 0.0f, 255.0f)));
    };
    return opaque(channel(background[0]), channel(background[1]), channel(background[2]));
}

CanvasColorChoice canvas_color_choice(const EditorApp& app) {
    // Tested first because the stored background keeps its colour while transparency is on.
    if (app.new_document_transparent) return CanvasColorChoice::Transparent;
    const auto& c = app.new_document_background;
    bool white = c[0] == 1.0f && c[1] == 1.0f && c[2] == 1.0f;
    return white ? CanvasColorChoice::White : CanvasColorChoice::Custom;
}

void choose_canvas_color(EditorApp& app, CanvasColorChoice choice) {
    switch (choice) {
        case CanvasColorChoice::White:
            app.new_document_transparent = false;
            app.new_document_background = {1.0f, 1.0f, 1.0f};
            break;
        // Leaves the background colour alone, so choosing Custom afterwards brings it back.
        case CanvasColorChoice::Transparent: app.new_document_transparent = true; break;
        case CanvasColorChoice::Custom: app.new_document_transparent = false; break;
    }
}

bool create_new_document(EditorApp& app) {
    float width = std::max(app.new_doc_size.x, 1.0f);
    float height = std::max(app.new_doc_size.y, 1.0f);
    if (!new_document_tab(app, width, height, app.new_doc_dpi, new_document_canvas_color(app.new_document_background),
                          app.new_document_transparent)) {
        return false;
    }
    // Reached only after the tab was created; a refused size keeps the clipboard size.
    app.clipboard_size.reset();
    return true;
}

bool create_template_document(EditorApp& app) {
    // The minimums apply to each side separately: 320×1200 becomes 800×1200.
    float width = std::max(app.new_doc_size.x, 800.0f);
    float height = std::max(app.new_doc_size.y, 600.0f);
    return new_document_from_template(app, "Web Hero Banner", width, height);
}

}  // namespace tavorline
