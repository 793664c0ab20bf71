#pragma once

// What the New Document dialog shows and what its buttons do. The dialog
// edits `new_doc_size`, `new_doc_dpi`, `new_document_background` and
// `new_document_transparent` in place; they keep their values between
// openings.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/canvas/canvas_strip.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// The preset sizes are `kCanvasSizePresets`, shared with the canvas strip.

// 72, 96, 144, 150, 240, 300, 600.
const std::array<std::uint32_t, 7>& dpi_presets();

// Both sides within 0.5 px of the preset's.
bool preset_matches(Vec2f size, const CanvasSizePreset& preset);

// "{:.0}×{:.0} px", the preset box's closed text; "—" for a size that no
// whole number of pixels gives (check_page_size).
std::string size_box_text(Vec2f size);

// "Canvas Size: {:.2}M ({:.0}×{:.0} @ {} ppi)", megabytes of RGBA pixels.
std::string new_document_memory_line(Vec2f size, std::uint32_t dpi);

// The canvas colour as an opaque colour: each channel × 255, clamped, truncated.
Rgba new_document_canvas_color(const std::array<float, 3>& background);

enum class CanvasColorChoice : std::uint8_t { White, Transparent, Custom };
CanvasColorChoice canvas_color_choice(const EditorApp& app);
void choose_canvas_color(EditorApp& app, CanvasColorChoice choice);

// "Create": a new tab of the size (each side at least 1), resolution and
// colour; clears the clipboard size. False when the size was refused (the
// dialog stays open with the reason in the status).
bool create_new_document(EditorApp& app);

// "Template: Web Hero": the showcase document at least 800 × 600.
bool create_template_document(EditorApp& app);

}  // namespace tavorline
