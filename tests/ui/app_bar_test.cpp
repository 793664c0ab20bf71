#include <gtest/gtest.h>

#include <imgui_internal.h>

#include "app/editor_app.h"
#include "app/menus/app_bar.h"
#include "app/menus/menu_rows.h"
#include "menus/menu_bar.h"
#include "platform/theme_probe.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

class AppBar : public ::testing::Test {
protected:
    void SetUp() override {
        app = test_app_state();
        app.welcome_visible = false;
        ui.run_layout(app);
    }
    void TearDown() override { set_theme_probe_answer_for_testing(std::nullopt); }

    // The x where the application bar starts, after the ten titles.
    static float bar_left() {
        float x = 6.0f;
        for (const MenuTitle& title : MENU_TITLES) x += menu_title_width(title.title.size()) + 2.0f;
        return x;
    }

    void click(ImVec2 point) {
        ui.move_mouse(point);
        ui.set_mouse_button(0, true);
        ui.run_layout(app);
        ui.set_mouse_button(0, false);
        ui.run_layout(app);
    }

    // Draws the menu bar alone in a row of the given width and returns the
    // rectangle of its last control, the Mode chooser at the right edge.
    ImRect bar_in_row(float width, float* hovered_at_browse = nullptr) {
        ImRect last;
        ui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(width, 26));
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 2));
            ImGui::Begin("row", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            menu_bar(app);
            last = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
            ImGui::End();
            ImGui::PopStyleVar();
        });
        if (hovered_at_browse) *hovered_at_browse = static_cast<float>(GImGui->HoveredId);
        return last;
    }

    EditorApp app;
    ui_test::UiHarness ui;
};

}  // namespace

TEST_F(AppBar, TheModeChooserEndsAtTheRightEdgeAndTheLeftGroupOnlyWhereItFits) {
    struct Case {
        float row;
        float mode_width;
        bool left_group;
    };
    // Under 900 px the bar is narrow; up to the width that holds everything
    // it first leaves out the left group, then shortens the right group,
    // which takes the room the titles leave.
    const float titles = bar_left() - 6.0f;
    for (Case test : {Case{1360, 122, true}, Case{1100, 122, false}, Case{960, app_bar_layout(948, titles).mode_width, false},
                      Case{899, app_bar_layout(887, titles).mode_width, false}}) {
        ui.move_mouse(ImVec2(bar_left() + 3.0f + 11.0f, 13.0f));  // where the browse button would be
        float hovered = 0;
        bar_in_row(test.row);
        ImRect mode = bar_in_row(test.row, &hovered);
        EXPECT_EQ(mode.GetWidth(), test.mode_width) << test.row;
        EXPECT_EQ(mode.Max.x, test.row - 6.0f) << test.row;
        const AppBarLayout layout = app_bar_layout(test.row - 12.0f, titles);
        EXPECT_EQ(layout.left_group, test.left_group) << test.row;
        if (layout.compact) {
            EXPECT_GE(mode.Max.x - layout.right_group_width(), bar_left()) << "clear of the titles at " << test.row;
        } else {
            EXPECT_EQ(hovered != 0.0f, test.left_group) << test.row;
        }
    }
    EXPECT_GT(app_bar_layout(948, titles).mode_width, 48.0f) << "the narrow bar widens into the free room";
}

TEST_F(AppBar, ToolButtonsAndThePaletteButtonAct) {
    float hand_x = bar_left() + 3.0f + 24.0f + 11.0f;
    click(ImVec2(hand_x, 13.0f));
    EXPECT_EQ(app.tool, Tool::Hand);
    EXPECT_EQ(app.previous_tool, std::optional<Tool>(Tool::Pointer));
    click(ImVec2(hand_x, 13.0f));
    EXPECT_EQ(app.previous_tool, std::optional<Tool>(Tool::Pointer)) << "Hand again leaves the previous tool";
    click(ImVec2(hand_x + 24.0f, 13.0f));
    EXPECT_EQ(app.tool, Tool::Zoom);
    EXPECT_EQ(app.previous_tool, std::optional<Tool>(Tool::Hand));

    // Palette: right group from the right edge 1354: Mode 122, Demos 104,
    // theme 108, each 8 apart, then the 64 px button.
    float palette_right = 1354.0f - 122.0f - 8.0f - 104.0f - 8.0f - 108.0f - 8.0f;
    click(ImVec2(palette_right - 32.0f, 13.0f));
    EXPECT_TRUE(app.command_palette_visible);
    click(ImVec2(palette_right - 32.0f, 13.0f));
    EXPECT_FALSE(app.command_palette_visible);
}

TEST_F(AppBar, TheModeAndDemosListsShowEveryRowWithoutScrolling) {
    // From the right edge 1354: Mode 122, then Demos 104, 8 apart.
    for (float x : {1354.0f - 61.0f, 1354.0f - 122.0f - 8.0f - 52.0f}) {
        click(ImVec2(x, 13.0f));
        ui.run_layout(app, 2);  // the list takes its size
        ASSERT_FALSE(GImGui->OpenPopupStack.empty()) << x;
        ImGuiWindow* list = GImGui->OpenPopupStack.back().Window;
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->ScrollMax.y, 0.0f) << "the list scrolls, hiding its last rows: " << x;
        ui.press_key(Key::Escape);
        ui.run_layout(app, 2);
        click(ImVec2(600.0f, 400.0f));
    }
}
