/*
 * Checks the sizes and spacing of a dialog's header and rule, and the clicks of its main button,
 * by drawing each in a bare window. The drawing lambdas store positions in the test's locals,
 * which the expectations read once the frame is over. Mouse input set on the harness needs a
 * further frame to take effect.
 */
#include <gtest/gtest.h>

#include "app/theme.h"
#include "dialogs/dialog_chrome.h"
#include "../support/states.h"
#include "ui_harness.h"

using namespace tavorline;
using tavorline::ui_test::UiHarness;

namespace {

// Runs `body` inside a plain window at (0, 0) of the given width.
void in_window(UiHarness& harness, float width, const std::function<void()>& body) {
    harness.frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(width, 400));
        // Without a title bar or scroll bar, nothing but the window's padding narrows the width
        // the body sees.
        ImGui::Begin("chrome", nullptr, ImGuiWindowFlags_NoDecoration);
        body();
        ImGui::End();
    });
}

}  // namespace

TEST(DialogChrome, HeaderSpacingWithAndWithoutSubtitle) {
    UiHarness harness;
    EditorApp app = test_app_state();
    for (bool with_subtitle : {false, true}) {
        float start = 0, after = 0, bar_width = 0, spacing = 0;
        in_window(harness, 300, [&] {
            start = ImGui::GetCursorScreenPos().y;
            dialog_header(app.palette, "New Document", with_subtitle ? "Set up the canvas." : "");
            after = ImGui::GetCursorScreenPos().y;
            bar_width = ImGui::GetContentRegionAvail().x;
            spacing = ImGui::GetStyle().ItemSpacing.y;
        });
        // bar 2, space 7, a 16 px bold title, the optional small subtitle, space 8.
        float expected = 2 + 7 + 16 + 8;
        // Without a subtitle the header is exactly 33 points, so an empty string must leave no
        // blank line or extra item spacing.
        if (with_subtitle) expected += spacing + harness.window.fonts.small->FontSize;
        EXPECT_FLOAT_EQ(after - start, expected) << with_subtitle;
        EXPECT_GT(bar_width, 200.0f);
    }
}

TEST(DialogChrome, RulesSpanTheBodyWithTheirOwnSpacing) {
    UiHarness harness;
    EditorApp app = test_app_state();
    for (float width : {300.0f, 600.0f}) {
        float above = 0, after = 0;
        ImVec2 rule_min, rule_size;
        float available = 0;
        in_window(harness, width, [&] {
            ImGui::Button("before");
            // The cursor already stands one item spacing below the button, so the gap is measured
            // from its rectangle.
            above = ImGui::GetItemRectMax().y;
            available = ImGui::GetContentRegionAvail().x;
            dialog_separator(app.palette.stroke);
            rule_min = ImGui::GetItemRectMin();
            rule_size = ImGui::GetItemRectSize();
            after = ImGui::GetCursorScreenPos().y;
        });
        EXPECT_FLOAT_EQ(rule_min.y, above + 8);
        EXPECT_FLOAT_EQ(rule_size.y, 1);
        EXPECT_FLOAT_EQ(rule_size.x, available) << "the rule follows the body's width";
        // For a button ending at y = 30, the rule fills 38 to 39 and the next item starts at 46,
        // with no item spacing added.
        EXPECT_FLOAT_EQ(after, above + 8 + 1 + 7);
    }
}

TEST(DialogChrome, MainButtonAnswersOncePerPrimaryClick) {
    UiHarness harness;
    EditorApp app = test_app_state();
    ImVec2 centre;
    int clicks = 0;
    auto frame = [&] {
        in_window(harness, 300, [&] {
            if (dialog_button(app.palette, "Create")) ++clicks;
            ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
            centre = ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2);
        });
    };
    // This frame only finds the button's centre; the next one hovers it before the press.
    frame();
    harness.move_mouse(centre);
    frame();
    for (int button : {0, 1}) {
        clicks = 0;
        harness.set_mouse_button(button, true);
        frame();
        // A repeated frame, held and then released, would raise the count if the button answered
        // more than once.
        frame();
        harness.set_mouse_button(button, false);
        frame();
        frame();
        EXPECT_EQ(clicks, button == 0 ? 1 : 0) << "button " << button;
    }
}
