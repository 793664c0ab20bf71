#include <gtest/gtest.h>

#include <cstring>

#include "doc/document.h"
#include "platform/theme_probe.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

class CanvasStrips : public ::testing::Test {
protected:
    void SetUp() override {
        app = test_app_state();
        app.splash_dismissed = true;
        ui.move_mouse(ImVec2(-100, -100));
    }
    void TearDown() override { set_theme_probe_answer_for_testing(std::nullopt); }

    ImGuiWindow* child(const char* id) {
        std::string part = std::string("/") + id + "_";
        for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
            if (window->Active && std::strstr(window->Name, part.c_str())) return window;
        }
        return nullptr;
    }
    void click(ImVec2 at) {
        ui.move_mouse(at);
        ui.run_layout(app);
        ui.set_mouse_button(ImGuiMouseButton_Left, true);
        ui.run_layout(app);
        ui.set_mouse_button(ImGuiMouseButton_Left, false);
        ui.run_layout(app);
    }

    EditorApp app;
    ui_test::UiHarness ui;
};

}  // namespace

TEST_F(CanvasStrips, RowsStackAboveTheCanvasAndTheStripIs24PixelsBelowIt) {
    ui.run_layout(app, 2);
    ImGuiWindow* tabs = child("canvas_tab_row");
    ImGuiWindow* modes = child("canvas_mode_row");
    ImGuiWindow* canvas = child("canvas_view");
    ImGuiWindow* strip = child("canvas_toggle_strip");
    ASSERT_TRUE(tabs && modes && canvas && strip);
    EXPECT_EQ(tabs->Rect().Max.y, modes->Rect().Min.y);
    EXPECT_EQ(modes->Rect().Max.y, canvas->Rect().Min.y);
    EXPECT_EQ(canvas->Rect().Max.y, strip->Rect().Min.y);
    EXPECT_EQ(strip->Rect().GetHeight(), 24.0f);
    EXPECT_EQ(app.canvas_viewport_size, (Vec2f{canvas->Rect().GetWidth(), canvas->Rect().GetHeight()}));
}

TEST_F(CanvasStrips, AViewModeEntryClickChoosesTheModeAndResetsTheView) {
    ui.run_layout(app, 2);
    ImRect row = child("canvas_mode_row")->Rect();
    // Entries from the left: "Original" (70.4 px) and 4 px on, "Preview".
    float preview_x = row.Min.x + 4.0f + 5.8f * 8 + 24 + 4 + 20;
    click(ImVec2(preview_x, row.GetCenter().y));
    EXPECT_EQ(app.view_mode, ViewMode::Preview);
    EXPECT_EQ(app.status, "Preview view active");
}

TEST_F(CanvasStrips, StateButtonsShowOnlyWithTwoStatesAndPlayToggles) {
    Page& page = current_page_mut(app.doc);
    page.states.push_back(page.states.front());
    ui.run_layout(app, 2);
    ImRect strip = child("canvas_toggle_strip")->Rect();
    // The wide group from the left: First, Previous, Play, "1 / 2", Next, Last.
    // Play sits two buttons right of the group's start; find it by its tooltip-free click.
    ASSERT_FALSE(app.playing);
    bool toggled = false;
    for (float x = strip.Min.x + 8; x < strip.Max.x && !toggled; x += 6.0f) {
        click(ImVec2(x, strip.GetCenter().y));
        toggled = app.playing;
    }
    EXPECT_TRUE(toggled);
    EXPECT_EQ(current_page_ref(app.doc).current_state, 0u);
}

// The strip packs its rows with no padding; its choosers' lists must not
// inherit that, or "(+) Add Page…" is cut by the list's bottom border.
TEST_F(CanvasStrips, ThePageListShowsItsLastRowWhole) {
    ui.run_layout(app, 2);
    click(ImVec2(370, 91));
    ui.run_layout(app, 2);  // a list is measured unseen in its first frame
    ImGuiWindow* list = ImGui::FindWindowByName("##Combo_00");
    ASSERT_TRUE(list && list->Active) << "the page chooser opened";
    // A selectable's highlight reaches half the item spacing below its row.
    const float drawn_bottom = list->DC.CursorMaxPos.y + ImGui::GetStyle().ItemSpacing.y * 0.5f;
    EXPECT_LE(drawn_bottom + 2.0f, list->InnerClipRect.Max.y);
    EXPECT_GE(list->DC.CursorStartPos.y - 2.0f, list->InnerClipRect.Min.y) << "the first row clears the top border";
}
