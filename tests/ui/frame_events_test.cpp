#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "ui/frame_events.h"
#include "ui_harness.h"

using namespace tavorline;

TEST(FrameEvents, KeysMapToGlfwAndBack) {
    for (int index = 0; index <= static_cast<int>(Key::CloseBracket); ++index) {
        Key key = static_cast<Key>(index);
        Key back = Key::A;
        ASSERT_TRUE(key_from_glfw(glfw_key_code(key), back)) << index;
        EXPECT_EQ(back, key) << index;
    }
    Key key = Key::A;
    EXPECT_TRUE(key_from_glfw(GLFW_KEY_KP_ENTER, key));
    EXPECT_EQ(key, Key::Enter);
    EXPECT_TRUE(key_from_glfw(GLFW_KEY_KP_7, key));
    EXPECT_EQ(key, Key::Num7);
    EXPECT_FALSE(key_from_glfw(GLFW_KEY_LEFT_SHIFT, key));
}

TEST(FrameEvents, AConsumedKeyIsHiddenFromTheWidgets) {
    ui_test::UiHarness ui;
    for (bool consume : {false, true}) {
        ui.press_key(Key::Tab);
        bool widgets_saw_it = false;
        ui.frame([&] {
            ASSERT_EQ(ui.window.events.size(), 1u);
            if (consume) consume_event(ImGui::GetIO(), ui.window.events[0]);
            widgets_saw_it = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Tab));
        });
        EXPECT_EQ(widgets_saw_it, !consume);
        EXPECT_EQ(ui.window.events[0].consumed, consume);
        ui.frame([] {});
    }
}
