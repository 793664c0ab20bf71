#pragma once

// The user interface's fonts, all built into the executable: DejaVu Sans
// (regular, bold, mono) at the sizes the text styles use, and the Phosphor
// icon font registered as the family "Tavorline Phosphor".

#include <imgui.h>

#include <array>
#include <span>
#include <string_view>

#include "ui/window_context.h"

namespace tavorline {

inline constexpr const char* kIconFontName = "Tavorline Phosphor";

inline constexpr float kBodyTextSize = 12.5f;
inline constexpr float kButtonTextSize = 12.0f;
inline constexpr float kSmallTextSize = 10.5f;
inline constexpr float kHeadingTextSize = 15.5f;
inline constexpr float kMonospaceTextSize = 11.5f;
inline constexpr float kSmallMonospaceTextSize = 10.5f;
inline constexpr float kTitleTextSize = 16.0f;
inline constexpr float kLargeBoldTextSize = 22.0f;
inline constexpr float kBannerTextSize = 32.0f;
inline constexpr float kIconBakeSize = 20.0f;  // drawn scaled to each button's size
inline constexpr std::array<float, 3> kCanvasTextBakeSizes = {14.0f, 28.0f, 56.0f};
inline constexpr float kRulerTextSize = 8.5f;

// The bake of the canvas font to draw a document text of `size` screen px with.
ImFont* canvas_font_for(const UiFonts& fonts, float size);

// Adds the fonts to the atlas, builds it and points the characters no text
// font has at icon glyphs. Call once, before the first frame.
UiFonts install_fonts(ImFontAtlas& atlas);

// The embedded icon font's bytes.
std::span<const unsigned char> icon_font_data();

// Code-point ranges (pairs, zero-terminated) the text fonts are baked for.
const ImWchar* ui_text_glyph_ranges();

}  // namespace tavorline
