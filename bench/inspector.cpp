#include <benchmark/benchmark.h>

#include "app/editor_app.h"
#include "app/inspector/edit_gestures.h"
#include "app/inspector/live_filter_edit.h"
#include "app/object/live_filters.h"
#include "big_page.h"

using namespace tavorline;

namespace {

// A 10,000-object page whose every object has a drop shadow; every other
// object (5,000) is selected.
EditorApp app_with_shadowed_selection() {
    EditorApp app = app_with_shapes(10000);
    Page& page = current_page_mut(app.doc);
    for (std::size_t i = 0; i < page.layers[0].objects.size(); ++i) {
        page.layers[0].objects.write(i).effects.push_back(live_filter_presets::kDropShadow);
        if (i % 2 == 0) app.selection.push_back(i);
    }
    sync_current_state(page);
    app.active_layer = 0;
    app.primary_selection = app.selection.back();
    return app;
}

constexpr std::uint32_t kSlider = 77;

// One frame in the middle of a "Blur" slider drag: the gesture's step is
// recorded already, so the frame writes the filter to the selection, syncs
// the state and empties the texture cache.
void BM_FilterSliderDragFrame(benchmark::State& state) {
    EditorApp app = app_with_shadowed_selection();
    DropShadow edited = live_filter_presets::kDropShadow;
    std::uint64_t frame = 1;
    edited.blur = 6.0f;
    apply_live_filter_edit(app, 0, edited, kSlider, frame);  // the first frame records the step
    for (auto _ : state) {
        ++frame;
        release_edit_gesture(app, kSlider, frame);  // the tab body's start: the slider is still held
        edited.blur = edited.blur == 6.0f ? 7.0f : 6.0f;
        apply_live_filter_edit(app, 0, edited, kSlider, frame);
        benchmark::DoNotOptimize(app.doc.pages[0].layers[0].objects.size());
    }
    if (app.undo_stack.size() != 1) state.SkipWithError("the drag recorded more than one step");
}
BENCHMARK(BM_FilterSliderDragFrame)->Unit(benchmark::kMillisecond);

// The first frame of the drag, which also records the undo step.
void BM_FilterSliderFirstFrame(benchmark::State& state) {
    EditorApp app = app_with_shadowed_selection();
    DropShadow edited = live_filter_presets::kDropShadow;
    std::uint64_t frame = 1;
    for (auto _ : state) {
        frame += 5;  // a new gesture each time
        app.held_edit.reset();
        edited.blur = edited.blur == 6.0f ? 7.0f : 6.0f;
        apply_live_filter_edit(app, 0, edited, kSlider, frame);
        benchmark::DoNotOptimize(app.undo_stack.size());
    }
}
BENCHMARK(BM_FilterSliderFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
