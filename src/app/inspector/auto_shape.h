#pragma once

// The Auto Shape Properties panel: the live geometry of the primary object
// (a rectangle's corner radius, a polygon's or star's sides and inner
// ratio) or, for every other kind, the selection's stroke width. One undo
// step per gesture, no status.

#include <cstdint>
#include <string>

#include "app/inspector/edit_gestures.h"

namespace tavorline {

struct EditorApp;

inline constexpr float kMaxAutoShapeCornerRadius = 120.0f;
inline constexpr std::uint32_t kMinAutoShapeSides = 3;
inline constexpr std::uint32_t kMaxAutoShapeSides = 36;
inline constexpr float kMinAutoShapeInnerRatio = 0.1f;
inline constexpr float kMaxAutoShapeInnerRatio = 1.0f;

// "Shape: {}" with the object's name.
std::string auto_shape_title(const std::string& name);

// The primary rectangle's corner radius, held to 0..120 (not finite: nothing).
void set_auto_shape_corner_radius(EditorApp& app, float radius, EditGesture gesture = {});

// The sides (a whole number, saturated into 3..36) and inner ratio (held to
// 0.1..1.0) of the primary polygon, also made the polygon tool's settings.
// Not finite: nothing.
void set_auto_shape_polygon(EditorApp& app, float sides, float inner_ratio, EditGesture gesture = {});

// Every selected object's stroke width, held to 0..64 (not finite: nothing).
void set_auto_shape_stroke_width(EditorApp& app, float width, EditGesture gesture = {});

}  // namespace tavorline
