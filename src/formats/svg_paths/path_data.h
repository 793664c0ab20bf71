#pragma once

#include <string>
#include <vector>

#include "doc/model.h"

namespace tavorline {

// True when some handle of the path bends a segment (an offset longer than
// float epsilon, squared).
bool path_has_curves(const Path& path);

// "M x,y" then " L x,y" for straight segments and " C c1 c2 end" for curved
// ones, " Z" when closed; empty for a path without points.
std::string svg_path_data(const Path& path);

// "x,y x,y …" with plain numbers.
std::string svg_point_list(const std::vector<Vec2f>& points);

// "x,y x,y …" with one decimal each.
std::string svg_point_list_one_decimal(const std::vector<Vec2f>& points);

}  // namespace tavorline
