/*
 * The splash is checked in two parts: the fade curve as a plain function of elapsed seconds, and
 * the overlay drawn in a harness frame. The overlay tests move the harness clock or send input,
 * then look at whether anything was painted, what repaint was requested and which textures were
 * uploaded.
 */
#include <gtest/gtest.h>

#include "dialogs/splash/splash.h"
#include "platform/theme_probe.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

TEST(Splash, AlphaFadesInAndOut) {
    struct Case {
        float elapsed;
        std::optional<std::uint8_t> alpha;
    };
    // The values fit a rise over 0.25 s and a fall over the last 0.5 s before 2.4: 0.1 / 0.25 ×
    // 255 = 102, and (2.4 - 2.2) / 0.5 × 255 = 102. From 2.4 on there is no alpha.
    const Case cases[] = {
        {0.0f, 0}, {0.1f, 102}, {0.25f, 255}, {1.0f, 255}, {1.9f, 255}, {2.2f, 102}, {2.39f, 5}, {2.4f, std::nullopt},
        {5.0f, std::nullopt}, {-1.0f, 0},
    };
    for (const Case& test : cases) EXPECT_EQ(splash_alpha(test.elapsed), test.alpha) << test.elapsed;
}

namespace {

class SplashOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        app = test_app_state();
    }
    // The probe's answer outlives the fixture, so it is reset for later tests.
    void TearDown() override { set_theme_probe_answer_for_testing(std::nullopt); }

    // Runs one frame of the splash alone; true when it painted the logo.
    bool splash_frame() {
        bool drawn = false;
        ui.frame([&] {
            ImDrawList* list = ImGui::GetForegroundDrawList();
            // Painting is detected by growth of the foreground list's vertex buffer.
            int before = list->VtxBuffer.Size;
            splash_overlay(app);
            drawn = list->VtxBuffer.Size > before;
        });
        return drawn;
    }

    EditorApp app;
    ui_test::UiHarness ui;
};

}  // namespace

TEST_F(SplashOverlay, ShowsForItsDurationAndRepaintsWhileVisible) {
    EXPECT_FALSE(splash_frame()) << "the first frame starts the fade at alpha 0";
    EXPECT_EQ(ui.window.repaint_after, kSplashRepaintDelay);
    ui.advance(1.0f);
    EXPECT_TRUE(splash_frame());
    // The clock has now moved 2.5 s in total, past the end at 2.4.
    ui.advance(1.5f);
    EXPECT_FALSE(splash_frame());
    EXPECT_EQ(ui.window.repaint_after, std::nullopt);
    EXPECT_EQ(ui.uploaded_names, std::vector<std::string>{"tavorline_splash_tex"});
}

TEST_F(SplashOverlay, ClickOrEscapeDismissesButOtherKeysDoNot) {
    splash_frame();
    ui.advance(0.5f);
    ui.press_key(Key::K);
    EXPECT_TRUE(splash_frame());
    EXPECT_FALSE(app.splash_dismissed);

    ui.press_key(Key::Escape);
    EXPECT_FALSE(splash_frame());
    EXPECT_TRUE(app.splash_dismissed);
    EXPECT_FALSE(ui.window.events.front().consumed) << "the shortcuts still see that Escape";
    EXPECT_FALSE(splash_frame());
}

TEST_F(SplashOverlay, AClickOnTheFirstFrameDismissesBeforeItIsDrawn) {
    ui.move_mouse(ImVec2(600, 400));
    ui.set_mouse_button(0, true);
    // The press lands in a frame without the splash, so the overlay's first frame already has a
    // click to answer.
    ui.frame([] {});
    ui.set_mouse_button(0, false);
    EXPECT_FALSE(splash_frame());
    EXPECT_TRUE(app.splash_dismissed);
    EXPECT_TRUE(ui.uploaded_names.empty());
}

TEST_F(SplashOverlay, ScreenshotRunsNeverShowIt) {
    app.screenshot_path = "shot.png";
    EXPECT_FALSE(splash_frame());
    EXPECT_TRUE(ui.uploaded_names.empty());
}
