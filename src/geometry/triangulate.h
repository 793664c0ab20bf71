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

// Ear clipping of a simple polygon; nothing when it is not simple or has no
// area. Rings of up to kExactRingLimit points (after repeated points and
// straight runs are merged) test every pair of edges and every ear; larger
// ones find crossings with a sweep line and look for points inside an ear in
// a grid, so a million points take well under a second. A large simple ring
// whose ears need more work than a bound gives an empty list: callers fill it
// by the even-odd rule, as the raster export and hit testing do anyway.
std::optional<TriangleList> triangulate_polygon(const std::vector<Vec2f>& points);

inline constexpr std::size_t kExactRingLimit = 256;

// As triangulate_polygon with another size for the exact path (0: every ring
// takes the large path), so the two paths can be compared.
std::optional<TriangleList> triangulate_polygon_with_exact_limit(const std::vector<Vec2f>& points,
                                                                 std::size_t exact_limit);

// The object's cached result for this outline, triangulating on a miss.
std::shared_ptr<const TriangleList> cached_triangulation(TriangulationCache& cache,
                                                         const std::vector<Vec2f>& points);

}  // namespace tavorline
