#include <gtest/gtest.h>

#include "app/demo.h"
#include "platform/theme_probe.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// The whole layout, dragging the palette's grip with the primary button held.
class PaletteFrame : public ::testing::Test {
protected:
    void SetUp() override { app = test_app_state(); }
    void TearDown() override { set_theme_probe_answer_for_testing(std::nullopt); }

    void press_at(ImVec2 at) {
        ui.move_mouse(at);
        ui.run_layout(app);
        ui.set_mouse_button(0, true);
        ui.run_layout(app);
    }
    void move_to(ImVec2 at) {
        ui.move_mouse(at);
        ui.run_layout(app);
    }
    void release() {
        ui.set_mouse_button(0, false);
        ui.run_layout(app);
    }

    EditorApp app;
    ui_test::UiHarness ui;
};

}  // namespace

TEST_F(PaletteFrame, TearsOffBeyond48PxAndDocksWithin28) {
    ui.run_layout(app);
    press_at(ImVec2(10, 62));  // the grip of the left-docked palette's header
    ASSERT_TRUE(app.tools_grip_drag);
    move_to(ImVec2(48, 62));
    EXPECT_EQ(app.tools_zone, ToolsZone::Left);
    move_to(ImVec2(49, 62));
    EXPECT_EQ(app.tools_zone, ToolsZone::Floating);
    EXPECT_EQ(app.tools_floating_pos, (Vec2f{33, 56}));
    // The drag goes on in the floating frame while the button stays held.
    move_to(ImVec2(200, 300));
    EXPECT_TRUE(app.tools_grip_drag);
    EXPECT_EQ(app.tools_floating_pos, (Vec2f{184, 294}));
    ui.run_layout(app);
    EXPECT_NE(ui.drawn_window("tools_floating"), nullptr);
    move_to(ImVec2(29, 300));
    EXPECT_EQ(app.tools_zone, ToolsZone::Floating);
    move_to(ImVec2(28, 300));
    EXPECT_EQ(app.tools_zone, ToolsZone::Left);
    release();
    EXPECT_FALSE(app.tools_grip_drag);
    EXPECT_NE(ui.drawn_window("region_tools_left"), nullptr);
}

TEST_F(PaletteFrame, CollapseButtonAndDoubleClick) {
    ui.run_layout(app);
    // The collapse button sits in the header's last 16 px: 72 − 16 … 72.
    ui.move_mouse(ImVec2(64, 62));
    ui.run_layout(app);
    ui.set_mouse_button(0, true);
    ui.run_layout(app);
    ui.set_mouse_button(0, false);
    ui.run_layout(app);
    EXPECT_TRUE(app.tools_collapsed);
    ui.run_layout(app);
    // A double click on the grip expands it again and does not move it.
    ui.move_mouse(ImVec2(10, 62));
    ui.run_layout(app);
    for (int i = 0; i < 2; ++i) {
        ui.set_mouse_button(0, true);
        ui.run_layout(app);
        ui.set_mouse_button(0, false);
        ui.run_layout(app);
    }
    EXPECT_FALSE(app.tools_collapsed);
    EXPECT_EQ(app.tools_zone, ToolsZone::Left);
}

TEST_F(PaletteFrame, FloatingPaletteStoredOffScreenIsDrawnInside) {
    app.tools_zone = ToolsZone::Floating;
    app.tools_floating_pos = {3000, 2000};
    ui.run_layout(app, 2);
    ImGuiWindow* floating = ui.drawn_window("tools_floating");
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->Pos, ImVec2(1300, 740));
    EXPECT_EQ(app.tools_floating_pos, (Vec2f{3000, 2000}));
    EXPECT_LE(floating->Size.y, 860.0f - 160.0f + 6.0f);
}
