#include <gtest/gtest.h>

#include <cstdlib>

#include "app/editor_app.h"
#include "app/theme.h"
#include "platform/theme_probe.h"

using namespace tavorline;

TEST(ThemeProbe, ParsesTheDesktopAnswer) {
    struct Case {
        const char* output;
        bool light;
    };
    const Case cases[] = {
        {"'prefer-light'\n", true},
        {"'prefer-dark'\n", false},
        {"'default'\n", false},
        {"", false},
        {"    AppsUseLightTheme    REG_DWORD    0x1\r\n", true},
        {"    AppsUseLightTheme    REG_DWORD    0x0\r\n", false},
        {"AppsUseLightTheme REG_DWORD 0X1", true},
        {"AppsUseLightTheme REG_DWORD 0x00000001", false},
        {"ERROR: The system was unable to find the specified registry key or value.", false},
        {"0x2 0x1", true},
    };
    for (const Case& test : cases) EXPECT_EQ(parse_theme_probe_output(test.output), test.light) << test.output;
}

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

TEST(Theme, BuiltInPalettesAndModes) {
    EXPECT_EQ(dark_palette().bg, opaque(40, 40, 40));
    EXPECT_EQ(dark_palette().accent, opaque(0x3a, 0x72, 0xa8));
    EXPECT_EQ(dark_palette().selection, opaque(0x38, 0x98, 0xff));
    EXPECT_EQ(dark_palette().guide, opaque(0x00, 0xeb, 0xff));
    EXPECT_EQ(dark_palette().slice_overlay, premultiplied(0, 210, 108, 85));
    EXPECT_EQ(light_palette().bg, opaque(153, 153, 153));
    EXPECT_EQ(light_palette().welcome, opaque(237, 237, 237));

    set_theme_probe_answer_for_testing(true);
    EditorApp app = new_app_state(std::nullopt);
    EXPECT_EQ(app.theme_mode, ThemeMode::System);
    EXPECT_EQ(app.palette, light_palette());
    EXPECT_EQ(app.custom_palette, dark_palette());

    set_theme_mode(app, ThemeMode::Dark);
    EXPECT_EQ(app.palette, dark_palette());
    EXPECT_EQ(app.status, "Theme: Dark (RV8 Charcoal)");
    set_theme_mode(app, ThemeMode::Light);
    EXPECT_EQ(app.status, "Theme: Light (RV8 Classic)");
    set_theme_mode(app, ThemeMode::System);
    EXPECT_EQ(app.palette, light_palette());
    EXPECT_EQ(app.status, "Theme: System Theme");

    Palette custom = dark_palette();
    custom.bg = opaque(1, 2, 3);
    EXPECT_EQ(palette_for_mode(ThemeMode::Custom, custom), custom);
    set_theme_probe_answer_for_testing(std::nullopt);
}
