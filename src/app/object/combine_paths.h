#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// Merges the selected objects of the active layer into one vector path on the
// lowest of them: "join" chains the outlines end to end, "intersect" and "crop"
// intersect them, "punch" subtracts each further outline, "split" runs the
// knife split, and any other name unites them.
void combine_paths(EditorApp& app, std::string_view operation);

// The object as an implicitly closed polygon (first point not repeated).
std::vector<Vec2f> object_outline(const Obj& object);

// Chains outlines into one open point list, nearest ends first.
std::vector<Vec2f> join_contours(std::vector<std::vector<Vec2f>> outlines);

}  // namespace tavorline
