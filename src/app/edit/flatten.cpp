/*
 * Replaces the selected objects of the active layer with one bitmap showing them. The work runs on
 * clones: their common bounds give the bitmap's size and position, and each clone is drawn into it
 * in layer order. All checks that can turn the request down come before the undo step, so a
 * refused flatten leaves the document and its history alone.
 */
#include <cmath>
#include <fmt/format.h>

#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/edit/targets.h"
#include "base/numeric.h"
#include "formats/image_decode.h"
#include "formats/rasterize.h"
#include "geometry/geometry.h"

namespace tavorline {

void flatten_selection(EditorApp& app) {
    // Repeats are dropped first: an index listed twice would otherwise remove
    // an object that was never selected.
    const std::vector<std::size_t> indices = sorted_unique(selection_or_primary(app));
    Layer* layer = exact_active_layer(app);
    if (indices.empty() || !layer) return;
    std::vector<std::size_t> sources;
    std::vector<Obj> clones;
    for (std::size_t index : indices) {
        if (index >= layer->objects.size()) continue;
        sources.push_back(index);
        clones.push_back(clone_object(layer->objects[index]));
    }
    if (clones.empty()) return;

    std::optional<Bounds> box;
    for (const Obj& clone : clones) {
        std::optional<Bounds> bounds = object_bounds(clone);
        if (!bounds) continue;
        // The first object with bounds seeds the box; objects without bounds do not affect it.
        if (!box) box = bounds;
        box->min = {std::min(box->min.x, bounds->min.x), std::min(box->min.y, bounds->min.y)};
        box->max = {std::max(box->max.x, bounds->max.x), std::max(box->max.y, bounds->max.y)};
    }
    if (!box || !std::isfinite(box->min.x) || !std::isfinite(box->max.x) || !std::isfinite(box->min.y) ||
        !std::isfinite(box->max.y)) {
        return;
    }
    // Sizes are rounded up so that a partly covered pixel column or row is kept, with at least 4
    // pixels a side: 10.2 becomes 11, and 1.5 becomes 4.
    const std::uint32_t width = saturate_cast<std::uint32_t>(std::max(std::ceil(box->max.x - box->min.x), 4.0f));
    const std::uint32_t height = saturate_cast<std::uint32_t>(std::max(std::ceil(box->max.y - box->min.y), 4.0f));
    const auto bytes = rgba_byte_count(width, height);
    if (!bytes || !check_decoded_size(width, height).ok()) {
        app.status = fmt::format("Cannot flatten: a bitmap of {}×{} px exceeds the limit of {} pixels", width, height,
                                 kMaxDecodedPixels);
        return;
    }

    push_history(app, "Flatten Selection");
    RgbaImage image{width, height, std::vector<std::uint8_t>(*bytes, 0)};
    for (const Obj& clone : clones) {
        Obj placed = clone_object(clone);
        // Shifts the box's top left corner to pixel (0, 0); the bitmap is later placed at that
        // corner, so the picture stays where it was.
        translate_object(placed, -box->min.x, -box->min.y);
        // An opacity of 0.5 gives 127.5, rounded to 128. Objects with alpha 0 are not drawn, but
        // they are still removed and counted below.
        const auto alpha = static_cast<std::uint8_t>(
            clamp_value(saturate_cast<int>(std::round(placed.opacity * 255.0f)), 0, 255));
        if (alpha == 0) continue;
        rasterize_with_drop_shadows(image, placed, alpha);
    }

    layer = exact_active_layer(app);
    // The sources are in ascending order, so going backwards keeps the indices still to be erased
    // valid.
    for (auto index = sources.rbegin(); index != sources.rend(); ++index) {
        layer->objects.erase(layer->objects.begin() + static_cast<std::ptrdiff_t>(*index));
    }
    Bitmap bitmap;
    bitmap.pixels = std::move(image.pixels);
    bitmap.at = box->min;
    bitmap.size = {static_cast<float>(width), static_cast<float>(height)};
    bitmap.pixel_size = bitmap.size;
    Obj flattened = new_object(std::move(bitmap), std::nullopt, std::nullopt);
    flattened.name = fmt::format("Flattened Bitmap ({}×{})", width, height);
    // The bitmap takes the place of the lowest source. Flattening 2 and 5 puts it at 2, and the
    // unselected objects from 3 and 4 follow it.
    const std::size_t position = std::min(sources.front(), layer->objects.size());
    layer->objects.insert(layer->objects.begin() + static_cast<std::ptrdiff_t>(position), std::move(flattened));
    select_only(app, position);
    mark_page_edited(app);
    app.texture_cache.clear();
    app.status = fmt::format("Flattened {} object(s) to Bitmap ({}×{})", clones.size(), width, height);
}

}  // namespace tavorline
