/*
 * Times recording an undo step, undoing it, and storing the working document back into its tab.
 * The first two run on a page of many small rectangles and on a page with one large bitmap,
 * through two shared loops that differ only in the app they are given. The range argument is the
 * object count for the first page and the bitmap's side in pixels for the second.
 */
#include <benchmark/benchmark.h>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "app/files/document_tabs.h"
#include "doc/document.h"
#include "platform/theme_probe.h"
#include "../tests/support/states.h"
#include "big_page.h"

using namespace tavorline;

namespace {

EditorApp page_of_objects(std::size_t count) {
    EditorApp app = test_app_state();
    auto& objects = current_page_mut(app.doc).layers[0].objects;
    objects.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        float x = static_cast<float>(i % 100) * 10, y = static_cast<float>(i / 100) * 10;
        objects.push_back(new_object(Rect{{x, y}, {x + 8, y + 8}, 0, true}, opaque(200, 100, 50), std::nullopt));
    }
    sync_current_state(current_page_mut(app.doc));
    return app;
}

// Nothing clears the undo stack between passes, so each push follows the earlier ones on the same
// app.
void push_history_on(benchmark::State& state, EditorApp app) {
    for (auto _ : state) {
        push_history(app, "Edit");
        benchmark::DoNotOptimize(app.undo_stack.back());
    }
}

void undo_on(benchmark::State& state, EditorApp app) {
    for (auto _ : state) {
        // Each undo needs a step to take, so one is pushed first with the clock stopped.
        state.PauseTiming();
        push_history(app, "Edit");
        state.ResumeTiming();
        undo(app);
    }
}

void PushHistory(benchmark::State& state) {
    push_history_on(state, page_of_objects(static_cast<std::size_t>(state.range(0))));
}

void Undo(benchmark::State& state) { undo_on(state, page_of_objects(static_cast<std::size_t>(state.range(0)))); }

// One bitmap of range × range pixels on the page.
void PushHistoryBitmap(benchmark::State& state) {
    push_history_on(state, app_with_bitmap(static_cast<std::size_t>(state.range(0))));
}

void UndoBitmap(benchmark::State& state) {
    undo_on(state, app_with_bitmap(static_cast<std::size_t>(state.range(0))));
}

// The working copy stored back into its tab of the open-document list.
void StoreOpenDocumentBitmap(benchmark::State& state) {
    EditorApp app = app_with_bitmap(static_cast<std::size_t>(state.range(0)));
    // The tab list starts as a copy of the working document, and index 0 names the tab that
    // belongs to it.
    app.documents = {app.doc};
    app.active_document = 0;
    for (auto _ : state) {
        store_back(app);
        benchmark::DoNotOptimize(app.documents.front());
    }
}

}  // namespace

BENCHMARK(PushHistory)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Undo)->Arg(10000)->Unit(benchmark::kMillisecond);
// A side of 4096 means 4096 × 4096 × 4 bytes, or 64 MiB of pixels.
BENCHMARK(PushHistoryBitmap)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoBitmap)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(StoreOpenDocumentBitmap)->Arg(4096)->Unit(benchmark::kMillisecond);
