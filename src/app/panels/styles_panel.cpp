/*
 * Carries out choosing, applying, capturing and deleting style presets. The shared state is
 * `style_library` and `selected_style`, the second an index into the presets of the first. A click
 * fetches copies of the shown presets and writes one onto the selected objects or loads its
 * colours; capture and delete change the document's own list directly.
 */
#include "app/panels/styles_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/edit/history.h"
#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/panels/style_library.h"
#include "base/numeric.h"
#include "doc/document.h"

namespace tavorline {

void choose_style_library(EditorApp& app, std::size_t library) {
    if (library >= STYLE_LIBRARIES.size()) return;
    app.style_library = static_cast<std::uint8_t>(library);
    // The index belongs to the library shown before and would highlight an unrelated preset in the
    // new one.
    app.selected_style.reset();
}

void apply_style_preset(EditorApp& app, const StylePreset& preset) {
    // Recorded before the first object is written, so that undo returns to the old looks.
    push_history(app, "Apply Style");
    for (Obj* object : write_selected_objects(app)) {
        object->fill = preset.fill;
        object->stroke = preset.stroke;
        object->width = preset.stroke_width;
        object->effects = preset.effects;
        // A gradient needs both colours; with either one missing, an earlier gradient is removed
        // so it cannot cover the new fill.
        if (preset.fill && preset.gradient_end) {
            object->gradient = GradientFill{*preset.fill, *preset.gradient_end, {0.5f, 0.0f}, {0.5f, 1.0f}};
        } else {
            object->gradient.reset();
        }
    }
    mark_page_edited(app);
    app.status = fmt::format("Applied style: {}", preset.name);
}

void click_style_tile(EditorApp& app, std::size_t index) {
    app.selected_style = index;
    const std::vector<StylePreset> presets = style_library_presets(app, app.style_library);
    if (index >= presets.size()) return;
    const StylePreset& preset = presets[index];
    // Objects of other layers alone do not count as a selection to style.
    if (app.primary_selection || !app.selection.empty()) {
        apply_style_preset(app, preset);
        return;
    }
    // A colour the preset lacks leaves the current one as it is.
    if (preset.fill) app.fill_color = *preset.fill;
    if (preset.stroke) app.stroke_color = *preset.stroke;
    app.status = fmt::format("Loaded style colors: {}", preset.name);
}

bool can_capture_style(const EditorApp& app) { return app.primary_selection.has_value(); }

void capture_style_from_selection(EditorApp& app) {
    const Obj* object = primary_object(app);
    if (!object) return;
    StylePreset preset;
    preset.name = fmt::format("Style {}", app.doc.styles.size() + 1);
    preset.fill = object->fill;
    // Only the end colour is kept: `apply_style_preset` takes the start from the fill and sets its
    // own fixed direction.
    if (object->gradient) preset.gradient_end = object->gradient->end;
    preset.stroke = object->stroke;
    preset.stroke_width = object->width;
    preset.effects = object->effects;
    app.doc.styles.push_back(std::move(preset));
    // The styles are saved with the document.
    app.doc.dirty = true;
    app.style_library = 0;
    app.selected_style = app.doc.styles.size() - 1;
    // Read back from the list because `preset` has been moved from.
    app.status = fmt::format("Saved new style preset: {}", app.doc.styles.back().name);
}

bool can_delete_style(const EditorApp& app) { return app.style_library == 0 && app.selected_style.has_value(); }

void delete_selected_style(EditorApp& app) {
    // The range is checked as well, since a click past the last tile still sets the highlight.
    if (!can_delete_style(app) || *app.selected_style >= app.doc.styles.size()) return;
    const auto at = app.doc.styles.begin() + static_cast<std::ptrdiff_t>(*app.selected_style);
    // Copied first, because erasing invalidates `at` and the status needs the name afterwards.
    std::string name = at->name;
    app.doc.styles.erase(at);
    app.selected_style.reset();
    app.doc.dirty = true;
    app.status = fmt::format("Deleted style: {}", name);
}

Rgba style_tile_band(const StylePreset& preset, int band) {
    const Rgba top = preset.fill.value_or(opaque(0x4C, 0x50, 0x58));
    const Rgba bottom = preset.gradient_end.value_or(top);
    // Samples the middle of the band, so neither end colour appears pure: band 0 gives t = 0.083,
    // and a channel going from 0 to 255 gives 21.25, cut to 21.
    const float t = (static_cast<float>(band) + 0.5f) / static_cast<float>(kStyleTileBands);
    auto mix = [t](std::uint8_t a, std::uint8_t b) {
        float value = static_cast<float>(a) * (1.0f - t) + static_cast<float>(b) * t;
        return static_cast<std::uint8_t>(clamp_value(value, 0.0f, 255.0f));
    };
    return Rgba{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)};
}

float style_tile_stroke_width(const StylePreset& preset) {
    return clamp_value(preset.stroke_width, 1.0f, 2.5f);
}

}  // namespace tavorline
