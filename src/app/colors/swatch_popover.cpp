#include "app/colors/swatch_popover.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "doc/color_edits.h"

namespace tavorline {

Vec2f swatch_popover_position(const Bounds& button, const Bounds& area, bool wheel_shown) {
    const float left_bound = area.min.x + 4.0f;
    const float right_bound = std::max(area.max.x - kPopoverWidth - 8.0f, 4.0f);
    // A narrow area crosses the bounds: the left one holds then.
    const float x = right_bound < left_bound ? left_bound : std::clamp(button.min.x, left_bound, right_bound);
    const float height = wheel_shown ? kPopoverHeightWithWheel : kPopoverHeight;
    if (area.max.y >= button.max.y + height + 6.0f) return {x, button.max.y + 3.0f};
    return {x, std::max(button.min.y - height - 4.0f, area.min.y + 4.0f)};
}

std::optional<std::size_t> grid_cell_index(float dx, float dy, float cell, std::size_t columns, std::size_t count) {
    if (!(dx >= 0.0f) || !(dy >= 0.0f) || !(cell > 0.0f) || columns == 0) return std::nullopt;
    const float column = std::floor(dx / cell);
    const float row = std::floor(dy / cell);
    if (column >= static_cast<float>(columns) || row >= static_cast<float>(count / columns + 1)) return std::nullopt;
    const std::size_t index = static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * columns;
    if (index >= count) return std::nullopt;
    return index;
}

std::string swatch_grid_tooltip(Rgba swatch) {
    return fmt::format("{} (Left-click: Fill, Right-click: Stroke)", hex_form(swatch));
}

}  // namespace tavorline
