#include <gtest/gtest.h>

#include <cstdlib>

#include "app/editor_app.h"
#include "app/theme.h"
#include "platform/theme_probe.h"

using namespace tavorline;

TEST(ThemeProbe, EnvironmentFixesTheAnswerForScriptedRuns) {
    ::setenv("TAVORLINE_SYSTEM_THEME", "light", 1);
    EXPECT_TRUE(system_theme_probe());
    ::setenv("TAVORLINE_SYSTEM_THEME", "dark", 1);
    EXPECT_FALSE(system_theme_probe());
    ::unsetenv("TAVORLINE_SYSTEM_THEME");
}

TEST(ThemeProbe, AsksOncePerProcess) {
    set_theme_probe_answer_for_testing(true);
    EXPECT_TRUE(system_theme_probe_once());
    ::setenv("TAVORLINE_SYSTEM_THEME", "dark", 1);
    EXPECT_TRUE(system_theme_probe_once()) << "a later change of the setting is not seen";
    ::unsetenv("TAVORLINE_SYSTEM_THEME");
    set_theme_probe_answer_for_testing(std::nullopt);
}

TEST(Theme, SystemModeFollowsTheProbeAndCustomIsACopy) {
    EXPECT_EQ(dark_palette().accent, opaque(0x3a, 0x72, 0xa8));
    EXPECT_EQ(dark_palette().selection, opaque(0x38, 0x98, 0xff));
    EXPECT_EQ(dark_palette().guide, opaque(0x00, 0xeb, 0xff));
    EXPECT_EQ(dark_palette().slice_overlay, premultiplied(0, 210, 108, 85));

    set_theme_probe_answer_for_testing(true);
    EditorApp app = new_app_state(std::nullopt);
    EXPECT_EQ(app.theme_mode, ThemeMode::System);
    EXPECT_EQ(app.palette, light_palette());
    EXPECT_EQ(app.custom_palette, dark_palette());
    set_theme_mode(app, ThemeMode::Dark);
    set_theme_mode(app, ThemeMode::System);
    EXPECT_EQ(app.palette, light_palette());

    Palette custom = dark_palette();
    custom.bg = opaque(1, 2, 3);
    EXPECT_EQ(palette_for_mode(ThemeMode::Custom, custom), custom);
    set_theme_probe_answer_for_testing(std::nullopt);
}
