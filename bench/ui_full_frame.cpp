// Whole-window frames (menu bar, toolbar, tool palette, canvas, the docks of
// a workspace preset, inspector, status line; the toolkit's frame work, no
// GPU) on a big page: a 4096 × 4096 bitmap under 10,000 shapes, one object
// selected. Frames at rest, frames while the selected object is dragged, and
// each panel body alone on the same page, to find a body that slows the
// frame down.
//
// No frame may copy the objects or the pixels: every frame runs under an
// allocation watch that fails the benchmark when one allocation is as large
// as the object list or the pixel buffer, and frames at rest must leave the
// layer's objects and the pixels shared with a copy taken before them.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

#include "app/edit/selection.h"
#include "app/workspace/presets.h"
#include "big_page.h"
#include "panels/panel_bodies.h"
#include "../tests/ui/ui_harness.h"

// ---- Allocation watch: the largest single allocation while it is on ----

namespace {
std::atomic<bool> g_watching{false};
std::atomic<std::size_t> g_largest{0};
std::atomic<std::size_t> g_bytes{0};

void* watched_alloc(std::size_t size) {
    if (g_watching.load(std::memory_order_relaxed)) {
        g_bytes.fetch_add(size, std::memory_order_relaxed);
        std::size_t seen = g_largest.load(std::memory_order_relaxed);
        while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return watched_alloc(size); }
void* operator new[](std::size_t size) { return watched_alloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace tavorline;

namespace {

constexpr std::size_t kShapes = 10000;
constexpr std::size_t kBitmapSide = 4096;
constexpr std::size_t kPixelBytes = kBitmapSide * kBitmapSide * 4;
// The selected object: a rectangle on top of everything, in the middle of the page.
const Bounds kSelectedRect{{900.0f, 500.0f}, {980.0f, 560.0f}};

struct WatchedFrames {
    std::size_t largest = 0;
    std::size_t bytes = 0;
    std::size_t frames = 0;
};

void start_watch() {
    g_largest = 0;
    g_bytes = 0;
    g_watching = true;
}

WatchedFrames stop_watch(std::size_t frames) {
    g_watching = false;
    return {g_largest.load(), g_bytes.load(), frames};
}

// A copy of the objects (or the pixels) made in a frame shows as one
// allocation of at least their size.
std::optional<std::string> copy_seen(const WatchedFrames& watched) {
    const std::size_t object_list_bytes = kShapes * sizeof(Obj);
    if (watched.largest >= kPixelBytes) return "a frame allocated as much as the bitmap's pixels";
    if (watched.largest >= object_list_bytes) return "a frame allocated as much as the page's objects";
    return std::nullopt;
}

EditorApp big_page(const char* preset) {
    EditorApp app = app_with_shapes(kShapes);
    apply_workspace_preset(app, preset);
    Page& page = current_page_mut(app.doc);
    Bitmap bitmap;
    bitmap.at = {0, 0};
    bitmap.size = {1024, 1024};
    bitmap.pixel_size = {static_cast<float>(kBitmapSide), static_cast<float>(kBitmapSide)};
    bitmap.pixels = std::vector<std::uint8_t>(kPixelBytes, 128);
    ObjectList& objects = page.layers[0].objects;
    objects.insert(objects.begin(), new_object(std::move(bitmap), std::nullopt, std::nullopt));
    objects.push_back(new_object(Rect{kSelectedRect.min, kSelectedRect.max, 0.0f, true}, opaque(40, 160, 220), std::nullopt));
    sync_current_state(page);
    app.active_layer = 0;
    select_only(app, objects.size() - 1);
    app.splash_dismissed = true;
    app.status.clear();
    return app;
}

const Layer& first_layer(const EditorApp& app) { return current_page_ref(app.doc).layers[0]; }
const PixelBuffer& pixels_of(const EditorApp& app) { return std::get<Bitmap>(first_layer(app).objects[0].kind).pixels; }

// The canvas widget's screen rectangle in the last frame.
std::optional<ImRect> canvas_rect() {
    for (ImGuiWindow* window : GImGui->Windows) {
        if (window->Active && std::string(window->Name).find("canvas_view") != std::string::npos) return window->InnerRect;
    }
    return std::nullopt;
}

// Where a document point is on screen, found from the document position the
// canvas reports under two pointer positions.
std::optional<ImVec2> screen_of(ui_test::UiHarness& ui, EditorApp& app, Vec2f doc_point) {
    std::optional<ImRect> canvas = canvas_rect();
    if (!canvas) return std::nullopt;
    ImVec2 a(canvas->Min.x + canvas->GetWidth() * 0.4f, canvas->Min.y + canvas->GetHeight() * 0.4f);
    ImVec2 b(canvas->Min.x + canvas->GetWidth() * 0.6f, canvas->Min.y + canvas->GetHeight() * 0.6f);
    ui.move_mouse(a);
    ui.run_layout(app);
    std::optional<Vec2f> da = app.pointer_doc_pos;
    ui.move_mouse(b);
    ui.run_layout(app);
    std::optional<Vec2f> db = app.pointer_doc_pos;
    if (!da || !db || da->x == db->x || da->y == db->y) return std::nullopt;
    const float scale_x = (b.x - a.x) / (db->x - da->x), scale_y = (b.y - a.y) / (db->y - da->y);
    return ImVec2(a.x + (doc_point.x - da->x) * scale_x, a.y + (doc_point.y - da->y) * scale_y);
}

void at_rest_frames(benchmark::State& state, const char* preset) {
    EditorApp app = big_page(preset);
    ui_test::UiHarness ui(ImVec2(1360.0f, 860.0f));
    ui.move_mouse(ImVec2(-100, -100));
    ui.run_layout(app, 3);  // the first frames make the textures and size the windows

    const ObjectList objects_before = first_layer(app).objects;
    const PixelBuffer pixels_before = pixels_of(app);
    start_watch();
    std::size_t frames = 0;
    for (auto _ : state) {
        ui.run_layout(app);
        ++frames;
        benchmark::DoNotOptimize(app.frame_counter);
    }
    WatchedFrames watched = stop_watch(frames);
    state.counters["alloc_kb_per_frame"] = static_cast<double>(watched.bytes) / 1024.0 / static_cast<double>(frames);
    state.counters["largest_alloc_kb"] = static_cast<double>(watched.largest) / 1024.0;
    if (auto copied = copy_seen(watched)) return state.SkipWithError(copied->c_str());
    if (!first_layer(app).objects.shares_with(objects_before)) return state.SkipWithError("a frame at rest unshared the objects");
    if (!pixels_of(app).shares_with(pixels_before)) return state.SkipWithError("a frame at rest unshared the pixels");
    if (app.doc.dirty || !app.undo_stack.empty()) return state.SkipWithError("a frame at rest changed the document");
}

// The selected object held with the Pointer tool and moved a little in every
// frame: each frame runs the drag update, moves the object and redraws.
void drag_frames(benchmark::State& state, const char* preset) {
    EditorApp app = big_page(preset);
    ui_test::UiHarness ui(ImVec2(1360.0f, 860.0f));
    ui.move_mouse(ImVec2(-100, -100));
    ui.run_layout(app, 3);
    const Vec2f centre{(kSelectedRect.min.x + kSelectedRect.max.x) / 2, (kSelectedRect.min.y + kSelectedRect.max.y) / 2};
    std::optional<ImVec2> grip = screen_of(ui, app, centre);
    if (!grip) return state.SkipWithError("the canvas was not found");

    const ObjectList objects_before = first_layer(app).objects;
    const PixelBuffer pixels_before = pixels_of(app);
    const std::size_t selected = objects_before.size() - 1;
    ui.move_mouse(*grip);
    ui.run_layout(app);
    ui.set_mouse_button(0, true);
    ui.run_layout(app);  // the press
    ui.move_mouse(ImVec2(grip->x + 12, grip->y + 8));
    ui.run_layout(app);  // past the drag threshold

    start_watch();
    std::size_t frames = 0;
    float step = 0;
    for (auto _ : state) {
        step = step >= 30 ? 0 : step + 1;
        ui.move_mouse(ImVec2(grip->x + 12 + step, grip->y + 8 + step / 2));
        ui.run_layout(app);
        ++frames;
        benchmark::DoNotOptimize(app.frame_counter);
    }
    WatchedFrames watched = stop_watch(frames);
    ui.move_mouse(ImVec2(grip->x + 20, grip->y + 20));
    ui.run_layout(app);
    ui.set_mouse_button(0, false);
    ui.run_layout(app, 2);
    state.counters["alloc_kb_per_frame"] = static_cast<double>(watched.bytes) / 1024.0 / static_cast<double>(frames);
    state.counters["largest_alloc_kb"] = static_cast<double>(watched.largest) / 1024.0;
    if (auto copied = copy_seen(watched)) return state.SkipWithError(copied->c_str());

    const ObjectList& objects = first_layer(app).objects;
    if (objects.size() != objects_before.size()) return state.SkipWithError("the drag changed the object count");
    if (objects[selected] == objects_before[selected]) return state.SkipWithError("the drag did not move the object");
    for (std::size_t i = 0; i < selected; ++i) {
        if (!objects.handle(i).shares_with(objects_before.handle(i)))
            return state.SkipWithError("the drag copied an object it did not move");
    }
    if (!pixels_of(app).shares_with(pixels_before)) return state.SkipWithError("the drag copied the bitmap's pixels");
    if (app.undo_stack.size() != 1) return state.SkipWithError("the drag did not make exactly one undo step");
}

// One panel body alone, in a dock-column-wide window, on the big page.
void body_frames(benchmark::State& state, PanelKind kind) {
    state.SetLabel(std::string(panel_title(kind)));
    EditorApp app = big_page("Expanded Mode");
    ui_test::UiHarness ui(ImVec2(1360.0f, 860.0f));
    auto frame = [&] {
        ui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(20, 30), ImGuiCond_Always);
            ImGui::SetNextWindowSize(ImVec2(224, 400), ImGuiCond_Always);
            ImGui::Begin("body", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            dock_panel_body(app, kind);
            ImGui::End();
        });
    };
    frame();
    frame();
    start_watch();
    std::size_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
        benchmark::DoNotOptimize(app.frame_counter);
    }
    WatchedFrames watched = stop_watch(frames);
    state.counters["alloc_kb_per_frame"] = static_cast<double>(watched.bytes) / 1024.0 / static_cast<double>(frames);
    if (auto copied = copy_seen(watched)) return state.SkipWithError(copied->c_str());
}

}  // namespace

static void BM_FullFrameExpanded(benchmark::State& state) { at_rest_frames(state, "Expanded Mode"); }
BENCHMARK(BM_FullFrameExpanded)->Unit(benchmark::kMillisecond);

static void BM_FullFrameDualColumn(benchmark::State& state) { at_rest_frames(state, "Dual-Column"); }
BENCHMARK(BM_FullFrameDualColumn)->Unit(benchmark::kMillisecond);

static void BM_FullFrameDragExpanded(benchmark::State& state) { drag_frames(state, "Expanded Mode"); }
BENCHMARK(BM_FullFrameDragExpanded)->Unit(benchmark::kMillisecond);

static void BM_FullFrameDragDualColumn(benchmark::State& state) { drag_frames(state, "Dual-Column"); }
BENCHMARK(BM_FullFrameDragDualColumn)->Unit(benchmark::kMillisecond);

static void BM_PanelBodyOnBigPage(benchmark::State& state) {
    body_frames(state, static_cast<PanelKind>(state.range(0)));
}
BENCHMARK(BM_PanelBodyOnBigPage)->DenseRange(0, static_cast<int>(kPanelKindCount) - 1)->Unit(benchmark::kMillisecond);
