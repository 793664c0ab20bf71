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

// A 1920 × 1080 page of `count` objects of the common kinds (stroked
// rectangles, ellipses, lines, stars, texts, closed paths), as the canvas
// flow tests' big page has: object count / 2 is a large rectangle from
// (200, 200) to (500, 500), and no other object covers (300, 300)..(400, 400),
// so a press at the page point (350, 350) takes it.
inline EditorApp app_with_mixed_objects(std::size_t count) {
    EditorApp app = test_app_state();
    Page& page = current_page_mut(app.doc);
    page.width = 1920;
    page.height = 1080;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0.0f, 1900.0f), y(0.0f, 1060.0f), side(4.0f, 60.0f);
    ObjectList& objects = page.layers[0].objects;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        float x0 = 0, y0 = 0, w = 0, h = 0;
        do {
            x0 = x(random), y0 = y(random), w = side(random), h = side(random);
        } while (!(x0 + w < 290 || x0 > 410 || y0 + h < 290 || y0 - 20 > 410));
        Rgba fill = opaque(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 91), 200);
        Rgba stroke = opaque(20, 20, 24);
        switch (i % 6) {
            case 0: objects.push_back(new_object(Rect{{x0, y0}, {x0 + w, y0 + h}, 0.0f, true}, fill, stroke)); break;
            case 1: objects.push_back(new_object(Ellipse{{x0 + w / 2, y0 + h / 2}, {w / 2, h / 2}, true}, fill, std::nullopt)); break;
            case 2: objects.push_back(new_object(Line{{x0, y0}, {x0 + w, y0 + h}}, std::nullopt, stroke)); break;
            case 3: objects.push_back(new_object(Polygon{{x0 + w / 2, y0 + w / 2}, w / 2, 5, 0.5f, 0.0f}, fill, std::nullopt)); break;
            case 4: objects.push_back(new_object(Text{{x0, y0 + 14}, "Label", 14.0f, false, false, ""}, fill, std::nullopt)); break;
            default:
                objects.push_back(new_object(Path{{{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}}, true, {}}, fill,
                                             stroke));
        }
    }
    Obj grab = new_object(Rect{{200, 200}, {500, 500}, 0.0f, true}, opaque(40, 120, 230), opaque(10, 10, 10));
    grab.width = 2.0f;
    objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(count / 2), std::move(grab));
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

// A 1920 × 1080 page of `count` page-sized objects: flat rectangles, or radial
// gradient shapes in the demo backdrop's colours. Stacked, each covers the
// whole page; staggered, each is a little smaller than the page and moved a
// step from the one under it, so none hides all the others.
enum class PageSized { FlatRect, RadialGradient };
inline EditorApp app_with_page_sized(std::size_t count, PageSized kind, bool staggered) {
    EditorApp app = test_app_state();
    Page& page = current_page_mut(app.doc);
    page.width = 1920;
    page.height = 1080;
    ObjectList& objects = page.layers[0].objects;
    for (std::size_t i = 0; i < count; ++i) {
        Vec2f min{0, 0}, max{1920, 1080};
        if (staggered) {
            const auto step = static_cast<float>(i % 32);
            min = {step * 8.0f, step * 5.0f};
            max = {min.x + 1600.0f, min.y + 900.0f};
        }
        if (kind == PageSized::FlatRect) {
            objects.push_back(new_object(Rect{min, max, 0.0f, true}, opaque(22, 24, 34), std::nullopt));
        } else {
            objects.push_back(new_object(Gradient{min, max, opaque(22, 24, 34), opaque(14, 15, 22), true}, std::nullopt,
                                         std::nullopt));
        }
    }
    sync_current_state(page);
    app.active_layer = 0;
    return app;
}

// A 1920 × 1080 page of a few shapes with `count` guides, half across and
// half down, spread over the page.
inline EditorApp app_with_guides(std::size_t count) {
    EditorApp app = app_with_shapes(200);
    Page& page = current_page_mut(app.doc);
    page.width = 1920;
    page.height = 1080;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(0.0f, 1920.0f), y(0.0f, 1080.0f);
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 2 == 0) page.guides_h.push_back(y(random));
        else page.guides_v.push_back(x(random));
    }
    app.show_guides = true;
    return app;
}

}  // namespace tavorline
