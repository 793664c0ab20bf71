// The file browser: listing a folder of 20,000 files (attributes and
// lower-cased names read once), and one frame of its window with a search
// text, which reads nothing from the file system.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "../tests/ui/ui_harness.h"
#include "../tests/support/scratch.h"
#include "../tests/support/states.h"
#include "app/files/file_browser.h"
#include "dialogs/file_browser/file_browser_window.h"

using namespace tavorline;
namespace fs = std::filesystem;

namespace {

// A folder of 20,000 small files and 50 folders, made once per process.
const std::string& big_folder() {
    static const std::string path = [] {
        std::string folder = tavorline::testing::make_scratch_folder("tavorline-bench").string();
        for (int i = 0; i < 20000; ++i) {
            std::ofstream(fmt::format("{}/Asset {:05} Final.png", folder, (i * 7919) % 20000)) << "x";
        }
        for (int i = 0; i < 50; ++i) fs::create_directory(fmt::format("{}/folder {:02}", folder, i));
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(big_folder(), ignored);
        });
        return folder;
    }();
    return path;
}

}  // namespace

static void BM_ListTwentyThousandFiles(benchmark::State& state) {
    EditorApp app = test_app_state();
    const std::string& folder = big_folder();
    for (auto _ : state) {
        browse_directory(app, folder);
        benchmark::DoNotOptimize(app.browser_entries.data());
    }
    state.counters["entries"] = static_cast<double>(app.browser_entries.size());
}
BENCHMARK(BM_ListTwentyThousandFiles)->Unit(benchmark::kMillisecond);

// `typing`: the search text changes every frame, so the rows are filtered
// again each time; otherwise the frame reuses the rows of the last one.
static void browser_frames(benchmark::State& state, bool typing) {
    EditorApp app = test_app_state();
    browse_directory(app, big_folder());
    app.file_browser_visible = true;
    app.browser_mode = BrowserMode::Open;
    app.browser_search = " final 19";
    ui_test::UiHarness ui;
    Palette palette = app.palette;
    auto frame = [&] {
        ui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(100, 80));
            ImGui::SetNextWindowSize(ImVec2(780, 500));
            bool close = false;
            if (ImGui::Begin("File Browser")) file_browser_body(app, palette, close);
            ImGui::End();
        });
    };
    frame();
    bool flip = false;
    for (auto _ : state) {
        if (typing) app.browser_search = (flip = !flip) ? " final 19" : " final 1";
        frame();
        benchmark::DoNotOptimize(app.browser_entries.data());
    }
}

static void BM_BrowserFrameWithSearch(benchmark::State& state) { browser_frames(state, false); }
BENCHMARK(BM_BrowserFrameWithSearch)->Unit(benchmark::kMicrosecond);

static void BM_BrowserFrameWhileTyping(benchmark::State& state) { browser_frames(state, true); }
BENCHMARK(BM_BrowserFrameWhileTyping)->Unit(benchmark::kMicrosecond);

static void BM_VisibleRowsWithSearch(benchmark::State& state) {
    EditorApp app = test_app_state();
    browse_directory(app, big_folder());
    app.browser_search = " final 19";
    for (auto _ : state) benchmark::DoNotOptimize(visible_browser_rows(app));
}
BENCHMARK(BM_VisibleRowsWithSearch)->Unit(benchmark::kMicrosecond);
