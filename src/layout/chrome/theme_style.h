#pragma once

// The toolkit's widget visuals built from the active palette, and the text
// sizes and spacing that go with them.

#include <imgui.h>

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

inline constexpr float kSliderWidth = 120.0f;  // for callers' SetNextItemWidth
inline constexpr float kComboWidth = 120.0f;

// 0.2126 R + 0.7152 G + 0.0722 B of the 8-bit channels.
float palette_luminance(Rgba color);

// The toolkit's dark defaults when `bg` is darker than 128, else its light
// defaults, with the palette's colours mapped onto them.
ImGuiStyle style_from_palette(const Palette& palette);

// Installs the visuals with the text sizes and spacing into `style`.
void apply_text_style_sizes(const ImGuiStyle& visuals, ImGuiStyle& style);

// Window border colour: the accent at 0.8 on every channel.
Rgba window_border_color(const Palette& palette);

// The theme step of a frame: rebuilds the toolkit style when `theme_mode`
// differs from the mode applied last (and on the first frame).
void apply_theme_visuals(EditorApp& app);

}  // namespace tavorline
