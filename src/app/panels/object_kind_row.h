#pragma once

// What the kind-specific row of the one-object Properties view writes. Each
// setter changes the primary selected object of the active layer when it
// has the expected kind (the blend mode: every selected object), records no
// undo step and marks the document modified when anything changed.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/inspector/edit_gestures.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

inline constexpr std::array<std::string_view, 5> KIND_ROW_FONT_FAMILIES = {"Sans-Serif", "Serif", "Monospace",
                                                                           "Display", "Geometric"};

// Ranges of the row's controls; values typed past them are held to them.
inline constexpr float kMaxCornerRadius = 120.0f;
inline constexpr std::uint32_t kMinKindRowSides = 3;
inline constexpr std::uint32_t kMaxKindRowSides = 36;
inline constexpr float kMinStarRatio = 0.1f;
inline constexpr float kMinStarRatioSlider = 0.15f;
inline constexpr float kMaxStarRatio = 1.0f;
inline constexpr float kMinTextSize = 6.0f;
inline constexpr float kMaxTextSize = 240.0f;

// Each change of the row is one undo step per gesture (a drag or typing
// held through one control over many frames is one); a value that changes
// nothing records none.

// Rectangle roundness: max(value, 0).
void set_primary_corner_radius(EditorApp& app, float radius, EditGesture gesture = {});

// Sides (3..36) and star ratio (0.1..1) become the polygon and star tools'
// defaults and, for a polygon, its own values.
void set_primary_polygon_shape(EditorApp& app, std::int64_t sides, float star_ratio, EditGesture gesture = {});

// Text size, held to 6..240.
void set_primary_text_size(EditorApp& app, float size, EditGesture gesture = {});

// The text row's text field, family menu, B and I, and the slice row's link
// and alternative text.
void set_primary_text_content(EditorApp& app, const std::string& text, EditGesture gesture = {});
void set_primary_font_family(EditorApp& app, const std::string& family);
void toggle_primary_text_bold(EditorApp& app);
void toggle_primary_text_italic(EditorApp& app);
void set_primary_slice_link(EditorApp& app, const std::string& url, const std::string& alt, EditGesture gesture = {});

void set_primary_gradient_radial(EditorApp& app, bool radial);

// The Blend popup: every selected object, of the active layer and of others.
void set_selection_blend_mode(EditorApp& app, BlendMode mode);

}  // namespace tavorline
