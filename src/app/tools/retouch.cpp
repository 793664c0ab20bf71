/*
 * Edits bitmap pixels in place: whole-image filters, red eye removal and an eraser that lowers
 * alpha in round dabs. Each edit computes a new pixel buffer from the old one, records an undo
 * step where it owns one, and hands the buffer to store_pixels, which writes it and clears the
 * texture cache. Filters and red eye removal act on the primary selected object, while the eraser
 * looks for a bitmap under the pointer in the active layer. For the filters, objects that are not
 * bitmaps get a live filter, a colour adjustment or just a message.
 */
#include "app/tools/retouch.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/edit/history.h"
#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "app/object/live_filters.h"
#include "base/numeric.h"
#include "doc/document.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

using Pixels = std::vector<std::uint8_t>;

// Blur: the truncated mean of the 3 × 3 box around each pixel, cut at the edges.
Pixels blurred(const Pixels& source, std::size_t width, std::size_t height) {
    // Starting from a copy keeps each alpha byte as it was, since only three channels are written.
    // Sums are read from `source`, so pixels already blurred do not feed into their neighbours.
    Pixels out = source;
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            unsigned sum[3] = {0, 0, 0};
            unsigned count = 0;
            // The box shrinks at the borders and `count` follows it: 9 pixels inside the image, 6
            // along an edge, 4 in a corner of an image at least 2 × 2.
            for (std::size_t ny = y == 0 ? 0 : y - 1; ny <= std::min(y + 1, height - 1); ++ny) {
                for (std::size_t nx = x == 0 ? 0 : x - 1; nx <= std::min(x + 1, width - 1); ++nx) {
                    const std::uint8_t* p = &source[(ny * width + nx) * 4];
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    ++count;
                }
            }
            std::uint8_t* q = &out[(y * width + x) * 4];
            for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>(sum[c] / count);
        }
    }
    return out;
}

// Sharpen: 5c minus the four neighbours, an outside neighbour replaced by the
// pixel itself.
Pixels sharpened(const Pixels& source, std::size_t width, std::size_t height) {
    Pixels out = source;
    auto at = [&](std::size_t x, std::size_t y, int c) { return static_cast<int>(source[(y * width + x) * 4 + c]); };
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            std::size_t left = x == 0 ? x : x - 1;
            std::size_t right = x + 1 < width ? x + 1 : x;
            std::size_t above = y == 0 ? y : y - 1;
            std::size_t below = y + 1 < height ? y + 1 : y;
            std::uint8_t* q = &out[(y * width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                // A flat area keeps its value, as 5 × 100 − 400 = 100. A pixel of 100 among
                // neighbours of 90 rises to 500 − 360 = 140, and 200 among neighbours of 100
                // reaches 600 and is cut to 255.
                int value = 5 * at(x, y, c) - (at(left, y, c) + at(right, y, c) + at(x, above, c) + at(x, below, c));
                q[c] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
            }
        }
    }
    return out;
}

// Dodge and Burn scale each channel in 32-bit floats and keep the whole part.
Pixels scaled(const Pixels& source, float factor) {
    Pixels out = source;
    for (std::size_t i = 0; i + 4 <= out.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            // The cap comes before the cast because 240 × 1.15 = 276 would not fit a byte. The
            // cast drops the fraction: 101 × 0.85 = 85.85 becomes 85.
            float value = std::min(static_cast<float>(out[i + c]) * factor, 255.0f);
            out[i + c] = static_cast<std::uint8_t>(value);
        }
    }
    return out;
}

// `bitmap` points into the layer's own object, so it is to be read before store_pixels replaces
// the pixels; `index` is what the callers pass on for the write.
struct FoundBitmap {
    std::size_t index = 0;
    const Bitmap* bitmap = nullptr;
};

// The topmost visible, unlocked bitmap of the active layer whose bounds hold
// the point (edges included), when that layer is visible and unlocked.
std::optional<FoundBitmap> bitmap_under(const EditorApp& app, Vec2f at) {
    const Layer* layer = exact_active_layer(app);
    if (!layer || !layer->visible || layer->locked) return std::nullopt;
    // Later objects lie on top, hence the backward walk. Objects that are not bitmaps are skipped,
    // so a shape drawn over a bitmap does not shield it from the eraser.
    for (std::size_t i = layer->objects.size(); i-- > 0;) {
        const Obj& object = layer->objects[i];
        const Bitmap* bitmap = std::get_if<Bitmap>(&object.kind);
        if (!bitmap || !object.visible || object.locked) continue;
        auto bounds = object_bounds(object);
        if (!bounds) continue;
        if (at.x >= bounds->min.x && at.x <= bounds->max.x && at.y >= bounds->min.y && at.y <= bounds->max.y) {
            return FoundBitmap{i, bitmap};
        }
    }
    return std::nullopt;
}

// The alpha bytes one dab leaves, or nothing when the dab changes none.
std::optional<Pixels> dab_result(const EditorApp& app, const Bitmap& bitmap, Vec2f at) {
    if (!bitmap_pixels_match_grid(bitmap) || !(bitmap.size.x > 0.0f) || !(bitmap.size.y > 0.0f)) return std::nullopt;
    PixelGrid grid = bitmap_pixel_grid(bitmap);
    // These are grid pixels per document unit. A bitmap 200 pixels wide shown at width 100 has sx
    // = 2, so a dab at x = 30 on a bitmap placed at x = 10 is centred on column coordinate 40.
    const float sx = static_cast<float>(grid.width) / bitmap.size.x;
    const float sy = static_cast<float>(grid.height) / bitmap.size.y;
    const float cx = (at.x - bitmap.at.x) * sx;
    const float cy = (at.y - bitmap.at.y) * sy;
    const float radius = std::max(app.brush_size / 2.0f, 0.5f);
    const float softness = clamp_value(app.brush_softness, 0.0f, 1.0f);
    constexpr float kEpsilon = 1.1920929e-7f;

    const long reach_y = saturate_cast<long>(std::ceil(radius * sy));
    const long reach_x = saturate_cast<long>(std::ceil(radius * sx));
    const long last_row = static_cast<long>(grid.height) - 1;
    const long last_col = static_cast<long>(grid.width) - 1;
    const long row0 = std::max(saturate_cast<long>(std::floor(cy)) - reach_y, 0L);
    const long row1 = std::min(saturate_cast<long>(std::ceil(cy)) + reach_y, last_row);
    const long col0 = std::max(saturate_cast<long>(std::floor(cx)) - reach_x, 0L);
    const long col1 = std::min(saturate_cast<long>(std::ceil(cx)) + reach_x, last_col);
    // The window of rows and columns was cut to the grid above, so an empty one means that the dab
    // misses the bitmap.
    if (row0 > row1 || col0 > col1) return std::nullopt;

    std::optional<Pixels> changed;
    for (long j = row0; j <= row1; ++j) {
        for (long i = col0; i <= col1; ++i) {
            // Distance is taken from the pixel's centre, hence the 0.5, and converted back to
            // document units. The dab therefore stays round even when the bitmap is stretched more
            // in one direction.
            float dist = std::hypot((static_cast<float>(i) + 0.5f - cx) / sx, (static_cast<float>(j) + 0.5f - cy) / sy);
            if (dist > radius) continue;
            std::size_t offset = (static_cast<std::size_t>(j) * grid.width + static_cast<std::size_t>(i)) * 4 + 3;
            std::uint8_t alpha = changed ? (*changed)[offset] : (*bitmap.pixels)[offset];
            std::uint8_t next = 0;
            // A hard brush leaves `next` at 0 and clears each pixel within the radius. A soft one
            // clears up to `inner` and then fades along a smoothstep curve: with radius 10 and
            // softness 0.5, `inner` is 5, a distance of 7.5 gives t = 0.5, and alpha 200 becomes
            // 100. At the rim t is 1 and alpha is kept.
            if (softness > kEpsilon) {
                float inner = radius * (1.0f - softness);
                float width = std::max(radius - inner, kEpsilon);
                float t = clamp_value((dist - inner) / width, 0.0f, 1.0f);
                float kept = std::round(static_cast<float>(alpha) * t * t * (3.0f - 2.0f * t));
                next = static_cast<std::uint8_t>(clamp_value(kept, 0.0f, 255.0f));
            }
            if (next == alpha) continue;
            // The buffer is copied at the first pixel that really changes, so a dab over cleared
            // pixels costs no copy and returns nothing.
            if (!changed) changed = *bitmap.pixels;
            (*changed)[offset] = next;
        }
    }
    return changed;
}

// Writes new pixels into the bitmap at `index` of the active layer.
void store_pixels(EditorApp& app, std::size_t index, Pixels pixels) {
    // The layer is looked up afresh for writing, and the index and type are checked again; if
    // either no longer fits, the new pixels are dropped without any change.
    Layer* layer = exact_active_layer(app);
    if (!layer || index >= layer->objects.size()) return;
    if (!std::holds_alternative<Bitmap>(layer->objects[index].kind)) return;
    std::get<Bitmap>(layer->objects.write(index).kind).pixels = std::move(pixels);
    mark_page_edited(app);
    app.texture_cache.clear();
}

}  // namespace

void retouch_with_tool(EditorApp& app, Tool tool) {
    if (tool != Tool::Blur && tool != Tool::Sharpen && tool != Tool::Dodge && tool != Tool::Burn) return;
    if (!app.primary_selection) {
        app.status = "Select an object first";
        return;
    }
    const Layer* layer = exact_active_layer(app);
    if (!layer || *app.primary_selection >= layer->objects.size()) return;
    const std::size_t index = *app.primary_selection;
    const Obj& object = layer->objects[index];

    if (const Bitmap* bitmap = std::get_if<Bitmap>(&object.kind)) {
        // A bitmap without pixels, or whose buffer does not match its grid, is left alone: the
        // filters index the buffer by width and height.
        if (bitmap->pixels->empty() || !bitmap_pixels_match_grid(*bitmap)) return;
        PixelGrid grid = bitmap_pixel_grid(*bitmap);
        Pixels result;
        switch (tool) {
            case Tool::Blur: result = blurred(*bitmap->pixels, grid.width, grid.height); break;
            case Tool::Sharpen: result = sharpened(*bitmap->pixels, grid.width, grid.height); break;
            case Tool::Dodge: result = scaled(*bitmap->pixels, 1.15f); break;
            default: result = scaled(*bitmap->pixels, 0.85f); break;
        }
        // The pixels change for good, so the change gets its own undo step
        // (none when the filter left every pixel as it was).
        if (result != *bitmap->pixels) {
            // The step is recorded while the document still holds the old pixels. `result` is a
            // separate buffer, so it does not depend on them any more.
            push_history(app, std::string(tool_name(tool)));
            store_pixels(app, index, std::move(result));
        }
        app.status = fmt::format("{} applied", tool_name(tool));
        return;
    }

    // An object without pixels gets the nearest equivalent: a live blur filter, or a brighter or
    // darker colour. Here no undo step is pushed and no status is set for these three.
    switch (tool) {
        case Tool::Blur: add_live_filter(app, GaussianBlur{4.0f, true}); break;
        case Tool::Dodge: adjust_color(app, "brighten"); break;
        case Tool::Burn: adjust_color(app, "darken"); break;
        default:
            // No live effect sharpens, so a vector object is left as it is.
            app.status = "Sharpen works on bitmap objects (flatten or import a photo first)";
            break;
    }
}

void remove_red_eye(EditorApp& app) {
    if (!app.primary_selection) {
        app.status = "Red Eye Removal: select a bitmap object first";
        return;
    }
    const Layer* layer = exact_active_layer(app);
    const Bitmap* bitmap = nullptr;
    if (layer && *app.primary_selection < layer->objects.size()) {
        bitmap = std::get_if<Bitmap>(&layer->objects[*app.primary_selection].kind);
    }
    if (!bitmap) {
        app.status = "Red Eye Removal works on bitmap objects (flatten or import a photo first)";
        return;
    }
    if (!bitmap_pixels_match_grid(*bitmap)) return;
    Pixels pixels = *bitmap->pixels;
    std::size_t count = 0;
    for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        unsigned r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
        // Red has to exceed one and a half times both green and blue. (200, 80, 90) passes, as 120
        // and 135 are below 200, and its red becomes (80 + 90) / 2 = 85. (100, 70, 20) fails, as
        // 105 is not below 100. The new red is at most the larger of green and blue, so a second
        // run leaves that pixel alone.
        if (r >= 66 && g + g / 2 < r && b + b / 2 < r) {
            pixels[i] = static_cast<std::uint8_t>((g + b) / 2);
            ++count;
        }
    }
    // Without a match there is no undo step and no write, but the status still reports a count of
    // 0.
    if (count > 0) {
        push_history(app, "Red Eye Removal");
        store_pixels(app, *app.primary_selection, std::move(pixels));
    }
    app.status = fmt::format("Red Eye Removal corrected {} red-dominant pixel(s)", count);
}

// Applies a single dab and records no undo step, so a caller that wants one has to push it
// beforehand. True means that some alpha byte changed.
bool erase_bitmap_at(EditorApp& app, Vec2f at) {
    auto found = bitmap_under(app, at);
    if (!found) return false;
    auto pixels = dab_result(app, *found->bitmap, at);
    if (!pixels) return false;
    store_pixels(app, found->index, std::move(*pixels));
    return true;
}

namespace {

void erase_dab(EditorApp& app, Vec2f at, bool& step_recorded) {
    auto found = bitmap_under(app, at);
    if (!found) return;
    auto pixels = dab_result(app, *found->bitmap, at);
    if (!pixels) return;
    // The caller keeps the flag through the stroke, so its dabs share one undo step. It is set
    // only once a dab has changes to store, so a stroke that erases nothing leaves no step.
    if (!step_recorded) {
        push_history(app, "Erase Pixels");
        step_recorded = true;
    }
    store_pixels(app, found->index, std::move(*pixels));
}

}  // namespace

// A quarter of the brush size, held between 0.5 and 8: size 20 gives 5, size 100 gives 8 and size
// 1 gives 0.5. The lower limit keeps the division in eraser_drag away from zero.
float eraser_dab_step(float brush_size) { return std::min(std::max(brush_size * 0.25f, 0.5f), 8.0f); }

void eraser_press(EditorApp& app, Vec2f at, bool& step_recorded) { erase_dab(app, at, step_recorded); }

void eraser_drag(EditorApp& app, Vec2f from, Vec2f to, bool& step_recorded) {
    Vec2f delta = to - from;
    float distance = std::hypot(delta.x, delta.y);
    float step = eraser_dab_step(app.brush_size);
    // A drag across the whole document still makes a bounded number of dabs.
    float steps = std::ceil(distance / step);
    // At least one dab is made, even when the pointer has not moved. The cap is applied before the
    // conversion to int.
    int count = std::max(saturate_cast<int>(std::min(steps, 100000.0f)), 1);
    // Counting from 1 leaves out `from`, which the press or the previous segment is expected to
    // have covered, and the last dab lands on `to`. A distance of 12 with a step of 5 gives 3
    // dabs, 4 units apart.
    for (int i = 1; i <= count; ++i) {
        erase_dab(app, from + delta * (static_cast<float>(i) / static_cast<float>(count)), step_recorded);
    }
}

}  // namespace tavorline
