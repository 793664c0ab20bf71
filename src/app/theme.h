#pragma once

#include <cstdint>
#include <string_view>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// The 18 colours of the user interface, premultiplied like `Rgba`.
struct Palette {
    Rgba bg;
    Rgba panel;
    Rgba panel_alt;
    Rgba well;
    Rgba stroke;
    Rgba text;
    Rgba text_dim;
    Rgba accent;
    Rgba accent_text;
    Rgba canvas_pad;
    Rgba paper;
    Rgba selection;
    Rgba slice_overlay;
    Rgba hotspot_overlay;
    Rgba guide;
    Rgba banner;
    Rgba banner_text;
    Rgba welcome;

    friend bool operator==(const Palette&, const Palette&) = default;
};

inline constexpr std::size_t kPaletteColorCount = 18;

enum class ThemeMode : std::uint8_t { Dark, Light, System, Custom };

const Palette& dark_palette();
const Palette& light_palette();

std::string_view theme_mode_name(ThemeMode mode);        // "Dark", "Light", ...
std::string_view theme_mode_display_name(ThemeMode mode);  // "Dark (RV8 Charcoal)", ...

// The palette a mode stands for; Custom gives a copy of `custom`, System the
// light or the dark one as the desktop asks.
Palette palette_for_mode(ThemeMode mode, const Palette& custom, bool system_light);

// Dark, Light or System: sets the mode and the palette, and reports "Theme: {}".
void set_theme_mode(EditorApp& app, ThemeMode mode);

}  // namespace tavorline
