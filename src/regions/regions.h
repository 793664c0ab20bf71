#pragma once

// Fixed regions of the main window. Each frame the layout cuts them off the
// usable area in order: top regions from the top down, bottom regions from
// the bottom up, side regions from the outer edge inwards; the canvas area
// gets the rest.

#include <imgui.h>

#include <optional>

#include "doc/model.h"

namespace tavorline {

// Region sizes of the main window.
inline constexpr float kMenuBarHeight = 26.0f;
inline constexpr float kMainToolbarHeight = 28.0f;
inline constexpr float kStatusLineHeight = 22.0f;
inline constexpr float kInspectorCollapsedHeight = 30.0f;
inline constexpr float kInspectorMinHeight = 118.0f;
inline constexpr float kInspectorMaxHeight = 340.0f;
// The document tab row at the top of the canvas area: 21 for the tabs, 4 of margin.
inline constexpr float kDocumentTabRowHeight = 25.0f;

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
// Region windows stay behind every floating window whenever they were made.
void begin_region(const char* id, const LayoutArea& area, Rgba fill, RegionMargin margin);
void end_region();

// ---- Side columns and floating boxes (the dock host) ----

// A width kept in the toolkit's memory under the id (and so between runs
// where the toolkit keeps its memory), in whole points; nothing before one
// was kept.
std::optional<float> remembered_width(const char* id);
void remember_width(const char* id, float width);

// The resize handle on the inner edge of a side column (the edge facing the
// canvas), inside the column's window, which must be current. Returns the
// width the drag asks for, within min..max, or the width unchanged.
float side_column_resize_handle(const char* id, const LayoutArea& column, bool left_column, float width,
                                float min_width, float max_width);

// A 1 px line along the column's inner edge.
void side_column_edge_line(const LayoutArea& column, bool left_column, Rgba colour);

// A box floating over the window: a drop shadow offset (2, 3), blurred over
// 8 px, black at alpha 100, then the fill and a 1 px border. The toolkit has
// no window shadows, so the box is painted, reaching outside its window.
void paint_floating_box(ImDrawList* painter, ImVec2 min, ImVec2 max, Rgba fill, Rgba border);

}  // namespace tavorline
