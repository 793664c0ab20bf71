// Frames of the document panels' bodies on a big page, with the toolkit's
// own frame work but no GPU.

#include <benchmark/benchmark.h>

#include <random>

#include "../tests/support/states.h"
#include "../tests/ui/ui_harness.h"
#include "doc/document.h"
#include "panels/panel_bodies.h"

using namespace tavorline;

namespace {

// A page of 10,000 objects on one layer, one of them a 4096 × 4096 bitmap,
// with a few hundred selected.
EditorApp big_layers_page() {
    EditorApp app = test_app_state();
    Page& page = current_page_mut(app.doc);
    ObjectList& objects = page.layers[0].objects;
    Bitmap bitmap;
    bitmap.size = {4096.0f, 4096.0f};
    bitmap.pixel_size = bitmap.size;
    // Four bytes per pixel make this buffer 4096 × 4096 × 4 = 67,108,864 bytes, or 64 MiB.
    bitmap.pixels = std::vector<std::uint8_t>(4096u * 4096u * 4u, 90);
    objects.push_back(new_object(std::move(bitmap), std::nullopt, std::nullopt));
    // The fixed seed repeats the same sequence of positions each time the page is built, so the
    // panels are measured on the same layout.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> at(0.0f, 1900.0f);
    // Counting starts at 1 because the bitmap already holds index 0, which brings the layer to
    // 10,000 objects. Even indices become filled rectangles, odd ones stroked ellipses.
    for (std::size_t i = 1; i < 10000; ++i) {
        const float x = at(random), y = at(random);
        if (i % 2 == 0) {
            objects.push_back(new_object(Rect{{x, y}, {x + 12.0f, y + 8.0f}, 0.0f, true}, opaque(200, 90, 40),
                                         std::nullopt));
        } else {
            objects.push_back(new_object(Ellipse{{x, y}, {6.0f, 6.0f}, true}, std::nullopt, opaque(20, 20, 20)));
        }
    }
    sync_current_state(page);
    app.active_layer = 0;
    // Picks indices 0, 20, 40 up to 499 × 20 = 9980, all inside the list: the bitmap and 499
    // rectangles, since every index is even.
    for (std::size_t i = 0; i < 500; ++i) app.selection.push_back(i * 20);
    app.primary_selection = 0;  // the bitmap
    return app;
}

void panel_frame(ui_test::UiHarness& ui, EditorApp& app, PanelKind kind) {
    ui.frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(260.0f, 188.0f));
        ImGui::Begin("panel", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        dock_panel_body(app, kind);
        ImGui::End();
    });
}

// Warm-up frames and the optional scroll run before the timed loop, so setup cost stays out of the
// result.
void run_panel(benchmark::State& state, PanelKind kind, bool scrolled) {
    EditorApp app = big_layers_page();
    ui_test::UiHarness ui(ImVec2(1360.0f, 860.0f));
    panel_frame(ui, app, kind);
    panel_frame(ui, app, kind);  // the list's scroll range is known from the second frame on
    if (scrolled) {
        // The list scrolled to its middle.
        for (ImGuiWindow* window : GImGui->Windows) {
            // ImGui builds a child window's full name from its parent's name, the child's own and
            // an id, hence the substring search.
            if (std::string_view(window->Name).find("##layer_list") != std::string_view::npos) {
                // This only stores a scroll target; ImGui applies it when the window next begins.
                ImGui::SetScrollY(window, window->ScrollMax.y * 0.5f);
            }
        }
    }
    // Takes up the requested scroll position before timing starts.
    panel_frame(ui, app, kind);
    for (auto _ : state) {
        panel_frame(ui, app, kind);
        benchmark::DoNotOptimize(app.status);
    }
}

}  // namespace

static void BM_LayersPanelFrameTenThousandObjects(benchmark::State& state) {
    run_panel(state, PanelKind::Layers, false);
}
BENCHMARK(BM_LayersPanelFrameTenThousandObjects)->Unit(benchmark::kMillisecond);

static void BM_LayersPanelFrameScrolledToTheMiddle(benchmark::State& state) {
    run_panel(state, PanelKind::Layers, true);
}
BENCHMARK(BM_LayersPanelFrameScrolledToTheMiddle)->Unit(benchmark::kMillisecond);

static void BM_StylesPanelFrame(benchmark::State& state) { run_panel(state, PanelKind::Styles, false); }
BENCHMARK(BM_StylesPanelFrame)->Unit(benchmark::kMillisecond);

// The bitmap is the primary selection here because big_layers_page puts it at index 0.
static void BM_InfoPanelFrameWithABitmapSelected(benchmark::State& state) {
    run_panel(state, PanelKind::Info, false);
}
BENCHMARK(BM_InfoPanelFrameWithABitmapSelected)->Unit(benchmark::kMillisecond);
