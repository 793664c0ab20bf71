#pragma once

// The geometry of the popovers and of the swatch grids: where a popover
// opens and which swatch a point of a grid names.

#include <cstddef>
#include <optional>
#include <string>

#include "doc/model.h"
#include "geometry/geometry.h"

namespace tavorline {

inline constexpr float kSwatchButtonWidth = 26.0f;
inline constexpr float kSwatchButtonHeight = 18.0f;
inline constexpr float kPopoverWidth = 224.0f;  // the swatch popover's contents
inline constexpr std::size_t kPopoverGridColumns = 18;
inline constexpr float kPopoverCell = 11.0f;  // pitch of the popover's squares
inline constexpr std::size_t kSwatchGridColumns = 21;
inline constexpr float kSwatchGridCell = 11.0f;

// Where a popover of `size` (as measured when it was last drawn) opens for
// the control `anchor`, wholly inside `area` (4 px in from its edges) and
// never over the control: below it (3 px under it) when it fits there, else
// above it (4 px over it), else beside it (4 px off it, right before left);
// its left edge at the control's, held inside the area. One that fits
// nowhere takes the taller of the rooms below and above, shortened to it,
// and scrolls; one wider than the area takes its width from the left bound.
struct PopoverPlacement {
    Bounds rect;
    bool scrolls = false;  // shortened: its contents scroll
};
PopoverPlacement popover_placement(const Bounds& anchor, Vec2f size, const Bounds& area);

// The index of the cell at (dx, dy) from a grid's corner, for a grid of
// `columns` cells of `cell` px holding `count` entries; nothing outside it
// or past the last entry.
std::optional<std::size_t> grid_cell_index(float dx, float dy, float cell, std::size_t columns, std::size_t count);

// The Swatches panel's hover text: "#FF0000 (Left-click: Fill, Right-click: Stroke)".
std::string swatch_grid_tooltip(Rgba swatch);

}  // namespace tavorline
