#pragma once

// The geometry of the swatch button's popover and of the swatch grids: where
// the popover opens and which swatch a point of a grid names.

#include <cstddef>
#include <optional>
#include <string>

#include "doc/model.h"
#include "geometry/geometry.h"

namespace tavorline {

inline constexpr float kSwatchButtonWidth = 26.0f;
inline constexpr float kSwatchButtonHeight = 18.0f;
inline constexpr float kPopoverWidth = 224.0f;
inline constexpr float kPopoverHeight = 254.0f;           // as placed, without the wheel
inline constexpr float kPopoverHeightWithWheel = 390.0f;  // as placed, with the wheel
inline constexpr std::size_t kPopoverGridColumns = 18;
inline constexpr float kPopoverCell = 11.0f;  // pitch of the popover's squares
inline constexpr std::size_t kSwatchGridColumns = 21;
inline constexpr float kSwatchGridCell = 11.0f;

// The popover's top-left corner for a button, within the usable area: below
// the button when it fits there, else above it; never off the left edge,
// and at the left bound when the area is narrower than the popover.
Vec2f swatch_popover_position(const Bounds& button, const Bounds& area, bool wheel_shown);

// The index of the cell at (dx, dy) from a grid's corner, for a grid of
// `columns` cells of `cell` px holding `count` entries; nothing outside it
// or past the last entry.
std::optional<std::size_t> grid_cell_index(float dx, float dy, float cell, std::size_t columns, std::size_t count);

// The Swatches panel's hover text: "#FF0000 (Left-click: Fill, Right-click: Stroke)".
std::string swatch_grid_tooltip(Rgba swatch);

}  // namespace tavorline
