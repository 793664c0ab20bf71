/*
 * Turns two character drawings into GLFW cursors, expanding each cell into an RGBA pixel. GLFW
 * must be initialised before either cursor is created, and the caller owns the result.
 */
#include "shell/hand_cursors.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace tavorline {

namespace {

// Both drawings and the pixel buffer depend on this size.
constexpr int kSide = 16;

// '#' outline, '.' fill, ' ' transparent.
constexpr std::array<std::string_view, kSide> kOpenHand = {
    "       ##       ",
    "   ## #..###    ",
    "  #..##..#..#   ",
    "  #..##..#..# # ",
    "   #..#..#..##.#",
    "   #..#..#..#..#",
    " ## #.......#..#",
    "#..##..........#",
    "#...#.........# ",
    " #............# ",
    "  #...........# ",
    "  #..........#  ",
    "   #.........#  ",
    "    #.......#   ",
    "     #......#   ",
    "     #......#   ",
};

constexpr std::array<std::string_view, kSide> kClosedHand = {
    "                ",
    "                ",
    "                ",
    "    ## ## ##    ",
    "   #..#..#..##  ",
    "   #.........#.#",
    "    #..........#",
    "   ##..........#",
    "  #............#",
    "  #...........# ",
    "   #..........# ",
    "    #.........# ",
    "     #.......#  ",
    "      #......#  ",
    "      #......#  ",
    "                ",
};

GLFWcursor* cursor_from(const std::array<std::string_view, kSide>& rows) {
    std::array<unsigned char, kSide * kSide * 4> pixels{};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // A row shorter than 16 characters is filled up with transparent cells.
            const char cell = x < static_cast<int>(rows[y].size()) ? rows[y][x] : ' ';
            // Four bytes per pixel, row by row: x = 2, y = 1 starts at (16 + 2) * 4 = 72.
            unsigned char* p = &pixels[static_cast<std::size_t>((y * kSide + x) * 4)];
            const unsigned char value = cell == '.' ? 255 : 0;
            p[0] = p[1] = p[2] = value;
            p[3] = cell == ' ' ? 0 : 255;
        }
    }
    GLFWimage image{kSide, kSide, pixels.data()};
    // The hotspot is the centre, (8, 8). GLFW copies the pixels before returning, so the local
    // buffer may go; on failure the result is null.
    return glfwCreateCursor(&image, kSide / 2, kSide / 2);
}

}  // namespace

GLFWcursor* create_open_hand_cursor() { return cursor_from(kOpenHand); }
GLFWcursor* create_closed_hand_cursor() { return cursor_from(kClosedHand); }

}  // namespace tavorline
