// The Command Palette rebuilds and filters its whole list every frame: a
// frame of the palette on a 10,000-object page with a query that every
// object matches, and the entry list alone. The MCP console shows a 64 KiB
// reply in its code style every frame.

#include <benchmark/benchmark.h>

#include <string>

#include "../tests/support/states.h"
#include "../tests/ui/ui_harness.h"
#include "app/automation/command_palette.h"
#include "doc/document.h"
#include "dialogs/automation/automation_windows.h"

using namespace tavorline;

namespace {

EditorApp palette_state() {
    EditorApp app = test_app_state();
    Page& page = current_page_mut(app.doc);
    for (std::size_t i = 0; i < 10000; ++i) {
        Obj object = new_object(Rect{{0, 0}, {10, 10}, 0, true}, opaque(20, 30, 40), std::nullopt);
        object.name = "Badge " + std::to_string(i);
        page.layers[0].objects.push_back(std::move(object));
    }
    sync_current_state(page);
    app.palette_query = "badge";
    app.splash_dismissed = true;
    return app;
}

// One window drawn with the body alone, as the windows step frames it.
void body_frame(ui_test::UiHarness& ui, EditorApp& app, const char* title,
                void (*body)(EditorApp&, const Palette&, bool&)) {
    ui.frame([&] {
        ImGui::SetNextWindowPos(ImVec2(100, 60), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(660, 480), ImGuiCond_Always);
        bool finished = false;
        if (ImGui::Begin(title)) body(app, app.palette, finished);
        ImGui::End();
    });
}

}  // namespace

static void BM_PaletteEntriesTenThousandMatches(benchmark::State& state) {
    EditorApp app = palette_state();
    for (auto _ : state) benchmark::DoNotOptimize(palette_entries(app, app.palette_query).size());
}
BENCHMARK(BM_PaletteEntriesTenThousandMatches)->Unit(benchmark::kMicrosecond);

static void BM_PaletteFrameTenThousandMatches(benchmark::State& state) {
    EditorApp app = palette_state();
    ui_test::UiHarness ui;
    for (int i = 0; i < 3; ++i) body_frame(ui, app, "Command Palette", command_palette_body);
    for (auto _ : state) {
        body_frame(ui, app, "Command Palette", command_palette_body);
        benchmark::DoNotOptimize(app.palette_query.size());
    }
}
BENCHMARK(BM_PaletteFrameTenThousandMatches)->Unit(benchmark::kMicrosecond);

static void BM_ConsoleFrameWith64KiBReply(benchmark::State& state) {
    EditorApp app = test_app_state();
    app.splash_dismissed = true;
    std::string reply;
    while (reply.size() < 64 * 1024) reply += R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text"}]}} )";
    reply.resize(64 * 1024);
    app.mcp_reply = reply;
    ui_test::UiHarness ui;
    for (int i = 0; i < 3; ++i) body_frame(ui, app, "MCP & Headless CLI Console", mcp_console_body);
    for (auto _ : state) {
        body_frame(ui, app, "MCP & Headless CLI Console", mcp_console_body);
        benchmark::DoNotOptimize(app.mcp_reply.size());
    }
}
BENCHMARK(BM_ConsoleFrameWith64KiBReply)->Unit(benchmark::kMicrosecond);
