#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/triangulate.h"

using namespace tavorline;

namespace {

// A ring of n points around a circle; `spike` pulls every other point
// inwards (0 keeps a smooth circle, whose straight runs the triangulator
// first merges; a spiky ring keeps every point as a corner).
std::vector<Vec2f> ring(std::size_t n, float spike) {
    std::vector<Vec2f> points;
    points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        double angle = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        double radius = 1000.0 * (i % 2 ? 1.0 - spike : 1.0);
        points.push_back({static_cast<float>(500.0 + radius * std::cos(angle)),
                          static_cast<float>(500.0 + radius * std::sin(angle))});
    }
    return points;
}

void TriangulateSmoothRing(benchmark::State& state) {
    std::vector<Vec2f> points = ring(static_cast<std::size_t>(state.range(0)), 0.0f);
    for (auto _ : state) benchmark::DoNotOptimize(triangulate_polygon(points));
}
BENCHMARK(TriangulateSmoothRing)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void TriangulateSpikyRing(benchmark::State& state) {
    std::vector<Vec2f> points = ring(static_cast<std::size_t>(state.range(0)), 0.05f);
    for (auto _ : state) benchmark::DoNotOptimize(triangulate_polygon(points));
}
BENCHMARK(TriangulateSpikyRing)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
