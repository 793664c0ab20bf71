#pragma once

// The Optimize panel: the document's export settings. They are saved with
// the document, so each change marks it modified (no status). Only the matte
// colour, a colour change like any other, is an undo step.

#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/inspector/edit_gestures.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// The export estimate (src/formats/export_estimate.h) of the current page at
// the state's export scale; none for a page the export refuses
// (check_page_size).
std::optional<std::uint64_t> estimate_export_size_kb(const EditorApp& app, std::string_view preset,
                                                     std::uint8_t quality);

// "~{} KB", or "—" without an estimate.
std::string estimate_text(std::optional<std::uint64_t> kilobytes);

// The 12 export presets and 5 palettes the choices list, in order.
const std::array<std::string_view, 12>& export_presets();
const std::array<std::string_view, 5>& optimize_palettes();

// A choice replaces that field alone.
void choose_export_format(EditorApp& app, std::string_view format);
void choose_optimize_palette(EditorApp& app, std::string_view palette);

// The quality (1..100) and dither (0..100) sliders: written only when the
// slider reports a change, held to 0..255 and cut to a whole number; not
// finite: nothing.
void set_optimize_quality(EditorApp& app, float quality);
void set_optimize_dither(EditorApp& app, float dither);
void set_optimize_transparency(EditorApp& app, bool transparency);

// The matte as its RGB button shows it: straight channels 0..1.
std::array<float, 3> matte_shown_rgb(Rgba matte);
// A picked matte is opaque: the channels × 255, cut to whole numbers; one
// "Matte Color" step per gesture.
void set_optimize_matte(EditorApp& app, const std::array<float, 3>& rgb, EditGesture gesture = {});

// "Estimated size: ~{} KB" (or "—").
std::string estimated_size_label(const EditorApp& app);

}  // namespace tavorline
