/*
 * Checks how a palette becomes the toolkit's widget style: style_from_palette sets the colours,
 * apply_text_style_sizes carries them into a second style together with the sizes, and to_im_vec4
 * and to_im_color convert single colours. The first three tests work on local values and create no
 * ImGui context. The last one runs main_layout in a UiHarness, where the installed style stays
 * from frame to frame until the theme mode changes.
 */
#include <gtest/gtest.h>

#include "layout/chrome/theme_style.h"
#include "platform/theme_probe.h"
#include "ui/painter_colors.h"
#include "ui_harness.h"
#include "../support/states.h"

using namespace tavorline;

namespace {

bool same_color(ImVec4 a, ImVec4 b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Filling a local style keeps ImGui from writing to the current context's style, which needs a
// context to exist.
ImGuiStyle base(bool dark) {
    ImGuiStyle style;
    if (dark) {
        ImGui::StyleColorsDark(&style);
    } else {
        ImGui::StyleColorsLight(&style);
    }
    return style;
}

}  // namespace

TEST(ThemeStyle, BaseVisualsFollowTheBackgroundLuminance) {
    // PlotLines is one of the colours the palette leaves to the base.
    struct Case {
        std::uint8_t grey;
        bool dark_base;
    };
    // The switch lies between 127 and 128: a grey of 127 still takes the dark base, 128 already
    // the light one.
    for (Case test : {Case{127, true}, Case{128, false}, Case{40, true}, Case{153, false}}) {
        Palette palette = dark_palette();
        palette.bg = opaque(test.grey, test.grey, test.grey);
        ImGuiStyle style = style_from_palette(palette);
        EXPECT_TRUE(same_color(style.Colors[ImGuiCol_PlotLines], base(test.dark_base).Colors[ImGuiCol_PlotLines]))
            << int(test.grey);
    }
}

TEST(ThemeStyle, MapsPaletteColoursShapesAndSizes) {
    Palette palette = dark_palette();
    ImGuiStyle visuals = style_from_palette(palette);
    ImGuiStyle style;
    apply_text_style_sizes(visuals, style);
    EXPECT_TRUE(same_color(style.Colors[ImGuiCol_Text], to_im_vec4(palette.text)));
    EXPECT_TRUE(same_color(style.Colors[ImGuiCol_WindowBg], to_im_vec4(palette.panel_alt)));
    EXPECT_TRUE(same_color(style.Colors[ImGuiCol_FrameBg], to_im_vec4(palette.well)));
    EXPECT_TRUE(same_color(style.Colors[ImGuiCol_ButtonActive], to_im_vec4(palette.accent)));
    EXPECT_TRUE(same_color(style.Colors[ImGuiCol_TextSelectedBg], to_im_vec4(palette.accent)));
    EXPECT_EQ(style.WindowRounding, 0.0f);
    EXPECT_EQ(style.FrameRounding, 0.0f);
    EXPECT_EQ(style.ItemSpacing.x, 6.0f);
    EXPECT_EQ(style.ItemSpacing.y, 4.0f);
    EXPECT_EQ(style.WindowPadding.x, 10.0f);
    EXPECT_GE(kBodyTextSize + style.FramePadding.y * 2.0f, 21.0f) << "interactive widgets are at least 21 px tall";
    EXPECT_EQ(window_border_color(palette), (Rgba{46, 91, 134, 204}));
}

TEST(ThemeStyle, TranslucentPaletteColoursReachTheToolkitStraight) {
    // The dark slice overlay: green 0, 210, 108 at one third, stored premultiplied.
    ImU32 color = to_im_color(dark_palette().slice_overlay);
    // 85 of 255 is one third, so the alpha has to be divided out again: a stored green of 70 comes
    // back as 210.
    EXPECT_EQ(color, IM_COL32(0, 210, 108, 85));
    EXPECT_EQ(to_im_color(Rgba{0, 0, 0, 0}), 0u);
    // The result stays premultiplied, so alpha shrinks with the colour: 221 × 0.42 = 92.8 gives
    // 93, and 255 × 0.42 = 107.1 gives 107.
    EXPECT_EQ(scale_color(opaque(221, 221, 221), 0.42f), (Rgba{93, 93, 93, 107}));
}

TEST(ThemeStyle, VisualsAreRebuiltOnlyWhenTheModeChanges) {
    EditorApp app = test_app_state();
    ui_test::UiHarness ui;
    ui.run_layout(app);
    EXPECT_TRUE(same_color(ImGui::GetStyle().Colors[ImGuiCol_WindowBg], to_im_vec4(dark_palette().panel_alt)));

    // A palette edit without a mode change leaves the widget visuals alone.
    app.palette.panel_alt = opaque(1, 2, 3);
    ui.run_layout(app);
    EXPECT_TRUE(same_color(ImGui::GetStyle().Colors[ImGuiCol_WindowBg], to_im_vec4(dark_palette().panel_alt)));

    // A mode change installs the new visuals within the same frame.
    set_theme_mode(app, ThemeMode::Light);
    ui.frame([&] {
        main_layout(app);
        EXPECT_TRUE(same_color(ImGui::GetStyle().Colors[ImGuiCol_WindowBg], to_im_vec4(light_palette().panel_alt)));
    });
    EXPECT_EQ(ui.window.style_palette, light_palette());
    // The probe answer belongs to neither app nor harness, so it is cleared here for the tests
    // that follow.
    set_theme_probe_answer_for_testing(std::nullopt);
}
