/*
 * Builds small shapes and images for rasterizer tests and turns rendered pixels into rows of text,
 * so that an expected and an actual picture can be compared as vectors of strings. One picture is
 * read from an image's alpha, the other drawn from a predicate; both use the same two characters,
 * with row 0 first.
 */
#pragma once

#include <string>
#include <vector>

#include "doc/document.h"
#include "formats/rasterize.h"
#include "geometry/geometry.h"

namespace tavorline::raster_test {

inline RgbaImage blank_image(std::uint32_t width, std::uint32_t height) {
    // Widening the first factor makes the whole product std::size_t instead of a 32-bit one.
    return RgbaImage{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 0)};
}

inline Rgba pixel(const RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    // Rows are packed at four bytes a pixel and nothing checks the coordinates, so x and y must
    // lie inside the image. In an image 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = image.pixels.data() + (std::size_t{y} * image.width + x) * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
}

// The image as rows of '#' (alpha above 0) and '.' (untouched).
inline std::vector<std::string> coverage(const RgbaImage& image) {
    std::vector<std::string> rows(image.height, std::string(image.width, '.'));
    for (std::uint32_t y = 0; y < image.height; ++y) {
        for (std::uint32_t x = 0; x < image.width; ++x) {
            if (pixel(image, x, y).a > 0) rows[y][x] = '#';
        }
    }
    return rows;
}

// Rows of a coverage picture from a predicate on integer pixel coordinates.
template <class Covered>
std::vector<std::string> picture(std::uint32_t width, std::uint32_t height, Covered covered) {
    std::vector<std::string> rows(height, std::string(width, '.'));
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Signed coordinates let a predicate subtract an offset without wrapping below zero.
            if (covered(static_cast<int>(x), static_cast<int>(y))) rows[y][x] = '#';
        }
    }
    return rows;
}

inline Text text_shape(Vec2f at, std::string text, float size) {
    Text shape;
    shape.at = at;
    shape.text = std::move(text);
    shape.size = size;
    return shape;
}

inline Slice slice_shape(Vec2f min, Vec2f max) {
    Slice shape;
    shape.min = min;
    shape.max = max;
    return shape;
}

inline Obj filled(Shape shape, Rgba fill) { return new_object(std::move(shape), fill, std::nullopt); }

// `color` blended onto transparent black `times` times.
inline Rgba blended_times(Rgba color, int times) {
    // With `times` at 0 or below, the result stays transparent black.
    Rgba out{};
    for (int i = 0; i < times; ++i) out = blend_pixel(out, color);
    return out;
}

}  // namespace tavorline::raster_test
