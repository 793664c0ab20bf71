#pragma once

// The Properties tab with nothing selected: the document and its current
// page (background, size, resolution, a summary line) and the size and
// feather of the painting tools.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/inspector/edit_gestures.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// "Dimensions: {}×{} px @ {} dpi · Export: {} · State {} of {}"; for a size
// that no whole number of pixels gives, "Dimensions: {why it is refused} ·
// {} dpi · …".
std::string canvas_dimensions_line(const Document& doc);

// The background swatch: no colour means a transparent background. A change
// marks the document modified (it is saved with it) and is one "Canvas
// Background" step per gesture, whose undo gives back the exact colour.
void set_page_background(EditorApp& app, Rgba color, bool present, EditGesture gesture = {});

// The resolution choice of the canvas row: stored at once, marking the
// document modified when it changed; no undo step, no status.
void set_canvas_row_resolution(EditorApp& app, std::uint32_t dpi);

// Which tool options the view shows.
bool shows_brush_size(const EditorApp& app);  // Brush, Pencil, Eraser
bool shows_feather(const EditorApp& app);     // Eraser
std::string_view brush_size_label(const EditorApp& app);  // "Eraser Size:" or "Brush Size:"

inline constexpr float kMinBrushSize = 1.0f;
inline constexpr float kMaxBrushSize = 64.0f;
// Held to 1..64; not finite: nothing.
void set_brush_size(EditorApp& app, float size);
// A feather of 0..1 (the Eraser's softness); held to it; not finite: nothing.
void set_brush_feather(EditorApp& app, float feather);

// The feather slider's text: the value × 100 with no decimals and "%"
// (0.25 → "25%").
std::string percent_formatter(double value);
// Typed text: trailing "%" signs dropped, the rest read as a decimal number
// and divided by 100 ("40%", "40" and "40%%" give 0.4); nothing for text
// that is not a finite number.
std::optional<double> percent_parser(std::string_view text);

}  // namespace tavorline
