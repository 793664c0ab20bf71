/*
 * Times grouping 10,000 selected rectangles, and undoing that group. Both benchmarks start from
 * the same prepared app and keep copies of what the timed call changes. Each pass puts those
 * copies back with the clock paused, so every timed call meets the same document and the figure
 * covers the group or the undo alone.
 */
#include <benchmark/benchmark.h>

#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/editor_app.h"
#include "doc/document.h"
#include "platform/theme_probe.h"
#include "../tests/support/states.h"

using namespace tavorline;

namespace {

// A state whose active layer holds `count` rectangles, all selected.
EditorApp app_with_selected_rects(std::size_t count) {
    EditorApp app = test_app_state();
    app.doc = new_default_document(1920.0f, 1080.0f);
    Page& page = current_page_mut(app.doc);
    for (std::size_t i = 0; i < count; ++i) {
        float x = static_cast<float>(i % 100) * 19.0f;
        float y = static_cast<float>(i / 100) * 10.0f;
        page.layers[0].objects.push_back(
            new_object(Rect{{x, y}, {x + 15.0f, y + 8.0f}, 0.0f, true}, opaque(232, 163, 61), opaque(24, 24, 28)));
        app.selection.push_back(i);
    }
    sync_current_state(page);
    // The last rectangle pushed is the primary one. A count of 0 would wrap round to the largest
    // size_t, so callers pass at least 1.
    app.primary_selection = count - 1;
    return app;
}

void BM_GroupSelection(benchmark::State& state) {
    EditorApp app = app_with_selected_rects(static_cast<std::size_t>(state.range(0)));
    // Both copies are taken before the first grouping, which replaces the selected rectangles and
    // their indices.
    const Document prepared = app.doc;
    const std::vector<std::size_t> selection = app.selection;
    for (auto _ : state) {
        state.PauseTiming();
        app.doc = prepared;
        app.selection = selection;
        app.undo_stack.clear();  // tear-down of the last step outside the timing
        state.ResumeTiming();
        group_selection(app);
        benchmark::DoNotOptimize(app.doc.pages[0].layers[0].objects.size());
    }
}
BENCHMARK(BM_GroupSelection)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_UndoGroup(benchmark::State& state) {
    EditorApp app = app_with_selected_rects(static_cast<std::size_t>(state.range(0)));
    group_selection(app);
    const Document grouped = app.doc;
    const UndoSnapshot step = app.undo_stack.back();
    for (auto _ : state) {
        state.PauseTiming();
        app.doc = grouped;
        // The undo stack holds just the group step and the redo stack is emptied, so neither grows
        // from pass to pass.
        app.undo_stack = {step};
        app.redo_stack.clear();
        state.ResumeTiming();
        undo(app);
        benchmark::DoNotOptimize(app.doc.pages[0].layers[0].objects.size());
    }
}
BENCHMARK(BM_UndoGroup)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
