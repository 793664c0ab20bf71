#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavorline {

// An 8-bit single-channel image, row-major, top row first.
struct GrayImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width × height bytes
};

// Columns [x0, x1) and rows [y0, y1) of a resampled image.
struct PixelWindow {
    std::uint64_t x0 = 0;
    std::uint64_t y0 = 0;
    std::uint64_t x1 = 0;
    std::uint64_t y1 = 0;
};

// Resamples a source of `channels` (1, or 4 for straight-alpha RGBA) bytes a
// pixel to target_width × target_height with the triangle filter, and returns
// only the pixels of `window` (clipped to the target), row-major. The target
// itself is never allocated, so a huge target costs only its window. RGBA is
// filtered with colours weighted by alpha, so transparent pixels do not bleed
// their colour. Equal sizes copy the pixels unchanged.
std::vector<std::uint8_t> resample_triangle_window(const std::uint8_t* source, std::size_t source_width,
                                                   std::size_t source_height, int channels,
                                                   std::uint64_t target_width, std::uint64_t target_height,
                                                   PixelWindow window);

GrayImage resample_gray_triangle(const GrayImage& source, std::uint32_t width, std::uint32_t height);

// Separable Gaussian blur with standard deviation sigma (kernel radius ⌈3σ⌉,
// edges extended). Nothing happens when sigma is not above 0.
void gaussian_blur_gray(GrayImage& image, float sigma);

}  // namespace tavorline
