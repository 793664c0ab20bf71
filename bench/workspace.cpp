// The workspace snapshot's per-frame signature and change look, and its
// auto-save: with the demo, with a 2048 × 2048 bitmap (whose text is far
// over the limit) beside the plain atomic write of 4.5 MB that bounds it,
// and with up to eight pictures near the limit beside an edited note. "copy_and_write"
// is the save as it would be without the limit's early stop: every document
// copied and written in full.
//   Run with the scratch folder on the disk that holds the real
//   configuration folder: the file system's cost of a rename dominates.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/demo.h"
#include "app/editor_app.h"
#include "app/workspace/workspace_hooks.h"
#include "doc/document.h"
#include "platform/atomic_file.h"

#include "../tests/support/states.h"

using namespace tavorline;

namespace {

// Every save of this run goes into one scratch folder.
const std::filesystem::path& scratch_folder() {
    static const std::filesystem::path folder = [] {
        char pattern[] = "/tmp/tavorline-bench-workspace-XXXXXX";
        std::filesystem::path made = ::mkdtemp(pattern) ? pattern : "/tmp";
        ::setenv("APPDATA", made.c_str(), 1);
        return made;
    }();
    return folder;
}

EditorApp demo_state() {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    return app;
}

EditorApp bitmap_state() {
    constexpr std::size_t kSide = 2048;
    EditorApp app = test_app_state();
    Bitmap bitmap;
    bitmap.size = {float(kSide), float(kSide)};
    bitmap.pixel_size = bitmap.size;
    std::vector<std::uint8_t>& pixels = bitmap.pixels.write();
    pixels.resize(kSide * kSide * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
    Obj object;
    object.kind = std::move(bitmap);
    object.name = "Photo";
    current_page_mut(app.doc).layers[0].objects.push_back(std::move(object));
    app.doc.dirty = true;
    return app;
}

// Beside a small modified note, `count` pictures of about 4 MB of text
// each, their files holding them: the documents pass the limit together.
EditorApp near_limit_pictures_state(int count) {
    constexpr std::size_t kSide = 500;  // 1,000,000 channel values of "200,"
    EditorApp app = test_app_state();
    for (int i = 0; i < count; ++i) {
        Bitmap bitmap;
        bitmap.size = bitmap.pixel_size = {float(kSide), float(kSide)};
        bitmap.pixels.write().assign(kSide * kSide * 4, 200);
        Obj object;
        object.kind = std::move(bitmap);
        Document doc = new_default_document(kSide, kSide);
        doc.pages[0].layers[0].objects.push_back(std::move(object));
        doc.file_path = "/photos/photo-" + std::to_string(i) + ".lx.png";
        app.documents.push_back(std::move(doc));
    }
    app.doc.dirty = true;  // the note, the active tab
    return app;
}

// One auto-save after an edit of the note: the pictures' texts are kept
// from the save before ("cached") or written again each time ("uncached",
// as every save did before).
void BM_autosave_beside_near_limit_pictures(benchmark::State& state) {
    scratch_folder();
    EditorApp app = near_limit_pictures_state(static_cast<int>(state.range(0)));
    const bool cached = state.range(1) != 0;
    autosave_workspace(app);
    float zoom = 1.0f;
    for (auto _ : state) {
        app.doc.zoom = zoom = zoom == 1.0f ? 2.0f : 1.0f;
        if (!cached) app.crash_copy = {};
        autosave_workspace(app);
    }
    state.SetLabel(cached ? "cached" : "uncached");
}
BENCHMARK(BM_autosave_beside_near_limit_pictures)
    ->Args({0, 1})
    ->Args({4, 1})
    ->Args({8, 1})
    ->Args({4, 0})
    ->Args({8, 0})
    ->Unit(benchmark::kMillisecond);

// The look after every frame of whether the workspace still holds what the
// window shows, with eight pictures open and the note just edited.
void BM_workspace_documents_change(benchmark::State& state) {
    scratch_folder();
    EditorApp app = near_limit_pictures_state(8);
    autosave_workspace(app);
    app.doc.zoom = 2.0f;
    for (auto _ : state) benchmark::DoNotOptimize(workspace_documents_change(app));
}
BENCHMARK(BM_workspace_documents_change)->Unit(benchmark::kMicrosecond);

void BM_workspace_signature(benchmark::State& state) {
    EditorApp app = demo_state();
    for (auto _ : state) benchmark::DoNotOptimize(workspace_signature(app));
}
BENCHMARK(BM_workspace_signature)->Unit(benchmark::kMicrosecond);

void BM_autosave_workspace_demo(benchmark::State& state) {
    scratch_folder();
    EditorApp app = demo_state();
    for (auto _ : state) autosave_workspace(app);
    state.SetLabel(app.status);
}
BENCHMARK(BM_autosave_workspace_demo)->Unit(benchmark::kMillisecond);

void BM_autosave_workspace_bitmap_2048(benchmark::State& state) {
    scratch_folder();
    EditorApp app = bitmap_state();
    for (auto _ : state) autosave_workspace(app);
    state.SetLabel(app.status);
}
BENCHMARK(BM_autosave_workspace_bitmap_2048)->Unit(benchmark::kMillisecond);

// The file write alone of a text at the limit, flushed to the disk (as
// documents are saved) and not (as the snapshot is).
void BM_write_file_atomically_4_5_MB(benchmark::State& state) {
    std::string path = (scratch_folder() / "plain.bin").string();
    std::string bytes(kWorkspaceTextLimit, 'x');
    bool flush = state.range(0) != 0;
    for (auto _ : state) {
        auto written = write_file_atomically(
            path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, flush);
        benchmark::DoNotOptimize(written.ok());
    }
}
BENCHMARK(BM_write_file_atomically_4_5_MB)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_copy_and_write_bitmap_2048(benchmark::State& state) {
    EditorApp app = bitmap_state();
    for (auto _ : state) {
        WorkspaceSnapshot snapshot = build_workspace_snapshot(app, true);
        auto text = serialize_workspace_snapshot(snapshot);
        benchmark::DoNotOptimize(text.ok());
    }
}
BENCHMARK(BM_copy_and_write_bitmap_2048)->Unit(benchmark::kMillisecond);

}  // namespace
