// The Find and Replace window recounts its matches every frame: the count
// alone, and a whole frame with the window open, on 10,000 objects over
// three pages with the case ignored.

#include <benchmark/benchmark.h>

#include <string>

#include "../tests/ui/ui_harness.h"
#include "app/find_replace/find_replace_window.h"
#include "doc/document.h"
#include "../tests/support/states.h"

using namespace tavorline;

namespace {

// Objects go round-robin over pages and names: object 7 lands on page index 1 as "Card shadow 7"?
// No: 7 % 5 is 2, so it is "Button / Primary 7".
EditorApp large_search_state() {
    EditorApp app = test_app_state();
    app.doc = new_default_document(1920, 1080);
    // The added pages are copies of the first, so they have the layer that the loop below indexes
    // as `layers[0]`.
    app.doc.pages.resize(3, app.doc.pages[0]);
    const char* names[] = {"Hero Banner", "Logo mark", "Button / Primary", "Card shadow", "Icon Ärger"};
    for (std::size_t i = 0; i < 10000; ++i) {
        Page& page = app.doc.pages[i % 3];
        Obj object = new_object(Rect{{0, 0}, {10, 10}, 0, true}, opaque(20, 30, 40), std::nullopt);
        object.name = std::string(names[i % 5]) + " " + std::to_string(i);
        page.layers[0].objects.push_back(std::move(object));
    }
    for (Page& page : app.doc.pages) sync_current_state(page);
    // Every fifth name, 2,000 in all, contains "Logo"; none contains "LOGO" as spelled, so these
    // names match only with the case ignored.
    app.find_text = "LOGO";
    app.find_match_case = false;
    app.find_replace_visible = true;
    app.splash_dismissed = true;
    return app;
}

}  // namespace

static void BM_FindMatchCount(benchmark::State& state) {
    EditorApp app = large_search_state();
    // The state is built before the loop, so only the count is timed; DoNotOptimize keeps the
    // unused result from being optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(find_match_count(app));
}
BENCHMARK(BM_FindMatchCount)->Unit(benchmark::kMicrosecond);

static void BM_FrameWithFindReplaceOpen(benchmark::State& state) {
    EditorApp app = large_search_state();
    ui_test::UiHarness ui;
    // Three untimed frames keep first-frame setup out of the measurement.
    ui.run_layout(app, 3);
    for (auto _ : state) {
        ui.run_layout(app);
        benchmark::DoNotOptimize(app.frame_counter);
    }
}
BENCHMARK(BM_FrameWithFindReplaceOpen)->Unit(benchmark::kMicrosecond);
