#pragma once

// Big pages for the model and export benchmarks: many small shapes (half
// ellipses, half rectangles, opaque fills) or one large bitmap.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "app/editor_app.h"
#include "doc/document.h"
#include "../tests/support/states.h"

namespace tavorline {

inline Obj bench_shape(std::mt19937& random, std::size_t i) {
    std::uniform_real_distribution<float> x(0.0f, 1920.0f), y(0.0f, 1080.0f), radius(2.0f, 14.0f),
        side(2.0f, 24.0f);
    std::uniform_int_distribution<int> channel(0, 255);
    Rgba fill = opaque(static_cast<std::uint8_t>(channel(random)), static_cast<std::uint8_t>(channel(random)),
                       static_cast<std::uint8_t>(channel(random)));
    Vec2f at{x(random), y(random)};
    if (i % 2 == 0) return new_object(Ellipse{at, {radius(random), radius(random)}, true}, fill, std::nullopt);
    return new_object(Rect{at, {at.x + side(random), at.y + side(random)}, 0.0f, true}, fill, std::nullopt);
}

// A 1920 × 1080 page whose first layer holds `count` shapes, its state in step.
inline EditorApp app_with_shapes(std::size_t count) {
    EditorApp app = test_app_state();
    Page& page = current_page_mut(app.doc);
    std::mt19937 random(12);
    for (std::size_t i = 0; i < count; ++i) page.layers[0].objects.push_back(bench_shape(random, i));
    sync_current_state(page);
    return app;
}

// A page holding one bitmap of side × side pixels.
inline EditorApp app_with_bitmap(std::size_t side) {
    EditorApp app = test_app_state();
    Page& page = current_page_mut(app.doc);
    Bitmap bitmap;
    bitmap.size = {static_cast<float>(side), static_cast<float>(side)};
    bitmap.pixel_size = bitmap.size;
    bitmap.pixels = std::vector<std::uint8_t>(side * side * 4, 128);
    page.layers[0].objects.push_back(new_object(std::move(bitmap), std::nullopt, std::nullopt));
    page.layers[0].objects.push_back(
        new_object(Rect{{10, 10}, {60, 60}, 0.0f, true}, opaque(200, 100, 50), std::nullopt));
    sync_current_state(page);
    app.active_layer = 0;
    return app;
}

}  // namespace tavorline
