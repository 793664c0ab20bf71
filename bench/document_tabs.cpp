// The tab strip's and the floating canvases' bookkeeping of one frame, no
// drawing: two floating canvases of a document with 10,000 shapes and a
// 4096 × 4096 bitmap, and a docked one. Each floating window's frame swaps
// its document and working state in and out and, in the second benchmark,
// makes one edit there as a drag frame does.

#include <benchmark/benchmark.h>

#include "app/edit/history.h"
#include "app/files/document_tabs.h"
#include "app/files/floating_canvases.h"
#include "app/files/tab_strip.h"
#include "big_page.h"

namespace tavorline {
namespace {

EditorApp app_with_floating_canvases() {
    EditorApp app = app_with_shapes(10'000);
    Page& page = current_page_mut(app.doc);
    Bitmap bitmap;
    bitmap.size = {4096.0f, 4096.0f};
    bitmap.pixel_size = bitmap.size;
    bitmap.pixels = std::vector<std::uint8_t>(std::size_t{4096} * 4096 * 4, 128);
    page.layers[0].objects.push_back(new_object(std::move(bitmap), std::nullopt, std::nullopt));
    sync_current_state(page);
    app.documents = {app.doc, app.doc, app.doc};
    for (std::size_t i = 0; i < 3; ++i) app.documents[i].name = "Big " + std::to_string(i);
    app.active_document = 0;
    app.tab_history = {0};
    load_tab(app, 0);
    app.floating_docs = {1, 2};
    ensure_document_ids(app);
    return app;
}

void strip_and_floating_frame(EditorApp& app, const FloatingWindowDrawer& drawer) {
    floating_canvas_bookkeeping(app, false);
    TabStripLayout layout = tab_strip_layout(app, 1016.0f);
    std::vector<DrawnTab> drawn;
    for (std::size_t index : layout.shown) {
        benchmark::DoNotOptimize(shortened_tab_label(tab_label(app, index), layout));
        drawn.push_back(DrawnTab{index, 0.0f, layout.tab_width});
    }
    process_tab_requests(app, TabStripRequests{}, drawn, false);
    show_floating_canvases(app, drawer);
}

void BM_TabStripAndFloatingBookkeeping(benchmark::State& state) {
    EditorApp app = app_with_floating_canvases();
    FloatingWindowDrawer idle = [](EditorApp&, std::size_t) { return FloatingWindowOutcome{}; };
    for (auto _ : state) strip_and_floating_frame(app, idle);
}
BENCHMARK(BM_TabStripAndFloatingBookkeeping)->Unit(benchmark::kMicrosecond);

// The active floating canvas under the pointer with a drag moving its
// bitmap each frame: the step must not make the pixels shared again, or
// every frame would copy them.
void BM_FloatingBookkeepingWithAnEditPerFrame(benchmark::State& state) {
    EditorApp app = app_with_floating_canvases();
    FloatingWindowDrawer drag = [](EditorApp& app, std::size_t index) {
        FloatingWindowOutcome outcome;
        if (index == 2) {
            Layer& layer = current_page_mut(app.doc).layers[0];
            auto& bitmap = std::get<Bitmap>(layer.objects.write(layer.objects.size() - 1).kind);
            bitmap.at.x += 1.0f;
            bitmap.pixels.write()[0] ^= 1;
            outcome.pointer_inside = true;
        }
        return outcome;
    };
    strip_and_floating_frame(app, drag);  // the first write copies what the other tabs share
    for (auto _ : state) strip_and_floating_frame(app, drag);
}
BENCHMARK(BM_FloatingBookkeepingWithAnEditPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavorline
