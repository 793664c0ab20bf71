// The menu bar alone, in a region as the main layout gives it, with a menu
// open: the Window menu (the most rows) and the Text menu on a page of
// 10,000 texts, whose font and size lists are rebuilt every frame.

#include <benchmark/benchmark.h>

#include <imgui.h>

#include <string>

#include "../tests/support/states.h"
#include "../tests/ui/ui_harness.h"
#include "doc/document.h"
#include "menus/menu_bar.h"

using namespace tavorline;

namespace {

void menu_bar_frame(ui_test::UiHarness& ui, EditorApp& app) {
    ui.frame([&app] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1360, 26));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 2));
        ImGui::Begin("region_menu_bar", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        menu_bar(app);
        ImGui::End();
        ImGui::PopStyleVar();
    });
}

void run_open_menu(benchmark::State& state, EditorApp& app, std::size_t menu) {
    ui_test::UiHarness ui;
    app.open_top_menu = menu;
    for (int i = 0; i < 3; ++i) menu_bar_frame(ui, app);
    for (auto _ : state) {
        menu_bar_frame(ui, app);
        benchmark::DoNotOptimize(app.open_top_menu_row);
    }
}

}  // namespace

static void BM_MenuBarWindowMenuOpen(benchmark::State& state) {
    EditorApp app = test_app_state();
    run_open_menu(state, app, 8);
}
BENCHMARK(BM_MenuBarWindowMenuOpen)->Unit(benchmark::kMicrosecond);

static void BM_MenuBarTextMenuOnTenThousandTexts(benchmark::State& state) {
    EditorApp app = test_app_state();
    Page& page = current_page_mut(app.doc);
    const char* families[] = {"Sans-Serif", "Serif", "Impact", "Monospace", "Display"};
    for (int i = 0; i < 10000; ++i) {
        Text text;
        text.text = "Label " + std::to_string(i);
        text.font_family = families[i % 5];
        text.size = 10.0f + static_cast<float>(i % 40);
        page.layers[0].objects.push_back(new_object(text, opaque(0, 0, 0), std::nullopt));
    }
    sync_current_state(page);
    app.primary_selection = 42;
    run_open_menu(state, app, 5);
}
BENCHMARK(BM_MenuBarTextMenuOnTenThousandTexts)->Unit(benchmark::kMicrosecond);
