// Colour picks while a control is dragged, on a big page: one selected
// object among 10,000 shapes and a 4096 × 4096 bitmap. Each drag frame
// recolours the object and brings the current state in step; nothing may
// copy the other objects or the pixels.

#include <benchmark/benchmark.h>

#include <optional>

#include "app/colors/color_picks.h"
#include "big_page.h"
#include "doc/colors.h"
#include "panels/panel_bodies.h"
#include "../tests/ui/ui_harness.h"

using namespace tavorline;

namespace {

EditorApp big_colour_page() {
    EditorApp app = app_with_shapes(10000);
    Page& page = current_page_mut(app.doc);
    Bitmap bitmap;
    bitmap.size = {4096, 4096};
    bitmap.pixel_size = bitmap.size;
    bitmap.pixels = std::vector<std::uint8_t>(4096u * 4096u * 4u, 128);
    page.layers[0].objects.push_back(new_object(std::move(bitmap), std::nullopt, std::nullopt));
    sync_current_state(page);
    app.active_layer = 0;
    app.selection = {5000};
    app.splash_dismissed = true;
    return app;
}

const ImVec2 kBodyPos(20, 30);
const ImVec2 kBodySize(280, 200);

void panel_frame(ui_test::UiHarness& ui, EditorApp& app) {
    ui.frame([&] {
        ImGui::SetNextWindowPos(kBodyPos, ImGuiCond_Always);
        ImGui::SetNextWindowSize(kBodySize, ImGuiCond_Always);
        ImGui::Begin("body", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        colors_panel(app);
        ImGui::End();
    });
}

// A point on the hue strip, found by moving the pointer over the body.
std::optional<ImVec2> hue_strip_point(ui_test::UiHarness& ui, EditorApp& app) {
    panel_frame(ui, app);
    ImGuiWindow* window = ImGui::FindWindowByName("body");
    const ImGuiID strip = ImHashStr("hue_strip", 0, ImHashStr("color_palette", 0, window->ID));
    for (float y = kBodyPos.y; y < kBodyPos.y + kBodySize.y; y += 2) {
        for (float x = kBodyPos.x; x < kBodyPos.x + kBodySize.x; x += 2) {
            ui.move_mouse(ImVec2(x, y));
            panel_frame(ui, app);
            if (GImGui->HoveredId == strip) return ImVec2(x + 4, y + 2);
        }
    }
    return std::nullopt;
}

}  // namespace

// One frame of the Color Palette with the hue strip held and the pointer
// moved, so the selected object's fill changes in every frame.
static void BM_HueStripDragFrame(benchmark::State& state) {
    EditorApp app = big_colour_page();
    ui_test::UiHarness ui(ImVec2(1360.0f, 860.0f));
    std::optional<ImVec2> at = hue_strip_point(ui, app);
    if (!at) {
        state.SkipWithError("hue strip not found");
        return;
    }
    ui.move_mouse(*at);
    ui.set_mouse_button(0, true);
    panel_frame(ui, app);
    float step = 0;
    for (auto _ : state) {
        step = step > 40 ? 0 : step + 1;
        ui.move_mouse(ImVec2(at->x, at->y + step));
        panel_frame(ui, app);
        benchmark::DoNotOptimize(app.fill_color);
    }
    ui.set_mouse_button(0, false);
    panel_frame(ui, app);
    if (!app.undo_stack.empty()) state.SkipWithError("a drag frame recorded an undo step");
    const Obj& picked = current_page_ref(app.doc).layers[0].objects[5000];
    if (picked.fill != app.fill_color || !app.doc.dirty) state.SkipWithError("the drag did not recolour the object");
}
BENCHMARK(BM_HueStripDragFrame)->Unit(benchmark::kMillisecond);

// The pick alone: the core's share of a drag frame.
static void BM_FillPickOnBigPage(benchmark::State& state) {
    EditorApp app = big_colour_page();
    float hue = 0;
    for (auto _ : state) {
        hue = hue >= 359 ? 0 : hue + 1;
        pick_fill_color(app, hsv_to_rgb(hue, 1, 1));
        benchmark::DoNotOptimize(app.doc.dirty);
    }
}
BENCHMARK(BM_FillPickOnBigPage)->Unit(benchmark::kMicrosecond);
