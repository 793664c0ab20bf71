/*
 * Supplies the built-in dark and light palettes, the names of the theme modes and the switch from
 * one mode to another. set_theme_mode resolves the mode through palette_for_mode into app.palette,
 * taking the custom palette and the desktop's light flag from the app, then reports the display
 * name. The app holds the resolved colours by value, so a later change to either input shows only
 * when the palette is resolved again.
 */
#include "app/theme.h"

#include <fmt/format.h>

#include "app/editor_app.h"

namespace tavorline {

const Palette& dark_palette() {
    // The colours fill Palette by position, so their order must follow its fields. The two
    // overlays are premultiplied: at alpha 85 no component may exceed 85, and the 70 stands for a
    // full-strength 70 * 255 / 85 = 210.
    static const Palette palette{
        opaque(40, 40, 40),      opaque(60, 60, 60),    opaque(50, 50, 50),
        opaque(34, 34, 34),      opaque(85, 85, 85),    opaque(221, 221, 221),
        opaque(170, 170, 170),   opaque(58, 114, 168),  opaque(255, 255, 255),
        opaque(40, 40, 40),      opaque(255, 255, 255), opaque(56, 152, 255),
        Rgba{0, 70, 36, 85},     Rgba{0, 60, 85, 85},   opaque(0, 235, 255),
        opaque(56, 50, 22),      opaque(248, 202, 24),  opaque(50, 50, 50),
    };
    return palette;
}

const Palette& light_palette() {
    static const Palette palette{
        opaque(153, 153, 153),   opaque(214, 214, 214), opaque(196, 196, 196),
        opaque(237, 237, 237),   opaque(154, 154, 154), opaque(24, 24, 26),
        opaque(80, 80, 86),      opaque(42, 111, 175),  opaque(255, 255, 255),
        opaque(153, 153, 153),   opaque(255, 255, 255), opaque(24, 120, 230),
        Rgba{0, 65, 32, 85},     Rgba{0, 55, 78, 85},   opaque(0, 210, 230),
        opaque(58, 52, 22),      opaque(245, 196, 0),   opaque(237, 237, 237),
    };
    return palette;
}

std::string_view theme_mode_name(ThemeMode mode) {
    switch (mode) {
        case ThemeMode::Dark: return "Dark";
        case ThemeMode::Light: return "Light";
        case ThemeMode::System: return "System";
        case ThemeMode::Custom: return "Custom";
    }
    // Reached only by a value outside the four enumerators, such as one made by a cast.
    return "System";
}

std::string_view theme_mode_display_name(ThemeMode mode) {
    switch (mode) {
        case ThemeMode::Dark: return "Dark (RV8 Charcoal)";
        case ThemeMode::Light: return "Light (RV8 Classic)";
        case ThemeMode::System: return "System Theme";
        case ThemeMode::Custom: return "Custom";
    }
    return "System Theme";
}

Palette palette_for_mode(ThemeMode mode, const Palette& custom, bool system_light) {
    switch (mode) {
        case ThemeMode::Dark: return dark_palette();
        case ThemeMode::Light: return light_palette();
        case ThemeMode::System: return system_light ? light_palette() : dark_palette();
        case ThemeMode::Custom: return custom;
    }
    return dark_palette();
}

void set_theme_mode(EditorApp& app, ThemeMode mode) {
    app.theme_mode = mode;
    app.palette = palette_for_mode(mode, app.custom_palette, app.system_theme_light);
    app.status = fmt::format("Theme: {}", theme_mode_display_name(mode));
}

}  // namespace tavorline
