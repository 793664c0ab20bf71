// Align and undo on a page of 10,000 selected objects.

#include <benchmark/benchmark.h>

#include "app/arrange/align.h"
#include "app/edit/history.h"
#include "app/editor_app.h"
#include "doc/document.h"
#include "platform/theme_probe.h"
#include "../tests/support/states.h"

using namespace tavorline;

namespace {

constexpr std::size_t kObjects = 10000;

EditorApp crowded_page() {
    EditorApp app = test_app_state();
    Layer& layer = current_page_mut(app.doc).layers[0];
    for (std::size_t i = 0; i < kObjects; ++i) {
        // Columns stand 19 apart and rows 10 apart, so the 12 × 8 rectangles keep gaps of 7 and 2.
        // Object 9,999 sits at (1881, 990).
        float x = static_cast<float>(i % 100) * 19.0f;
        float y = static_cast<float>(i / 100) * 10.0f;
        layer.objects.push_back(new_object(Rect{{x, y}, {x + 12.0f, y + 8.0f}}, opaque(200, 80, 40), std::nullopt));
        app.selection.push_back(i);
    }
    app.primary_selection = kObjects - 1;
    // The objects went straight into the layer, so the page's state is brought in step once they
    // are all there.
    sync_current_state(current_page_mut(app.doc));
    return app;
}

void BM_AlignSelection(benchmark::State& state) {
    EditorApp app = crowded_page();
    bool left = true;
    for (auto _ : state) {
        // The side changes on each pass, because objects already aligned left would have nowhere
        // to go if aligned left again.
        align_selection(app, left ? "left" : "right");
        left = !left;
    }
    benchmark::DoNotOptimize(app.status);
}
BENCHMARK(BM_AlignSelection)->Unit(benchmark::kMillisecond);

void BM_UndoAlign(benchmark::State& state) {
    EditorApp app = crowded_page();
    for (auto _ : state) {
        // The align only supplies a step to undo, so it runs with the clock stopped. Undoing it
        // puts the objects back on the grid for the next pass.
        state.PauseTiming();
        align_selection(app, "center_x");
        state.ResumeTiming();
        undo(app);
    }
    benchmark::DoNotOptimize(app.status);
}
BENCHMARK(BM_UndoAlign)->Unit(benchmark::kMillisecond);

void BM_DistributeSelection(benchmark::State& state) {
    EditorApp app = crowded_page();
    for (auto _ : state) distribute_selection(app, "center_h");
    benchmark::DoNotOptimize(app.status);
}
BENCHMARK(BM_DistributeSelection)->Unit(benchmark::kMillisecond);

}  // namespace
