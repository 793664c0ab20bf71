#include <gtest/gtest.h>

#include "app/edit/selection.h"
#include "app/tools/palette.h"
#include "doc/document.h"
#include "panels/tools/actions.h"
#include "panels/tools/palette.h"
#include "platform/theme_probe.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

// The palette body alone in a window `width` wide at the origin, without
// margins, so the buttons sit where the width class puts them.
class ToolPalette : public ::testing::Test {
protected:
    void SetUp() override { app = test_app_state(); }
    void TearDown() override { set_theme_probe_answer_for_testing(std::nullopt); }

    void draw(float width) {
        ui.frame([&] {
            ImGui::GetStyle().ItemSpacing = ImVec2(8.0f, 4.0f);
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(width, 820));
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
            ImGui::Begin("palette_test", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            tools_panel(app, width);
            ImGui::End();
            ImGui::PopStyleVar();
        });
    }

    // A click of `button` at `at`: pointer there, press, release.
    void click(float width, ImVec2 at, int button = 0) {
        ui.move_mouse(at);
        draw(width);
        ui.set_mouse_button(button, true);
        draw(width);
        ui.set_mouse_button(button, false);
        draw(width);
    }

    // Top of the first row of buttons of the SELECT section.
    float first_row(float width) {
        const PaletteForm form = palette_form(width);
        return form.section_space + 4.0f + form.header_height + 4.0f;
    }

    EditorApp app;
    ui_test::UiHarness ui;
};

}  // namespace

TEST_F(ToolPalette, WidthClassesPlaceTheButtons) {
    // One per row below 48 px: the second group lies under the first.
    draw(47);
    click(47, ImVec2(30, first_row(47) + 10));
    EXPECT_EQ(app.tool, Tool::Pointer);
    click(47, ImVec2(10, first_row(47) + 20 + 2 + 10));
    EXPECT_EQ(app.tool, Tool::Subselection);
    EXPECT_EQ(app.status, "Subselection selected");

    app.tool = Tool::Pointer;
    click(48, ImVec2(30, first_row(48) + 10));
    EXPECT_EQ(app.tool, Tool::Subselection);

    // 20 px buttons below 76 px, 24 px from there: x = 23 is the second
    // button at 75 px and still the first at 76 px.
    app.tool = Tool::Brush;
    click(75, ImVec2(23, first_row(75) + 5));
    EXPECT_EQ(app.tool, Tool::Subselection);
    app.tool = Tool::Brush;
    click(76, ImVec2(23, first_row(76) + 5));
    EXPECT_EQ(app.tool, Tool::Pointer);
}

TEST_F(ToolPalette, FlyoutOpensFromTheCornerOrASecondaryClickAndCloses) {
    const float width = 68;
    const float top = first_row(width);
    // The Marquee group (index 4) is the first button of the third row.
    const ImVec2 marquee_corner(18, top + 2 * 22 + 18);
    click(width, marquee_corner);
    ASSERT_TRUE(app.tool_flyout);
    EXPECT_EQ(app.tool_flyout->group, 4u);
    EXPECT_EQ(app.tool_flyout->anchor, (Vec2f{22, top + 2 * 22 - 2}));
    EXPECT_EQ(app.tool, Tool::Pointer);  // the corner opens, it does not choose

    // A click on the flyout's second row chooses Oval Marquee and closes it.
    draw(width);  // the flyout has its size from its first frame on
    ImGuiWindow* flyout = nullptr;
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        if (std::string_view(window->Name).find("##tool_flyout_") != std::string_view::npos && window->Active) flyout = window;
    }
    ASSERT_NE(flyout, nullptr);
    EXPECT_GE(flyout->Size.x, 188.0f);
    EXPECT_EQ(flyout->Pos, ImVec2(22, top + 2 * 22 - 2));
    // Rows follow the heading and the separator: click the last row.
    click(width, ImVec2(flyout->Pos.x + 100, flyout->Pos.y + flyout->Size.y - 12));
    EXPECT_EQ(app.tool, Tool::OvalMarquee);
    EXPECT_EQ(app.status, "Oval Marquee selected");
    EXPECT_FALSE(app.tool_flyout);

    // A secondary click opens it too; Escape closes it without a choice.
    click(width, ImVec2(10, top + 2 * 22 + 5), 1);
    ASSERT_TRUE(app.tool_flyout);
    ui.press_key(Key::Escape);
    draw(width);
    EXPECT_FALSE(app.tool_flyout);
    EXPECT_EQ(app.tool, Tool::OvalMarquee);

    // A secondary click on a one-entry group opens nothing; an outside click closes.
    click(width, ImVec2(10, top + 5), 1);
    EXPECT_FALSE(app.tool_flyout);
    click(width, marquee_corner);
    ASSERT_TRUE(app.tool_flyout);
    click(width, ImVec2(600, 700));
    EXPECT_FALSE(app.tool_flyout);
}

TEST_F(ToolPalette, OptionsShowOnlyForPolygonAndStarAndStoreTheirRange) {
    app.polygon_sides = 30;
    app.tool = Tool::Pen;
    draw(68);
    EXPECT_EQ(app.polygon_sides, 30u);  // untouched while hidden
    app.tool = Tool::Star;
    draw(68);
    EXPECT_EQ(app.polygon_sides, 24u);
    EXPECT_FLOAT_EQ(app.star_inner_ratio, 0.48f);
}

namespace {

class ActionsBlock : public ::testing::Test {
protected:
    void SetUp() override {
        app = test_app_state();
        app.doc = new_default_document(400, 300);
        current_page_mut(app.doc).layers[0].objects.push_back(
            new_object(Rect{{0, 0}, {10, 10}, 0, true}, opaque(1, 2, 3), std::nullopt));
        select_only(app, 0);
    }
    void TearDown() override { set_theme_probe_answer_for_testing(std::nullopt); }

    void draw(float width) {
        ui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(width, 40));
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
            ImGui::Begin("actions_test", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            fill_stroke_actions(app, 30);
            ImGui::End();
            ImGui::PopStyleVar();
            popup_open = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
        });
    }

    void click(float width, ImVec2 at) {
        ui.move_mouse(at);
        draw(width);
        ui.set_mouse_button(0, true);
        draw(width);
        ui.set_mouse_button(0, false);
        draw(width);
    }

    EditorApp app;
    ui_test::UiHarness ui;
    bool popup_open = false;
};

}  // namespace

TEST_F(ActionsBlock, FormFollowsTheWidth) {
    // 55 px: only the menu button, where the wells would be.
    click(55, ImVec2(6, 8));
    EXPECT_TRUE(popup_open);
    EXPECT_EQ(current_page_ref(app.doc).layers[0].objects[0].fill, opaque(1, 2, 3));
}

TEST_F(ActionsBlock, MediumShowsTheWellsAndAMenu) {
    const Rgba fill = app.fill_color;
    click(56, ImVec2(5, 5));  // the fill well applies the current fill
    EXPECT_EQ(current_page_ref(app.doc).layers[0].objects[0].fill, fill);
    EXPECT_FALSE(popup_open);
    click(56, ImVec2(34, 8));  // right of the 26 px pair of wells
    EXPECT_TRUE(popup_open);
    EXPECT_EQ(app.fill_color, fill);
}

TEST_F(ActionsBlock, FullShowsFourIconButtons) {
    const Rgba fill = app.fill_color;
    const Rgba stroke = app.stroke_color;
    click(110, ImVec2(38, 8));  // the first icon: swap
    EXPECT_FALSE(popup_open);
    EXPECT_EQ(app.fill_color, stroke);
    EXPECT_EQ(app.stroke_color, fill);
    click(110, ImVec2(38 + 22, 8));  // default colours
    EXPECT_EQ(app.fill_color, opaque(255, 255, 255));
}
