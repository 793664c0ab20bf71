/*
 * Draws whole editor frames through a UI harness and checks where the fixed regions land, how
 * close requests are answered and when a screenshot is asked for. Each test starts from a fresh
 * demo app, changes fields of it, runs the layout, and then reads the result from the drawn
 * windows or from the app and harness state. The expected rectangles share edges in a 1360 by 860
 * area, so a change to one bar's size moves its neighbours' numbers too.
 */
#include <gtest/gtest.h>

#include "app/shell/frame_hooks.h"
#include "app/demo.h"
#include "layout/main_layout.h"
#include "platform/theme_probe.h"
#include "shell/screenshot.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

class MainLayout : public ::testing::Test {
protected:
    void SetUp() override {
        app = test_app_state();
        build_demo_showcase(app);
    }
    // The probe answer is set through a free function and so outlives the fixture; clearing it
    // keeps one test's answer out of the next.
    void TearDown() override { set_theme_probe_answer_for_testing(std::nullopt); }

    // A window that was not drawn gives an empty rectangle, so a missing region fails its
    // comparison instead of dereferencing null.
    ImRect region(const char* name) {
        ImGuiWindow* window = ui.drawn_window(name);
        if (!window) return ImRect();
        return window->Rect();
    }

    EditorApp app;
    ui_test::UiHarness ui;
};

}  // namespace

TEST_F(MainLayout, DemoFramesPlaceTheFixedRegions) {
    // Group 7 is planted as a stale entry. The non-empty check below keeps the loop over the
    // rectangles from passing on an empty list.
    app.tab_bar_rects = {TabBarRect{7, {0, 0}, {100, 22}}};
    ui.run_layout(app, 3);
    EXPECT_EQ(app.frame_counter, 3u);
    // Only the groups drawn in this frame are drop targets, not last frame's.
    EXPECT_FALSE(app.tab_bar_rects.empty());
    for (const TabBarRect& rect : app.tab_bar_rects) EXPECT_NE(rect.group_id, 7u);
    EXPECT_EQ(app.logo_texture, std::optional<std::uint64_t>(100));
    EXPECT_EQ(app.applied_theme_mode, ThemeMode::System);

    EXPECT_EQ(region("region_menu_bar"), ImRect(0, 0, 1360, 26));
    EXPECT_EQ(region("region_main_toolbar"), ImRect(0, 26, 1360, 54));
    EXPECT_EQ(region("region_status_line"), ImRect(0, 838, 1360, 860));
    // The inspector stands on the status line: 838 - 142 = 696, which is also where the tools, the
    // dock and the canvas end.
    EXPECT_EQ(region("region_inspector"), ImRect(0, 838 - 142, 1360, 838));
    EXPECT_EQ(region("region_tools_left"), ImRect(0, 54, 76, 696));
    EXPECT_EQ(region("dock_panels_right"), ImRect(1100, 54, 1360, 696)) << "the Panels Dock at its default width";
    EXPECT_EQ(region("region_canvas"), ImRect(76, 54, 1100, 696));

    app.tools_zone = ToolsZone::Right;
    app.tools_collapsed = true;
    ui.run_layout(app);
    EXPECT_EQ(region("region_tools_right"), ImRect(1320, 54, 1360, 696));
    EXPECT_EQ(ui.drawn_window("region_tools_left"), nullptr);
}

TEST_F(MainLayout, FullScreenCanvasLeavesMenuStatusAndCanvas) {
    app.show_main_toolbar = app.show_tools = app.show_right_dock = app.show_inspector = false;
    ui.run_layout(app);
    for (const char* hidden : {"region_main_toolbar", "region_inspector", "region_tools_left"}) {
        EXPECT_EQ(ui.drawn_window(hidden), nullptr) << hidden;
    }
    // Without the toolbar the canvas starts at the menu bar's bottom edge, 26, and without the
    // inspector it reaches down to the status line at 838.
    EXPECT_EQ(region("region_canvas"), ImRect(0, 26, 1360, 838));
}

TEST_F(MainLayout, InspectorHeightIsClampedOrCollapsed) {
    struct Case {
        float bottom_height;
        bool collapsed;
        float expected;
    };
    // 50 is raised to 118, 1000 is cut to 340 and 200 is kept. The last case shows that collapsing
    // wins over a large stored height.
    for (Case test : {Case{50, false, 118}, Case{1000, false, 340}, Case{200, false, 200}, Case{1000, true, 30}}) {
        app.bottom_height = test.bottom_height;
        app.bottom_collapsed = test.collapsed;
        ui.run_layout(app);
        EXPECT_EQ(region("region_inspector").GetHeight(), test.expected) << test.bottom_height;
    }
}

TEST_F(MainLayout, CloseRequestWithDirtyDocumentsAsksFirst) {
    app.doc.dirty = false;
    for (Document& doc : app.documents) doc.dirty = false;
    ui.request_close();
    ui.run_layout(app);
    EXPECT_FALSE(ui.window.cancel_close) << "nothing unsaved: the window closes";

    app.doc.dirty = true;
    ui.request_close();
    ui.run_layout(app);
    EXPECT_TRUE(ui.window.cancel_close);
    EXPECT_TRUE(app.unsaved_changes_visible);

    // The document is still dirty here, so only the confirmation can let this close through.
    app.quit_confirmed = true;
    ui.request_close();
    ui.run_layout(app);
    EXPECT_FALSE(ui.window.cancel_close);
}

TEST_F(MainLayout, FloatingToolPaletteIsBoundedByTheUsableArea) {
    EXPECT_EQ(floating_tools_max_height(300), 240);
    EXPECT_EQ(floating_tools_max_height(1000), 840);
    app.tools_zone = ToolsZone::Floating;
    app.tools_floating_pos = {30, 120};
    ui.run_layout(app, 2);
    ImGuiWindow* palette = ui.drawn_window("tools_floating");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->Pos, ImVec2(30, 120));
    EXPECT_EQ(palette->Size.x, 52 + 8);
    EXPECT_EQ(ui.drawn_window("region_tools_left"), nullptr);
    // A floating palette takes no column from the layout, so the canvas starts at 0 instead of 76.
    EXPECT_EQ(region("region_canvas").Min.x, 0);
}

TEST_F(MainLayout, ScreenshotIsRequestedOnceOnTheTenthFrame) {
    app.screenshot_path = "shot.png";
    // As the shell runs each frame: the layout, then the screenshot step.
    auto shell_frames = [this](int count) {
        for (int i = 0; i < count; ++i) ui.frame([this] { main_layout(app); screenshot_step(app); });
    };
    for (std::uint32_t frame = 1; frame < kScreenshotFrame; ++frame) {
        shell_frames(1);
        EXPECT_EQ(ui.window.repaint_after, 0.0) << "keeps drawing without input";
        EXPECT_FALSE(app.screenshot_requested);
    }
    shell_frames(1);
    EXPECT_TRUE(app.screenshot_requested);
    ASSERT_NE(ui.window.capture_request, nullptr);
    EXPECT_EQ(ui.watchdog_flags.size(), 1u);

    // This copy keeps the request alive after the window's pointer is cleared. With the pointer
    // cleared, a second request in the next three frames would show up as non-null.
    auto request = ui.window.capture_request;
    ui.window.capture_request.reset();
    shell_frames(3);
    EXPECT_EQ(ui.window.capture_request, nullptr);
    EXPECT_EQ(ui.watchdog_flags.size(), 1u);

    // The shell runs the callback once; the flag tells the watchdog it is done.
    auto callback = request->take();
    ASSERT_TRUE(callback);
    EXPECT_FALSE(request->take());
    callback(RgbaImage{});
    EXPECT_TRUE(ui.watchdog_flags[0]->done.load());
}
