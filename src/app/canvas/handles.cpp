/*
 * Computes handle positions from an object's geometry, in document units and without any stored
 * state. Drawing and picking therefore agree as long as both call these functions.
 */
#include "app/canvas/handles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavorline {

// For example, 7 pixels are 3.5 units at zoom 2, and 70 units at any zoom of 0.1 or less.
float handle_pick_radius(float screen_pixels, float zoom) {
    // NaN compares false, so a broken zoom also counts as 0.1.
    return screen_pixels / (zoom > 0.1f ? zoom : 0.1f);
}

std::array<Vec2f, 8> resize_handle_positions(const Bounds& b) {
    float cx = (b.min.x + b.max.x) * 0.5f;
    float cy = (b.min.y + b.max.y) * 0.5f;
    return {Vec2f{b.min.x, b.min.y}, Vec2f{cx, b.min.y}, Vec2f{b.max.x, b.min.y}, Vec2f{b.max.x, cy},
            Vec2f{b.max.x, b.max.y}, Vec2f{cx, b.max.y}, Vec2f{b.min.x, b.max.y}, Vec2f{b.min.x, cy}};
}

Vec2f corner_radius_handle(const Rect& rect) {
    // The corners may come in either order, hence the minimum and the absolute width. With radius
    // 0 the inset is 10, but on a rectangle 10 wide it is 4.8, which keeps the handle left of the
    // middle.
    float left = std::min(rect.min.x, rect.max.x);
    float top = std::min(rect.min.y, rect.max.y);
    float width = std::fabs(rect.max.x - rect.min.x);
    return Vec2f{left + std::min(0.48f * width, std::max(rect.corner_radius, 10.0f)), top + 10.0f};
}

Vec2f star_inner_handle(const Polygon& polygon) {
    // At least 3 sides, so the division below can't be by zero. Five sides give a turn of 36°.
    float sides = static_cast<float>(std::max<std::uint32_t>(polygon.sides, 3));
    float theta = std::numbers::pi_v<float> / sides + polygon.angle_rad;
    float reach = polygon.radius * polygon.star_inner;
    return Vec2f{polygon.center.x + reach * std::cos(theta), polygon.center.y + reach * std::sin(theta)};
}

std::pair<Vec2f, Vec2f> gradient_handle_positions(const GradientFill& gradient, const Bounds& bounds) {
    Vec2f size = bounds.max - bounds.min;
    auto at = [&](Vec2f fraction) { return Vec2f{bounds.min.x + fraction.x * size.x, bounds.min.y + fraction.y * size.y}; };
    return {at(gradient.start_pos), at(gradient.end_pos)};
}

}  // namespace tavorline
