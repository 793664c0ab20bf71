/*
 * Turns a palette into the toolkit's style and installs it. style_from_palette builds a complete
 * style without touching the current one, apply_text_style_sizes adds the spacing, and
 * apply_theme_visuals runs both when the theme mode has changed, then records the mode and the
 * palette used. It writes to the toolkit's current style, so a context has to exist by then.
 */
#include "layout/chrome/theme_style.h"

#include <algorithm>
#include <cmath>

#include "app/editor_app.h"
#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

// The weights add up to 1, so the result stays within 0 to 255. Pure green gives about 182 and
// counts as light, pure blue about 18 and counts as dark.
float palette_luminance(Rgba color) { return 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b; }

// Rounds to the nearest value: 255 becomes 204 and 101 becomes 81. Alpha is scaled too, so an
// opaque accent gives a slightly translucent border.
Rgba window_border_color(const Palette& palette) {
    auto scale = [](std::uint8_t channel) { return static_cast<std::uint8_t>(std::lround(channel * 0.8)); };
    const Rgba& accent = palette.accent;
    return Rgba{scale(accent.r), scale(accent.g), scale(accent.b), scale(accent.a)};
}

ImGuiStyle style_from_palette(const Palette& palette) {
    ImGuiStyle style;
    // Fills every slot first, so the colours not set below keep defaults that suit the background.
    if (palette_luminance(palette.bg) < 128.0f) {
        ImGui::StyleColorsDark(&style);
    } else {
        ImGui::StyleColorsLight(&style);
    }
    ImVec4* colors = style.Colors;
    auto set = [colors](ImGuiCol slot, Rgba color) { colors[slot] = to_im_vec4(color); };

    set(ImGuiCol_Text, palette.text);
    set(ImGuiCol_WindowBg, palette.panel_alt);
    set(ImGuiCol_ChildBg, Rgba{0, 0, 0, 0});
    set(ImGuiCol_PopupBg, palette.panel_alt);
    set(ImGuiCol_MenuBarBg, palette.panel);
    set(ImGuiCol_TableRowBg, Rgba{0, 0, 0, 0});
    set(ImGuiCol_TableRowBgAlt, palette.panel_alt);
    set(ImGuiCol_FrameBg, palette.well);
    set(ImGuiCol_FrameBgHovered, palette.well);
    set(ImGuiCol_FrameBgActive, palette.well);
    set(ImGuiCol_ScrollbarBg, palette.well);
    set(ImGuiCol_Border, palette.stroke);
    set(ImGuiCol_Button, palette.panel_alt);
    set(ImGuiCol_ButtonHovered, palette.panel_alt);
    set(ImGuiCol_ButtonActive, palette.accent);
    set(ImGuiCol_Header, palette.accent);
    set(ImGuiCol_HeaderHovered, palette.panel_alt);
    set(ImGuiCol_HeaderActive, palette.accent);
    set(ImGuiCol_Tab, palette.panel_alt);
    set(ImGuiCol_TabHovered, palette.panel_alt);
    set(ImGuiCol_TabActive, palette.panel);
    set(ImGuiCol_TabUnfocused, palette.panel_alt);
    set(ImGuiCol_TabUnfocusedActive, palette.panel);
    set(ImGuiCol_TitleBg, palette.panel);
    set(ImGuiCol_TitleBgActive, palette.panel);
    set(ImGuiCol_TitleBgCollapsed, palette.panel);
    set(ImGuiCol_SliderGrab, palette.accent);
    set(ImGuiCol_SliderGrabActive, palette.selection);
    set(ImGuiCol_CheckMark, palette.text);
    set(ImGuiCol_TextSelectedBg, palette.accent);
    set(ImGuiCol_Separator, palette.stroke);
    set(ImGuiCol_NavHighlight, palette.selection);

    style.WindowRounding = 0.0f;
    style.ChildRounding = 0.0f;
    style.PopupRounding = 0.0f;
    style.FrameRounding = 0.0f;
    style.GrabRounding = 0.0f;
    style.TabRounding = 0.0f;
    style.ScrollbarRounding = 0.0f;
    style.WindowBorderSize = 1.0f;
    style.PopupBorderSize = 1.0f;
    // Buttons at rest have the window background's colour, panel_alt, so this border is what
    // outlines them.
    style.FrameBorderSize = 1.0f;
    return style;
}

void apply_text_style_sizes(const ImGuiStyle& visuals, ImGuiStyle& style) {
    // Has to come first, as it overwrites the whole style, including the sizes set below.
    style = visuals;
    style.ItemSpacing = ImVec2(6.0f, 4.0f);
    // Buttons keep 8 × 3 inside; the frame height of 12.5 px text then
    // reaches the 21 px that interactive widgets need at least.
    style.FramePadding = ImVec2(8.0f, std::max(3.0f, (21.0f - 12.5f) * 0.5f));
    style.WindowPadding = ImVec2(10.0f, 10.0f);
    style.ItemInnerSpacing = ImVec2(4.0f, 4.0f);
    style.WindowMinSize = ImVec2(8.0f, 8.0f);
}

void apply_theme_visuals(EditorApp& app) {
    // Compares the mode, not the colours: after changing the palette within one mode, a caller has
    // to reset applied_theme_mode first, as the Custom Theme window does. An empty value never
    // equals a mode, so it forces a rebuild.
    if (app.applied_theme_mode == app.theme_mode) return;
    apply_text_style_sizes(style_from_palette(app.palette), ImGui::GetStyle());
    window_context().style_palette = app.palette;
    app.applied_theme_mode = app.theme_mode;
}

}  // namespace tavorline
