#pragma once

#include <memory>
#include <vector>

#include "doc/model.h"

namespace tavorline {

inline constexpr float kFloatEpsilon = 1.1920929e-7f;

std::vector<Vec2f> flatten_path(const std::vector<Vec2f>& points, const std::vector<PathHandles>& handles,
                                bool closed, float tolerance);
void flatten_cubic(Vec2f p0, Vec2f c1, Vec2f c2, Vec2f p3, float tolerance, int depth,
                   std::vector<Vec2f>& out);

// Ear clipping of a simple polygon; nothing when it is not simple or has no area.
std::optional<TriangleList> triangulate_polygon(const std::vector<Vec2f>& points);

// The object's cached result for this outline, triangulating on a miss.
std::shared_ptr<const TriangleList> cached_triangulation(TriangulationCache& cache,
                                                         const std::vector<Vec2f>& points);

}  // namespace tavorline
