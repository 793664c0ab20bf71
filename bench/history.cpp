#include <benchmark/benchmark.h>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "doc/document.h"
#include "platform/theme_probe.h"
#include "../tests/support/states.h"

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

void PushHistory(benchmark::State& state) {
    EditorApp app = page_of_objects(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        push_history(app, "Edit");
        benchmark::DoNotOptimize(app.undo_stack.back());
    }
}

void Undo(benchmark::State& state) {
    EditorApp app = page_of_objects(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        push_history(app, "Edit");
        state.ResumeTiming();
        undo(app);
    }
}

}  // namespace

BENCHMARK(PushHistory)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Undo)->Arg(10000)->Unit(benchmark::kMillisecond);
