/*
 * Checks how the desktop's light or dark answer reaches the editor's palette, and how palettes and
 * theme modes are read from and written to JSON. The probe answer and the environment variable are
 * shared by the whole process, so a test that sets one resets it at its end. The JSON tests write
 * a built-in palette as text, edit that text and read it back, so they need no separate sample
 * files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

#include "app/editor_app.h"
#include "app/shell/launch.h"
#include "app/theme.h"
#include "app/theme_json.h"
#include "platform/theme_probe.h"

using namespace tavorline;

TEST(ThemeProbe, EnvironmentFixesTheAnswerForScriptedRuns) {
    ::setenv("TAVORLINE_SYSTEM_THEME", "light", 1);
    // True stands for light and false for dark, here and in the other probe functions.
    EXPECT_TRUE(system_theme_probe());
    ::setenv("TAVORLINE_SYSTEM_THEME", "dark", 1);
    EXPECT_FALSE(system_theme_probe());
    ::unsetenv("TAVORLINE_SYSTEM_THEME");
}

TEST(ThemeProbe, AsksOncePerProcess) {
    // Fixes the remembered answer directly, so the test does not depend on which test asked first.
    set_theme_probe_answer_for_testing(true);
    EXPECT_TRUE(system_theme_probe_once());
    ::setenv("TAVORLINE_SYSTEM_THEME", "dark", 1);
    // The direct probe would now answer false, as the test above shows; the remembered true must
    // win.
    EXPECT_TRUE(system_theme_probe_once()) << "a later change of the setting is not seen";
    ::unsetenv("TAVORLINE_SYSTEM_THEME");
    // Drops the fixed answer, which would otherwise carry over into later tests in the same
    // process.
    set_theme_probe_answer_for_testing(std::nullopt);
}

TEST(Theme, SystemModeFollowsTheProbeAndCustomIsACopy) {
    EXPECT_EQ(dark_palette().accent, opaque(0x3a, 0x72, 0xa8));
    EXPECT_EQ(dark_palette().selection, opaque(0x38, 0x98, 0xff));
    EXPECT_EQ(dark_palette().guide, opaque(0x00, 0xeb, 0xff));
    EXPECT_EQ(dark_palette().slice_overlay, premultiplied(0, 210, 108, 85));

    // The state of a headless role does not ask the desktop: System follows
    // dark there, even where the desktop would answer light.
    set_theme_probe_answer_for_testing(true);
    EditorApp headless = new_app_state(std::nullopt);
    EXPECT_EQ(headless.theme_mode, ThemeMode::System);
    EXPECT_FALSE(headless.system_theme_light);
    EXPECT_EQ(headless.palette, dark_palette());
    set_theme_mode(headless, ThemeMode::System);
    EXPECT_EQ(headless.palette, dark_palette());

    // The window's state asks once, and System follows the answer.
    EditorApp app = create_editor_state(*parse_launch_options({}), StartServices{});
    EXPECT_TRUE(app.system_theme_light);
    EXPECT_EQ(app.palette, light_palette());
    // The custom palette starts as a copy of the dark one even when the palette in use is light.
    EXPECT_EQ(app.custom_palette, dark_palette());
    // Going through Dark first takes the palette away from light, so the return to System has to
    // set it again from the stored answer.
    set_theme_mode(app, ThemeMode::Dark);
    set_theme_mode(app, ThemeMode::System);
    EXPECT_EQ(app.palette, light_palette());

    Palette custom = dark_palette();
    custom.bg = opaque(1, 2, 3);
    // Custom returns the given palette whole, changed `bg` included, even with the last argument
    // true.
    EXPECT_EQ(palette_for_mode(ThemeMode::Custom, custom, true), custom);
    set_theme_probe_answer_for_testing(std::nullopt);
}

namespace {

std::string palette_json(const Palette& palette) {
    std::string text;
    {
        // The inner scope ends the writer's life before the text it writes into is returned.
        JsonWriter writer(text);
        serialize_palette(writer, palette);
    }
    return text;
}

// Replaces the first occurrence of `from` in `text`.
std::string edited(std::string text, std::string_view from, std::string_view to) {
    // A missing pattern fails the test, since an unedited text would make a case check something
    // else. The expectation does not stop the run, so the replacement is guarded as well:
    // `replace` throws on a position of npos.
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(ThemeJson, PaletteReadsItsObjectAndArrayForms) {
    std::string object = palette_json(light_palette());
    EXPECT_TRUE(object.starts_with(R"({"bg":[153,153,153,255],"panel":[214,214,214,255],)")) << object;
    EXPECT_TRUE(object.ends_with(R"("welcome":[237,237,237,255]})")) << object;

    // The same colours without their keys, in field order.
    std::string array = std::regex_replace(palette_json(dark_palette()), std::regex(R"("[a-z_]+":)"), "");
    // Removing the keys leaves the colours between braces, so the outer pair is exchanged for
    // brackets to make a valid array.
    array.front() = '[';
    array.back() = ']';

    struct Case {
        std::string text;
        Palette expected;
    };
    // The last case cuts `bg` from the front and puts it back before `welcome`, behind an unknown
    // key with a nested value. It has to be cut first, because a key given twice is refused.
    const Case cases[] = {
        {object, light_palette()},
        {array, dark_palette()},
        // Keys in any order, unknown keys skipped.
        {edited(edited(object, R"("bg":[153,153,153,255],)", ""), R"("welcome")",
                R"("extra":{"a":[1]},"bg":[153,153,153,255],"welcome")"),
         light_palette()},
    };
    for (const Case& test : cases) {
        auto read = read_json_text<Palette>(test.text, deserialize_palette);
        // Stops here on a failed read, because the next line needs a value.
        ASSERT_TRUE(read.ok()) << test.text << ": " << read.error();
        EXPECT_EQ(read.value(), test.expected) << test.text;
    }
}

TEST(ThemeJson, MalformedPalettesAreRefused) {
    std::string object = palette_json(dark_palette());
    // In order: a missing key, a key given twice, a colour with three parts, one with five, a part
    // of 256 just above the byte range, a fraction, an array with a single colour, and a string in
    // place of a palette.
    const std::string refused[] = {
        edited(object, R"(,"welcome":[50,50,50,255])", ""),
        edited(object, R"("welcome")", R"("bg":[1,2,3,255],"welcome")"),
        edited(object, "[40,40,40,255]", "[40,40,40]"),
        edited(object, "[40,40,40,255]", "[40,40,40,255,0]"),
        edited(object, "[40,40,40,255]", "[256,40,40,255]"),
        edited(object, "[40,40,40,255]", "[40.5,40,40,255]"),
        "[[40,40,40,255]]",
        R"("dark")",
    };
    for (const std::string& text : refused) {
        EXPECT_FALSE(read_json_text<Palette>(text, deserialize_palette).ok()) << text;
    }
}

TEST(ThemeJson, ThemeModeIsReadByItsExactName) {
    struct Case {
        std::string text;
        std::optional<ThemeMode> expected;
    };
    // Besides the plain string, an object with the name as its key is accepted, but only with null
    // as the value: `{"Light":1}` is refused. Case counts, so "dark" is refused too.
    const Case cases[] = {
        {R"("Dark")", ThemeMode::Dark},       {R"("Light")", ThemeMode::Light},
        {R"("System")", ThemeMode::System},   {R"("Custom")", ThemeMode::Custom},
        {R"({"Light":null})", ThemeMode::Light},
        {R"("dark")", std::nullopt},          {R"("Sepia")", std::nullopt},
        {R"({"Light":1})", std::nullopt},     {"1", std::nullopt},
    };
    for (const Case& test : cases) {
        auto read = read_json_text<ThemeMode>(test.text, deserialize_theme_mode);
        // Turns a failed read into an empty optional, so one comparison covers accepted and
        // refused texts.
        EXPECT_EQ(read.ok() ? std::optional(read.value()) : std::nullopt, test.expected) << test.text;
    }
    std::string written;
    {
        JsonWriter writer(written);
        serialize_theme_mode(writer, ThemeMode::Custom);
    }
    EXPECT_EQ(written, R"("Custom")");
}
