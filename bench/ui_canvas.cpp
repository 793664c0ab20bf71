// Frames of the main layout with the canvas on big pages, with the toolkit's
// own frame work but no GPU: what a redraw costs the UI thread.

#include <benchmark/benchmark.h>

#include <random>

#include "big_page.h"
#include "../tests/support/states.h"
#include "../tests/ui/ui_harness.h"
#include "doc/document.h"

using namespace tavorline;

namespace {

// Ten thousand objects of the common kinds spread over a 1920 × 1080 page.
void fill_page(EditorApp& app, std::size_t count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0.0f, 1900.0f), y(0.0f, 1060.0f), side(4.0f, 60.0f);
    ObjectList& objects = current_page_mut(app.doc).layers[0].objects;
    for (std::size_t i = 0; i < count; ++i) {
        float x0 = x(random), y0 = y(random), w = side(random), h = side(random);
        Rgba fill = opaque(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 91), 200);
        Rgba stroke = opaque(20, 20, 24);
        switch (i % 6) {
            case 0: objects.push_back(new_object(Rect{{x0, y0}, {x0 + w, y0 + h}, 0.0f, true}, fill, stroke)); break;
            case 1: objects.push_back(new_object(Ellipse{{x0, y0}, {w / 2, h / 2}, true}, fill, std::nullopt)); break;
            case 2: objects.push_back(new_object(Line{{x0, y0}, {x0 + w, y0 + h}}, std::nullopt, stroke)); break;
            case 3: objects.push_back(new_object(Polygon{{x0, y0}, w / 2, 5, 0.5f, 0.0f}, fill, std::nullopt)); break;
            case 4: objects.push_back(new_object(Text{{x0, y0}, "Label", 14.0f, false, false, ""}, fill, std::nullopt)); break;
            default:
                objects.push_back(new_object(Path{{{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}}, true, {}}, fill,
                                             stroke));
        }
    }
}

EditorApp canvas_state() {
    EditorApp app = test_app_state();
    app.splash_dismissed = true;
    return app;
}

}  // namespace

static void BM_CanvasFrameTenThousandObjects(benchmark::State& state) {
    EditorApp app = canvas_state();
    fill_page(app, 10000);
    ui_test::UiHarness ui(ImVec2(1360.0f, 860.0f));
    ui.run_layout(app, 3);
    for (auto _ : state) {
        ui.run_layout(app);
        benchmark::DoNotOptimize(app.frame_counter);
    }
}
BENCHMARK(BM_CanvasFrameTenThousandObjects)->Unit(benchmark::kMillisecond);

static void BM_CanvasFrameLargeBitmap(benchmark::State& state) {
    EditorApp app = canvas_state();
    Bitmap bitmap;
    bitmap.at = {100, 100};
    bitmap.size = {1024, 1024};
    bitmap.pixel_size = {2048, 2048};
    bitmap.pixels.write().resize(2048u * 2048u * 4u);
    std::vector<std::uint8_t>& px = bitmap.pixels.write();
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
    current_page_mut(app.doc).layers[0].objects.push_back(new_object(std::move(bitmap), std::nullopt, std::nullopt));
    ui_test::UiHarness ui(ImVec2(1360.0f, 860.0f));
    ui.run_layout(app, 3);  // the first frame makes the texture
    for (auto _ : state) {
        ui.run_layout(app);
        benchmark::DoNotOptimize(app.frame_counter);
    }
}
BENCHMARK(BM_CanvasFrameLargeBitmap)->Unit(benchmark::kMillisecond);

namespace {

// What the last frame's draw lists hold, in KiB.
double drawn_kib() {
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data) return 0.0;
    return static_cast<double>(data->TotalVtxCount * sizeof(ImDrawVert) + data->TotalIdxCount * sizeof(ImDrawIdx)) / 1024.0;
}

}  // namespace

// A thousand page-sized objects, every one painted in every frame (no
// cached pictures here): range(0) 0 flat rectangles, 1 radial gradient
// shapes; range(1) 1 staggered (none hides the others), 0 stacked. The
// draw lists' size is the counter to compare between the two kinds.
// Frames of the whole window over the app at 1360 × 860, after three to
// settle; the draw lists' size is given as "draw_kib".
static void run_window_frames(benchmark::State& state, EditorApp& app) {
    app.splash_dismissed = true;
    ui_test::UiHarness ui(ImVec2(1360.0f, 860.0f));
    ui.run_layout(app, 3);
    for (auto _ : state) {
        ui.run_layout(app);
        benchmark::DoNotOptimize(app.frame_counter);
    }
    state.counters["draw_kib"] = drawn_kib();
}

static void BM_CanvasFramePageSizedObjects(benchmark::State& state) {
    EditorApp app = app_with_page_sized(1000, state.range(0) == 0 ? PageSized::FlatRect : PageSized::RadialGradient,
                                        state.range(1) != 0);
    run_window_frames(state, app);
}
BENCHMARK(BM_CanvasFramePageSizedObjects)
    ->ArgNames({"gradient", "staggered"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A page of 200 shapes with range(0) guides shown over it.
static void BM_CanvasFrameGuides(benchmark::State& state) {
    EditorApp app = app_with_guides(static_cast<std::size_t>(state.range(0)));
    run_window_frames(state, app);
}
BENCHMARK(BM_CanvasFrameGuides)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
