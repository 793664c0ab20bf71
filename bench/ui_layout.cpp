// One frame of the main layout on the demo document, with the toolkit's own
// frame work but no GPU: what every redraw of the window costs the UI thread.

#include <benchmark/benchmark.h>

#include "../tests/ui/ui_harness.h"
#include "app/demo.h"
#include "platform/theme_probe.h"
#include "../tests/support/states.h"

using namespace tavorline;

static void BM_MainLayoutFrame(benchmark::State& state) {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    app.splash_dismissed = true;
    ui_test::UiHarness ui;
    ui.run_layout(app, 3);
    for (auto _ : state) {
        ui.run_layout(app);
        benchmark::DoNotOptimize(app.frame_counter);
    }
}
BENCHMARK(BM_MainLayoutFrame)->Unit(benchmark::kMicrosecond);
