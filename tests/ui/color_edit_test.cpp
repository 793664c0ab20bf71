/*
 * Drives a colour button by synthetic mouse and key input, drawing at least one frame after an
 * input so ImGui can react. Drawing refreshes the button's rectangle and counts reported changes;
 * the tests aim clicks by that rectangle and look the popover up in ImGui's window list. A frame
 * must therefore be drawn before the first click.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "ui/color_edit.h"
#include "ui_harness.h"

using namespace tavorline;

namespace {

// An RGB colour button at the right edge of the window, as the Optimize
// panel's matte sits in the dock.
class ColorEditButton : public ::testing::Test {
protected:
    void frame() {
        ui.frame([&] {
            // The host spans x 1300 to 1360, the display's right edge, so a popover opened here
            // has no room to its right.
            ImGui::SetNextWindowPos(ImVec2(1300, 226), ImGuiCond_Always);
            ImGui::SetNextWindowSize(ImVec2(60, 40), ImGuiCond_Always);
            ImGui::Begin("host", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            if (rgb_edit_button("##matte", rgb)) ++changes;
            // Read straight after the button, while it is still ImGui's last item.
            button = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
            ImGui::End();
        });
    }
    void click(ImVec2 at) {
        ui.move_mouse(at);
        frame();
        ui.set_mouse_button(0, true);
        frame();
        ui.set_mouse_button(0, false);
        frame();
    }
    ImGuiWindow* popover() {
        for (ImGuiWindow* window : GImGui->Windows) {
            // ImGui keeps closed windows in this list, so without the Active check a closed
            // popover would still be found.
            if (window->Active && std::strstr(window->Name, "##color_popover_")) return window;
        }
        return nullptr;
    }

    ui_test::UiHarness ui;
    std::array<float, 3> rgb{1.0f, 1.0f, 1.0f};
    ImRect button;
    int changes = 0;
};

}  // namespace

TEST_F(ColorEditButton, OpensInsideTheWindowOffItsButtonAndCloses) {
    frame();
    click(button.GetCenter());
    frame();
    ImGuiWindow* window = popover();
    ASSERT_NE(window, nullptr);
    const ImRect rect = window->Rect();
    EXPECT_LE(rect.Max.x, 1360.0f - 4.0f);
    EXPECT_GE(rect.Min.x, 4.0f);
    EXPECT_FALSE(rect.Overlaps(button));

    // Escape closes it; so does a second click on the button.
    ui.press_key(Key::Escape);
    frame();
    frame();
    EXPECT_EQ(popover(), nullptr);
    click(button.GetCenter());
    frame();
    ASSERT_NE(popover(), nullptr);
    click(button.GetCenter());
    EXPECT_EQ(popover(), nullptr);
    EXPECT_EQ(changes, 0);
}

TEST_F(ColorEditButton, ATypedChannelAppliesOnEnter) {
    frame();
    click(button.GetCenter());
    frame();
    ImGuiWindow* window = popover();
    ASSERT_NE(window, nullptr);
    // The red field sits under the picker, at the popover's bottom left.
    const ImVec2 red(window->Rect().Min.x + 20, window->Rect().Max.y - 18);
    // Ctrl+click turns the field into a text input. Ctrl is let go before the text arrives so that
    // it is not taken as a shortcut.
    ui.io().KeyCtrl = true;
    click(red);
    ui.io().KeyCtrl = false;
    ui.io().AddInputCharactersUTF8("51");
    frame();
    EXPECT_EQ(changes, 0);
    ui.press_key(Key::Enter);
    frame();
    frame();
    EXPECT_EQ(changes, 1);
    EXPECT_FLOAT_EQ(rgb[0], 51.0f / 255.0f);
    EXPECT_EQ(rgb[1], 1.0f);
}
