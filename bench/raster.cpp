#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "app/editor_app.h"
#include "doc/demo.h"
#include "doc/document.h"
#include "formats/rasterize.h"
#include "platform/theme_probe.h"
#include "../tests/support/states.h"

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
            for (const LiveEffect& effect : object.effects) {
                if (const auto* shadow = std::get_if<DropShadow>(&effect); shadow && shadow->enabled) {
                    apply_live_effects(image, object, alpha, shadow->distance, shadow->angle_deg, shadow->blur,
                                       shadow->color);
                }
            }
            rasterize_object(image, object, alpha);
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

}  // namespace
