// The workspace snapshot's per-frame signature and its auto-save: with the
// demo, and with a 2048 × 2048 bitmap (whose text is far over the limit)
// beside the plain atomic write of 4.5 MB that bounds it. "copy_and_write"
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
