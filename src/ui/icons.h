#pragma once

// Pictograms of the user interface: glyphs of the "Tavorline Phosphor" icon
// font chosen by a small index, and the square buttons built on them.

#include <imgui.h>

#include <array>
#include <cstdint>

#include "app/workspace/panel_groups.h"
#include "doc/model.h"

namespace tavorline {

using Icon = std::uint8_t;

inline constexpr std::size_t kIconCount = 71;

// The icon font's code point of each index (several indices share a glyph:
// callers choose them by role).
inline constexpr std::array<char16_t, kIconCount> kIconCodepoints = {
    0xE236, 0xE256, 0xE248, 0xE20C, 0xE4C0, 0xEAE0, 0xE1CA, 0xE196, 0xE466, 0xE038,  //  0..9
    0xE036, 0xE1DC, 0xE7C8, 0xE0A2, 0xE69A, 0xE746, 0xE6B6, 0xE1D4, 0xE298, 0xE30C,  // 10..19
    0xE6F0, 0xE3B4, 0xE21E, 0xEA48, 0xE6D2, 0xE3F0, 0xE3F0, 0xE18A, 0xE2AE, 0xE46A,  // 20..29
    0xE3AC, 0xE636, 0xE48A, 0xE568, 0xE392, 0xEB42, 0xE210, 0xE472, 0xE472, 0xE18C,  // 30..39
    0xE1D4, 0xE7C8, 0xE310, 0xE30E, 0xE09A, 0xE466, 0xED3C, 0xE066, 0xE066, 0xE05C,  // 40..49
    0xE05C, 0xE038, 0xE036, 0xED6A, 0xED6C, 0xE220, 0xE224, 0xE2FA, 0xE306, 0xE4A6,  // 50..59
    0xE256, 0xE5A4, 0xE138, 0xE3D0, 0xE39E, 0xE13A, 0xE5A6, 0xE83C, 0xE462, 0xE954,  // 60..69
    0xE1D0,                                                                          // 70
};

// The UTF-8 text of an icon's glyph (three bytes and a terminator).
const char* icon_glyph(Icon icon);

Icon panel_kind_icon(PanelKind kind);
Icon shape_icon(const Shape& shape);

// Paints the glyph centred in `rect`, sized min(w − 6, h − 6) × 1.18.
void draw_icon(ImDrawList* painter, ImVec2 min, ImVec2 max, Icon icon, ImU32 color);
float icon_glyph_size(ImVec2 min, ImVec2 max);

struct IconButtonResponse {
    bool clicked = false;
    bool hovered = false;
};

// A 22 × 22 icon button with a tooltip; the caller acts on the click.
IconButtonResponse icon_button(Icon icon, bool selected, const char* tooltip);

// A 20 × 18 button of the state strip; true only when clicked while enabled.
bool strip_icon_button(Icon icon, bool enabled, const char* tooltip);

}  // namespace tavorline
