#pragma once

// Fixed regions of the main window. Each frame the layout cuts them off the
// usable area in order: top regions from the top down, bottom regions from
// the bottom up, side regions from the outer edge inwards; the canvas area
// gets the rest.

#include <imgui.h>

#include "doc/model.h"

namespace tavorline {

struct LayoutArea {
    ImVec2 min;
    ImVec2 max;

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }

    // Each returns the region cut off and shrinks the area by it.
    LayoutArea take_top(float height);
    LayoutArea take_bottom(float height);
    LayoutArea take_left(float width);
    LayoutArea take_right(float width);
};

// The main window's rectangle less the platform's safe-area insets (none on
// this platform), each coordinate rounded to a multiple of 1/32 px.
LayoutArea usable_area();

// Inner margin of a region, symmetric as every region uses it.
struct RegionMargin {
    float horizontal = 0.0f;
    float vertical = 0.0f;
};

// A borderless, square, unmovable region window with its own id, filled with
// `fill`. Always pair with `end_region`.
void begin_region(const char* id, const LayoutArea& area, Rgba fill, RegionMargin margin);
void end_region();

}  // namespace tavorline
