/*
 * Works out where a popover opens beside its control and which swatch lies under a point, from
 * plain numbers without touching editor state. Placement tries below, above and beside the control
 * in turn, and shortens the popover only when none of them has room.
 */
#include "app/colors/swatch_popover.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "doc/color_edits.h"

namespace tavorline {

PopoverPlacement popover_placement(const Bounds& anchor, Vec2f size, const Bounds& area) {
    constexpr float kMargin = 4.0f;
    constexpr float kGapBelow = 3.0f;
    constexpr float kGap = 4.0f;
    const float left_bound = area.min.x + kMargin;
    const float top_bound = area.min.y + kMargin;
    const float right_bound = area.max.x - kMargin;
    const float bottom_bound = area.max.y - kMargin;
    // Sizes that are not numbers count as nothing; the popover is at least 1 px.
    const float width = std::clamp(size.x >= 1.0f ? size.x : 1.0f, 1.0f, std::max(right_bound - left_bound, 1.0f));
    float height = size.y >= 1.0f ? size.y : 1.0f;
    // A narrow area crosses the bounds: the left one holds then.
    auto x_from = [&](float x) { return std::max(std::min(x, right_bound - width), left_bound); };
    auto placed = [&](float x, float y, float h, bool scrolls) {
        return PopoverPlacement{Bounds{{x, y}, {x + width, y + h}}, scrolls};
    };

    const float below_top = anchor.max.y + kGapBelow;
    // Below, 6 px are kept between the control and the area's bottom edge
    // besides the popover: 3 above it and 3 under it.
    const float room_below = area.max.y - kGapBelow - below_top;
    const float above_bottom = anchor.min.y - kGap;
    const float room_above = above_bottom - top_bound;
    if (height <= room_below) return placed(x_from(anchor.min.x), below_top, height, false);
    if (height <= room_above) return placed(x_from(anchor.min.x), above_bottom - height, height, false);
    if (height <= bottom_bound - top_bound) {
        // The top lines up with the control's, and moves up just far enough to keep the bottom
        // inside the area.
        const float y = std::max(std::min(anchor.min.y, bottom_bound - height), top_bound);
        if (anchor.max.x + kGap + width <= right_bound) return placed(anchor.max.x + kGap, y, height, false);
        if (anchor.min.x - kGap - width >= left_bound) return placed(anchor.min.x - kGap - width, y, height, false);
    }
    // Reached also when the height would fit but neither side is wide enough; equal rooms go
    // below.
    if (room_below >= room_above) return placed(x_from(anchor.min.x), below_top, std::max(room_below, 1.0f), true);
    height = std::max(room_above, 1.0f);
    return placed(x_from(anchor.min.x), above_bottom - height, height, true);
}

std::optional<std::size_t> grid_cell_index(float dx, float dy, float cell, std::size_t columns, std::size_t count) {
    // The negated tests also turn away offsets and cell sizes that are not numbers.
    if (!(dx >= 0.0f) || !(dy >= 0.0f) || !(cell > 0.0f) || columns == 0) return std::nullopt;
    const float column = std::floor(dx / cell);
    const float row = std::floor(dy / cell);
    // The bounds are compared as floats before the casts, since converting a float too large for
    // the integer type is undefined. The extra row admits a partly filled last one: 40 entries in
    // 18 columns allow rows 0 to 2, where column 3 of row 2 is index 39, the last, and column 4
    // gives 40, refused below.
    if (column >= static_cast<float>(columns) || row >= static_cast<float>(count / columns + 1)) return std::nullopt;
    const std::size_t index = static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * columns;
    if (index >= count) return std::nullopt;
    return index;
}

std::string swatch_grid_tooltip(Rgba swatch) {
    return fmt::format("{} (Left-click: Fill, Right-click: Stroke)", hex_form(swatch));
}

}  // namespace tavorline
