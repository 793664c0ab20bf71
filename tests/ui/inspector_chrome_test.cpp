/*
 * Checks the inspector strip's size arithmetic directly, and its header by clicking through whole
 * layout frames. The fixture looks up the header's rectangle in ImGui's window list; tests click
 * at offsets from it, then read the tab index and collapsed flag in the app state. A layout has to
 * run before the header is measured.
 */
#include <gtest/gtest.h>

#include "layout/chrome/inspector.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

class InspectorChrome : public ::testing::Test {
protected:
    void SetUp() override { app = test_app_state(); }

    // The header of the inspector frame as drawn in the last frame.
    ImRect header() {
        ImGuiWindow* frame = nullptr;
        ImGuiContext& g = *ImGui::GetCurrentContext();
        for (ImGuiWindow* window : g.Windows) {
            // A child window's name contains its parent's, so the body would match the frame's
            // name too.
            std::string_view name = window->Name;
            if (name.find("inspector-frame") != name.npos && name.find("inspector-body") == name.npos) frame = window;
        }
        if (!frame) return ImRect();
        ImVec2 min(frame->Pos.x + 3, frame->Pos.y + 3);
        return ImRect(min, ImVec2(frame->Pos.x + frame->Size.x - 3, min.y + 20));
    }

    // Move, press and release each get a frame, so the pointer already hovers when the button goes
    // down.
    void click(ImVec2 at, int clicks = 1) {
        for (int i = 0; i < clicks; ++i) {
            ui.move_mouse(at);
            ui.run_layout(app);
            ui.set_mouse_button(0, true);
            ui.run_layout(app);
            ui.set_mouse_button(0, false);
            ui.run_layout(app);
        }
    }

    EditorApp app;
    ui_test::UiHarness ui;
};

}  // namespace

TEST(InspectorSizes, TabWidthsAndHeightLimits) {
    EXPECT_FLOAT_EQ(inspector_tab_width(kInspectorTabs[0]), 82.8f) << "the diamond is three bytes";
    EXPECT_FLOAT_EQ(inspector_tab_width(kInspectorTabs[1]), 88.0f);
    EXPECT_FLOAT_EQ(inspector_tab_width(kInspectorTabs[2]), 72.4f);
    // These fit the strip height less 42, held within 58 to 300: 50 would give 8 and is raised,
    // 400 would give 358 and is cut.
    EXPECT_EQ(inspector_body_max_height(118), 76);
    EXPECT_EQ(inspector_body_max_height(340), 298);
    EXPECT_EQ(inspector_body_max_height(50), 58);
    EXPECT_EQ(inspector_body_max_height(400), 300);
    EXPECT_EQ(inspector_dragged_height(200, -500), 340) << "dragging up grows the strip";
    // The height is the start minus the drag, held within 118 to 340, so 200 - 500 stops at 118.
    EXPECT_EQ(inspector_dragged_height(200, 500), 118);
    EXPECT_EQ(inspector_dragged_height(200, -10), 210);
}

TEST_F(InspectorChrome, StoredTabBeyondTheLastShowsAndStoresTheLast) {
    app.bottom_tab = 5;
    ui.run_layout(app);
    EXPECT_EQ(app.bottom_tab, 2u);
}

TEST_F(InspectorChrome, OptionsButtonCyclesAndTabsChoose) {
    app.bottom_tab = 2;
    ui.run_layout(app, 2);
    ImRect bar = header();
    ASSERT_GT(bar.GetWidth(), 100);
    click(ImVec2(bar.Max.x - 10, bar.Min.y + 10));
    EXPECT_EQ(app.bottom_tab, 0u) << "Intelligence cycles back to Properties";
    click(ImVec2(bar.Max.x - 10, bar.Min.y + 10));
    EXPECT_EQ(app.bottom_tab, 1u);
    // The third tab starts after 23 + 82.8 + 1 + 88 + 1.
    click(ImVec2(bar.Min.x + 23 + 82.8f + 1 + 88 + 1 + 20, bar.Min.y + 10));
    EXPECT_EQ(app.bottom_tab, 2u);
}

TEST_F(InspectorChrome, CollapseButtonAndHeaderDoubleClickToggleOncePerFrame) {
    ui.run_layout(app, 2);
    ImRect bar = header();
    click(ImVec2(bar.Min.x + 10, bar.Min.y + 10));
    EXPECT_TRUE(app.bottom_collapsed);
    ui.run_layout(app, 2);
    // The rectangle is a copy of the last drawn position, so it is taken again after each toggle.
    bar = header();
    click(ImVec2(bar.Min.x + 10, bar.Min.y + 10));
    EXPECT_FALSE(app.bottom_collapsed);
    ui.run_layout(app, 2);
    bar = header();

    // A double-click on empty header space.
    ImVec2 empty(bar.Min.x + 400, bar.Min.y + 10);
    // The tabs end near 268, so 400 is clear of them. Toggling on both clicks would leave the
    // strip expanded.
    click(empty, 2);
    EXPECT_TRUE(app.bottom_collapsed);
}
