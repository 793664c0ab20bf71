#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "app/editor_app.h"
#include "app/demo.h"
#include "doc/document.h"
#include "formats/export.h"
#include "formats/rasterize.h"
#include "platform/theme_probe.h"
#include "../tests/support/states.h"
#include "big_page.h"

using namespace tavorline;

namespace {

// Flattens the page the way raster export does: visible non-web layers, visible
// objects, enabled drop shadows under each object.
void flatten_page(const Page& page, RgbaImage& image) {
    const std::uint8_t background[4] = {page.bg_color.r, page.bg_color.g, page.bg_color.b, page.bg_color.a};
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) std::memcpy(&image.pixels[i], background, 4);
    for (const Layer& layer : page.layers) {
        if (!layer.visible || layer.is_web_layer) continue;
        for (const Obj& object : layer.objects) {
            if (!object.visible) continue;
            float opacity = std::fmin(std::fmax(layer.opacity * object.opacity, 0.0f), 1.0f);
            auto alpha = static_cast<std::uint8_t>(std::round(opacity * 255.0f));
            if (alpha == 0) continue;
            rasterize_with_drop_shadows(image, object, alpha);
        }
    }
}

void BM_RasterizeDemoShowcase(benchmark::State& state) {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    const Page& page = current_page_ref(app.doc);
    RgbaImage image{1920, 1080, std::vector<std::uint8_t>(1920u * 1080u * 4u)};
    for (auto _ : state) {
        flatten_page(page, image);
        benchmark::DoNotOptimize(image.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RasterizeDemoShowcase)->Unit(benchmark::kMillisecond);

const Document& big_page() {
    static const Document doc = app_with_shapes(100000).doc;
    return doc;
}

// The page of 100,000 small shapes flattened as raster export does.
void BM_FlattenBigPage(benchmark::State& state) {
    const Document& doc = big_page();
    for (auto _ : state) {
        auto image = flatten_current_page(doc);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_FlattenBigPage)->Unit(benchmark::kMillisecond);

void fill_span(RgbaImage& image, long y, long first, long last, Rgba color) {
    first = std::max(first, 0L);
    last = std::min(last, static_cast<long>(image.width) - 1);
    if (y < 0 || y >= static_cast<long>(image.height) || first > last) return;
    std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * image.width + first) * 4;
    for (long x = first; x <= last; ++x, p += 4) std::memcpy(p, &color, 4);
}

// What the flattening is measured against: the background, then each shape's
// rows filled with its opaque colour, spans from the plain formula.
void BM_BareSpanFillBigPage(benchmark::State& state) {
    const Page& page = current_page_ref(big_page());
    RgbaImage image{1920, 1080, std::vector<std::uint8_t>(1920u * 1080u * 4u)};
    for (auto _ : state) {
        const Rgba background = page.bg_color;
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) std::memcpy(&image.pixels[i], &background, 4);
        for (const Obj& object : page.layers[0].objects) {
            const Rgba color = *object.fill;
            if (const auto* rect = std::get_if<Rect>(&object.kind)) {
                const long x0 = std::lround(rect->min.x), x1 = std::lround(rect->max.x);
                for (long y = std::lround(rect->min.y); y <= std::lround(rect->max.y); ++y) {
                    fill_span(image, y, x0, x1, color);
                }
            } else if (const auto* ellipse = std::get_if<Ellipse>(&object.kind)) {
                const long cx = std::lround(ellipse->center.x), cy = std::lround(ellipse->center.y);
                const float rx = ellipse->radius.x, ry = ellipse->radius.y;
                for (long dy = -static_cast<long>(ry); dy <= static_cast<long>(ry); ++dy) {
                    const float v = static_cast<float>(dy) / ry;
                    const long reach = static_cast<long>(rx * std::sqrt(std::max(0.0f, 1.0f - v * v)));
                    fill_span(image, cy + dy, cx - reach, cx + reach, color);
                }
            }
        }
        benchmark::DoNotOptimize(image.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BareSpanFillBigPage)->Unit(benchmark::kMillisecond);

// A closed zig-zag of n points across a 1920×1080 page: its teeth run from
// top to bottom, so every row crosses nearly every edge. Closed by its base,
// it is a comb whose ears the triangulator gives up on, filled by the
// scanline fill; closed by one edge back across all the teeth, it crosses
// itself and only its outline is drawn.
Obj zig_zag(std::size_t n, bool crossing) {
    Path path;
    path.closed = true;
    path.points.reserve(n + 2);
    for (std::size_t i = 0; i < n; ++i) {
        const float x = 20.0f + 1880.0f * static_cast<float>(i) / static_cast<float>(n);
        path.points.push_back({x, i % 2 ? 60.0f : 1020.0f});
    }
    if (!crossing) {
        path.points.push_back({1900.0f, 1060.0f});
        path.points.push_back({20.0f, 1060.0f});
    }
    if (crossing) return new_object(std::move(path), std::nullopt, opaque(0, 0, 0));
    return new_object(std::move(path), opaque(40, 90, 200), std::nullopt);
}

void BM_RasterizeZigZag(benchmark::State& state) {
    const Obj object = zig_zag(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    RgbaImage image{1920, 1080, std::vector<std::uint8_t>(1920u * 1080u * 4u)};
    for (auto _ : state) {
        rasterize_object(image, object, 255);
        benchmark::DoNotOptimize(image.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RasterizeZigZag)
    ->ArgNames({"points", "crossing"})
    ->Args({200000, 0})
    ->Args({1000000, 0})
    ->Args({200000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// 25,000 small filled triangles (closed three-point paths) in a band 60 px
// tall at the top (range 0) or the bottom (range 1) of a 1920×1080 image: a
// fill should cost the rows it covers, wherever they are.
void BM_FillSmallTriangles(benchmark::State& state) {
    const bool bottom = state.range(0) != 0;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(0.0f, 1900.0f), y(0.0f, 40.0f), side(3.0f, 20.0f);
    std::vector<Obj> triangles;
    for (int i = 0; i < 25000; ++i) {
        const Vec2f at{x(random), (bottom ? 1020.0f : 0.0f) + y(random)};
        const float w = side(random), h = side(random);
        Path path{{at, {at.x + w, at.y + h * 0.3f}, {at.x + w * 0.4f, at.y + h}}, true, {}};
        triangles.push_back(new_object(std::move(path), opaque(static_cast<std::uint8_t>(i), 90, 200), std::nullopt));
    }
    RgbaImage image{1920, 1080, std::vector<std::uint8_t>(1920u * 1080u * 4u)};
    for (const Obj& triangle : triangles) rasterize_object(image, triangle, 255);  // the triangulations, cached
    for (auto _ : state) {
        for (const Obj& triangle : triangles) rasterize_object(image, triangle, 255);
        benchmark::DoNotOptimize(image.pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillSmallTriangles)->ArgName("bottom")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
