#include <benchmark/benchmark.h>

#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "app/tools/tool_input.h"
#include "doc/document.h"
#include "../tests/support/states.h"

using namespace tavorline;

namespace {

// A 1920 × 1080 page whose first layer holds `count` small rectangles in a grid.
EditorApp app_with_rects(std::size_t count) {
    EditorApp app = test_app_state();
    app.doc = new_default_document(1920.0f, 1080.0f);
    Page& page = current_page_mut(app.doc);
    for (std::size_t i = 0; i < count; ++i) {
        float x = static_cast<float>(i % 100) * 19.0f;
        float y = static_cast<float>(i / 100) * 10.0f;
        page.layers[0].objects.push_back(
            new_object(Rect{{x, y}, {x + 15.0f, y + 8.0f}, 0.0f, true}, opaque(232, 163, 61), opaque(24, 24, 28)));
    }
    sync_current_state(page);
    app.doc.zoom = 1.0f;
    return app;
}

// Releasing a marquee drawn across half the page selects about half the objects.
void BM_MarqueeRelease(benchmark::State& state) {
    EditorApp app = app_with_rects(static_cast<std::size_t>(state.range(0)));
    app.tool = Tool::MarqueeSelect;
    app.snap_to_guides = false;
    for (auto _ : state) {
        CanvasDrag drag;
        drag.kind = DragKind::Marquee;
        drag.start = {-10.0f, -10.0f};
        drag.current = {960.0f, 1200.0f};
        app.drag = std::move(drag);
        tool_release(app, {960.0f, 1200.0f}, false);
        benchmark::DoNotOptimize(app.selection.size());
    }
    state.counters["selected"] = static_cast<double>(app.selection.size());
}
BENCHMARK(BM_MarqueeRelease)->Arg(10000)->Unit(benchmark::kMillisecond);

// One frame of dragging a selected object with the smart snap to every
// other object, the guides and the page, and the copy into the current state.
void BM_MoveDragUpdate(benchmark::State& state) {
    EditorApp app = app_with_rects(static_cast<std::size_t>(state.range(0)));
    app.snap_to_objects = true;
    app.snap_to_guides = true;
    app.show_guides = true;
    app.tool = Tool::Pointer;
    // The press selects the object under it (nothing selected before, so no handle is in reach).
    tool_press(app, {7.0f, 4.0f}, false, false, false);
    if (!app.drag || app.drag->kind != DragKind::MoveSelection) state.SkipWithError("no move drag");
    float x = 7.0f;
    for (auto _ : state) {
        x = x > 1500.0f ? 7.0f : x + 3.3f;
        tool_drag_update(app, {x, 600.0f}, false);
        benchmark::DoNotOptimize(app.smart_guide_lines.lines.size());
    }
}
BENCHMARK(BM_MoveDragUpdate)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
