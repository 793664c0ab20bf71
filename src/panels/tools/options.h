#pragma once

#include "app/tools/palette.h"

namespace tavorline {

struct EditorApp;

// The Polygon and Star options under the VECTOR section: one compact row, or
// the full rows with labels. Writes both values back every frame it is drawn.
void tool_options(EditorApp& app, bool compact);

// The pieces of the two forms, editing the working copies.
void tool_polygon_points_label(EditorApp& app, ToolOptionValues& values);
void tool_star_inner_field(EditorApp& app, ToolOptionValues& values);
void tool_polygon_sides_field(EditorApp& app, ToolOptionValues& values);

}  // namespace tavorline
