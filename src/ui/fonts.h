#pragma once

// The user interface's fonts, all built into the executable: DejaVu Sans
// (regular, bold, mono) at the sizes the text styles use, and the Phosphor
// icon font registered as the family "Tavorline Phosphor".

#include <imgui.h>

#include <array>
#include <span>
#include <cstddef>
#include <string_view>

#include "ui/window_context.h"

namespace tavorline {

inline constexpr const char* kIconFontName = "Tavorline Phosphor";

inline constexpr float kBodyTextSize = 12.5f;
inline constexpr float kButtonTextSize = 12.0f;
inline constexpr float kSmallTextSize = 10.5f;
inline constexpr float kCaptionTextSize = 10.0f;
inline constexpr float kHeadingTextSize = 15.5f;
inline constexpr float kMonospaceTextSize = 11.5f;
inline constexpr float kSmallMonospaceTextSize = 10.5f;
inline constexpr float kTitleTextSize = 16.0f;
inline constexpr float kLargeBoldTextSize = 22.0f;
inline constexpr float kBannerTextSize = 32.0f;
inline constexpr float kIconBakeSize = 20.0f;  // drawn scaled to each button's size
inline constexpr std::array<float, 3> kCanvasTextBakeSizes = {14.0f, 28.0f, 56.0f};
inline constexpr float kRulerTextSize = 8.5f;

// The smallest regular text bake not smaller than `size` px (10, 10.5, 12 or
// 12.5), else the body font: a bake drawn much smaller can lose its
// one-pixel strokes ("—", "…", "·") between two rows of pixels.
ImFont* text_font_for(const UiFonts& fonts, float size);

// The bake of the canvas font to draw a document text of `size` screen px with.
ImFont* canvas_font_for(const UiFonts& fonts, float size);

// Adds the fonts to the atlas, builds it and points the characters no text
// font has at icon glyphs. Call once, before the first frame.
UiFonts install_fonts(ImFontAtlas& atlas);

// The embedded icon font's bytes.
std::span<const unsigned char> icon_font_data();

// Code-point ranges (pairs, zero-terminated) the text fonts are baked for.
const ImWchar* ui_text_glyph_ranges();

// Characters beyond the baked ranges (CJK, Hangul, Thai, Devanagari,
// Cyrillic, Hebrew, …) are baked on demand: the text helpers note every
// character of a drawn text that the atlas lacks, and between two frames
// `add_noted_glyphs` builds the atlas again with them, taken from the text
// font itself where it has them, else from the system font for their script
// (`kScriptFallbackFonts`), else from its general fallback font
// (`kFallbackFontPaths`, the first there is). Dear ImGui cannot add glyphs
// while a frame is being built. A run that shows no such text reads none of
// these fonts, and each is read only once a character it is there for shows.
inline constexpr std::array<const char*, 3> kFallbackFontPaths = {
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
};

// A script the general fallback font lacks, and the font its letters are
// drawn with (Debian's fonts-nanum, fonts-tlwg-garuda-ttf, fonts-lohit-deva).
struct ScriptFallbackFont {
    const char* script;
    const char* path;
    std::array<ImWchar, 8> ranges;  // first and last of each block, 0 after the last
};
inline constexpr std::array<ScriptFallbackFont, 3> kScriptFallbackFonts = {{
    {"Hangul", "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
     {0x1100, 0x11FF, 0x3130, 0x318F, 0xA960, 0xA97F, 0xAC00, 0xD7FF}},
    {"Thai", "/usr/share/fonts/truetype/tlwg/Garuda.ttf", {0x0E00, 0x0E7F}},
    {"Devanagari", "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf",
     {0x0900, 0x097F, 0xA8E0, 0xA8FF}},
}};

// Added characters, at most; later ones keep the missing-glyph box.
inline constexpr std::size_t kMaxAddedGlyphs = 2048;

// Notes the characters of `text` that the current context's body font
// lacks and asks for another frame when a new one appears. Texts of plain
// ASCII return at once; without a toolkit context this does nothing.
void note_drawn_glyphs(std::string_view text);

// True when characters were noted that the atlas has not been built with yet.
bool glyphs_noted(const UiFonts& fonts);

// Between frames: builds the atlas again with every noted character, each
// tried once (one that no font has is not asked for again). True when the
// atlas was built again; the renderer's font texture must then be made anew.
bool add_noted_glyphs(ImFontAtlas& atlas, const UiFonts& fonts);

}  // namespace tavorline
