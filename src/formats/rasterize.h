#pragma once

#include <cstdint>
#include <vector>

#include "doc/model.h"

namespace tavorline {

// An RGBA image of 8-bit straight-alpha channels, row-major, top row first.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // 4 × width × height bytes
};

// Draws the object at its document coordinates (one document pixel per image
// pixel), source-over, its colours scaled by alpha (0..255). No live effects
// of its own; a group's children get their enabled drop shadows. Hard-edged:
// one coverage decision per pixel, nothing outside the image is touched.
void rasterize_object(RgbaImage& image, const Obj& object, std::uint8_t alpha);

// Draws the object's enabled drop shadows, in their order, then the object,
// as the page's flattening, Flatten and a group's children do.
void rasterize_with_drop_shadows(RgbaImage& image, const Obj& object, std::uint8_t alpha);

// Draws one drop shadow of the object: its silhouette offset by `distance`
// towards `angle_deg` (y down), softened by `blur`, in `color` scaled by alpha.
void apply_live_effects(RgbaImage& image, const Obj& object, std::uint8_t alpha, float distance,
                        float angle_deg, float blur, Rgba color);

// Source-over of one straight-alpha colour onto another.
Rgba blend_pixel(Rgba dst, Rgba src);

// A one-pixel line between two integer points, both ends included; each point
// inside the image is blended once.
void draw_pixel_line(RgbaImage& image, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                     Rgba color);

}  // namespace tavorline
