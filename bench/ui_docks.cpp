// One main-layout frame (the toolkit's frame work, no GPU) with the panel
// groups of a workspace preset, against the same frame with no groups: what
// the docks, the group frames and the floating panel windows cost the UI
// thread per redraw.

#include <benchmark/benchmark.h>

#include <string>

#include "../tests/ui/ui_harness.h"
#include "app/workspace/presets.h"
#include "app/demo.h"
#include "../tests/support/states.h"

using namespace tavorline;

namespace {

void run_frames(benchmark::State& state, const char* preset, bool empty_dock) {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    app.splash_dismissed = true;
    apply_workspace_preset(app, preset);
    if (empty_dock) app.panel_groups.clear();
    ui_test::UiHarness ui(ImVec2(1600.0f, 1000.0f));
    ui.run_layout(app, 3);
    for (auto _ : state) {
        ui.run_layout(app);
        benchmark::DoNotOptimize(app.tab_bar_rects.data());
    }
    state.counters["headers"] = static_cast<double>(app.tab_bar_rects.size());
}

}  // namespace

static void BM_DockFrameEmptyDock(benchmark::State& state) { run_frames(state, "Expanded Mode", true); }
BENCHMARK(BM_DockFrameEmptyDock)->Unit(benchmark::kMicrosecond);

static void BM_DockFrameExpandedGroups(benchmark::State& state) { run_frames(state, "Expanded Mode", false); }
BENCHMARK(BM_DockFrameExpandedGroups)->Unit(benchmark::kMicrosecond);

static void BM_DockFrameAllPanelsFloating(benchmark::State& state) { run_frames(state, "All Panels Floating", false); }
BENCHMARK(BM_DockFrameAllPanelsFloating)->Unit(benchmark::kMicrosecond);
