#pragma once

#include <array>
#include <cstdint>

namespace tavorline {

// A glyph of the built-in raster font: 7 rows from the top, 5 bits a row,
// bit 4 (value 16) the leftmost column.
using PixelGlyph = std::array<std::uint8_t, 7>;

inline constexpr PixelGlyph kPixelBoxGlyph{31, 17, 17, 17, 17, 17, 31};

// Glyphs for the characters 32 (space) to 90 ("Z"); characters without a
// shape of their own carry the hollow box.
inline constexpr std::array<PixelGlyph, 59> PIXEL_FONT_5X7{{
    {0, 0, 0, 0, 0, 0, 0},         // space
    {4, 4, 4, 4, 4, 0, 4},         // !
    kPixelBoxGlyph,                // "
    kPixelBoxGlyph,                // #
    kPixelBoxGlyph,                // $
    kPixelBoxGlyph,                // %
    kPixelBoxGlyph,                // &
    kPixelBoxGlyph,                // '
    kPixelBoxGlyph,                // (
    kPixelBoxGlyph,                // )
    kPixelBoxGlyph,                // *
    kPixelBoxGlyph,                // +
    kPixelBoxGlyph,                // ,
    {0, 0, 0, 31, 0, 0, 0},        // -
    {0, 0, 0, 0, 0, 0, 4},         // .
    kPixelBoxGlyph,                // /
    {14, 19, 21, 21, 25, 17, 14},  // 0
    {4, 12, 4, 4, 4, 4, 14},       // 1
    {14, 17, 1, 6, 8, 16, 31},     // 2
    {30, 1, 1, 14, 1, 1, 30},      // 3
    {2, 6, 10, 18, 31, 2, 2},      // 4
    {31, 16, 30, 1, 1, 17, 14},    // 5
    {14, 16, 30, 17, 17, 17, 14},  // 6
    {31, 1, 2, 4, 8, 8, 8},        // 7
    {14, 17, 17, 14, 17, 17, 14},  // 8
    {14, 17, 17, 15, 1, 1, 14},    // 9
    kPixelBoxGlyph,                // :
    kPixelBoxGlyph,                // ;
    kPixelBoxGlyph,                // <
    kPixelBoxGlyph,                // =
    kPixelBoxGlyph,                // >
    kPixelBoxGlyph,                // ?
    kPixelBoxGlyph,                // at sign
    {14, 17, 17, 31, 17, 17, 17},  // A
    {30, 17, 17, 30, 17, 17, 30},  // B
    {14, 17, 16, 16, 16, 17, 14},  // C
    {30, 17, 17, 17, 17, 17, 30},  // D
    {31, 16, 16, 30, 16, 16, 31},  // E
    {31, 16, 16, 30, 16, 16, 16},  // F
    {14, 17, 16, 23, 17, 17, 14},  // G
    {17, 17, 17, 31, 17, 17, 17},  // H
    {14, 4, 4, 4, 4, 4, 14},       // I
    {7, 2, 2, 2, 18, 18, 12},      // J
    {17, 18, 20, 24, 20, 18, 17},  // K
    {16, 16, 16, 16, 16, 16, 31},  // L
    {17, 27, 21, 21, 17, 17, 17},  // M
    {17, 25, 21, 19, 17, 17, 17},  // N
    {14, 17, 17, 17, 17, 17, 14},  // O
    {30, 17, 17, 30, 16, 16, 16},  // P
    {14, 17, 17, 17, 21, 18, 13},  // Q
    {30, 17, 17, 30, 20, 18, 17},  // R
    {15, 16, 16, 14, 1, 1, 30},    // S
    {31, 4, 4, 4, 4, 4, 4},        // T
    {17, 17, 17, 17, 17, 17, 14},  // U
    {17, 17, 17, 17, 17, 10, 4},   // V
    {17, 17, 17, 21, 21, 27, 17},  // W
    {17, 17, 10, 4, 10, 17, 17},   // X
    {17, 17, 10, 4, 4, 4, 4},      // Y
    {31, 1, 2, 4, 8, 16, 31},      // Z
}};

// The glyph drawn for a Unicode scalar value: "a"…"z" fold to upper case,
// anything without a glyph gets the box.
inline const PixelGlyph& pixel_glyph(char32_t character) {
    if (character >= U'a' && character <= U'z') character -= U'a' - U'A';
    if (character < 32 || character > 90) return kPixelBoxGlyph;
    return PIXEL_FONT_5X7[character - 32];
}

}  // namespace tavorline
