#pragma once

// Where the on-canvas handles of a selected object sit, in document units.
// The painter draws them here and a press picks them here, within a fixed
// screen distance turned into document units.

#include <array>
#include <utility>

#include "doc/model.h"
#include "geometry/geometry.h"

namespace tavorline {

// Pick distances in screen pixels.
inline constexpr float kResizeHandlePick = 7.0f;
inline constexpr float kGradientHandlePick = 8.0f;
inline constexpr float kShapeHandlePick = 9.0f;  // corner-radius and pointiness diamonds

// A screen distance in document units: divided by the zoom, which counts as
// at least 0.1 so that handles stay reachable far out.
float handle_pick_radius(float screen_pixels, float zoom);

// The corners and edge midpoints of the bounds, in the order top-left, top,
// top-right, right, bottom-right, bottom, bottom-left, left.
std::array<Vec2f, 8> resize_handle_positions(const Bounds& bounds);

// The corner-radius diamond: 10 below the top edge, in from the left edge by
// the radius (at least 10, at most 0.48 of the width).
Vec2f corner_radius_handle(const Rect& rect);

// The pointiness diamond: on the inner radius, half a point's turn after the
// angle.
Vec2f star_inner_handle(const Polygon& polygon);

// The gradient's start and end handles: its positions as fractions of the bounds.
std::pair<Vec2f, Vec2f> gradient_handle_positions(const GradientFill& gradient, const Bounds& bounds);

}  // namespace tavorline
