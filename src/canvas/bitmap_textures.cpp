/*
 * Turns a bitmap's pixel bytes into a texture handle that bitmaps of equal content and size share.
 * A lookup goes from buffer to content hash and from hash and size to texture; a texture miss
 * scales, premultiplies where supported, and uploads. The hashes sit in two generations, which
 * release_cached_textures turns over before the frame's drawing. Upload and drawing ask the same
 * bitmap_textures_premultiplied, so that the bytes and the blending agree.
 */
#include "canvas/bitmap_textures.h"

#include <algorithm>
#include <cstring>

#include "app/editor_app.h"
#include "base/numeric.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

// Each colour channel times alpha, rounded: round(v × a / 255).
void premultiply(std::vector<std::uint8_t>& pixels) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        if (alpha == 255) continue;
        // Adding 127 before dividing rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101,
        // where plain division would give 100.
        for (std::size_t c = 0; c < 3; ++c) pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * alpha + 127) / 255);
    }
}

// The first width × height pixels, each side sampled down to at most `limit`.
RgbaImage texture_image(const std::vector<std::uint8_t>& pixels, std::size_t width, std::size_t height, std::size_t limit) {
    RgbaImage image;
    // Each side is limited by itself, so 8000 × 100 under a limit of 4096 becomes 4096 × 100;
    // drawing stretches the whole texture over the target, which restores the proportions.
    std::size_t out_width = std::min(width, limit);
    std::size_t out_height = std::min(height, limit);
    image.width = static_cast<std::uint32_t>(out_width);
    image.height = static_cast<std::uint32_t>(out_height);
    image.pixels.resize(out_width * out_height * 4);
    if (out_width == width && out_height == height) {
        std::memcpy(image.pixels.data(), pixels.data(), image.pixels.size());
        return image;
    }
    for (std::size_t y = 0; y < out_height; ++y) {
        // Picks the source row under the centre of the output row, without averaging: 5 rows into
        // 2 take rows 5 / 4 = 1 and 15 / 4 = 3.
        std::size_t sy = std::min(height - 1, (2 * y + 1) * height / (2 * out_height));
        for (std::size_t x = 0; x < out_width; ++x) {
            std::size_t sx = std::min(width - 1, (2 * x + 1) * width / (2 * out_width));
            std::memcpy(&image.pixels[(y * out_width + x) * 4], &pixels[(sy * width + sx) * 4], 4);
        }
    }
    return image;
}

// The buffer's content hash, worked out once while the buffer stays drawn.
std::uint64_t pixels_hash(TextureCache& cache, const PixelBuffer& pixels) {
    // The key is the vector's address, so a repeated lookup needs no pass over the pixels.
    const std::vector<std::uint8_t>* key = &pixels.get();
    if (auto found = cache.hashed.find(key); found != cache.hashed.end()) return found->second.hash;
    if (auto found = cache.hashed_before.find(key); found != cache.hashed_before.end()) {
        // The hash is copied out first, because erasing the old entry invalidates `found`. Moving
        // the entry to the current generation lets it outlive the next turnover.
        std::uint64_t hash = found->second.hash;
        cache.hashed.emplace(key, std::move(found->second));
        cache.hashed_before.erase(found);
        return hash;
    }
    std::uint64_t hash = bitmap_content_hash(pixels.get(), cache.hash_seed);
    cache.hashed.emplace(key, HashedPixels{pixels, hash});
    return hash;
}

}  // namespace

std::optional<ImTextureID> bitmap_texture(EditorApp& app, const Bitmap& bitmap) {
    PixelGrid grid = bitmap_pixel_grid(bitmap);
    const std::vector<std::uint8_t>& pixels = bitmap.pixels.get();
    auto bytes = rgba_byte_count(grid.width, grid.height);
    // texture_image copies without bounds checks and subtracts 1 from each side, so short buffers
    // and zero sides must stop here.
    if (!bytes || pixels.size() < *bytes || grid.width == 0 || grid.height == 0) return std::nullopt;
    // The key and the image hold 32-bit sides; a larger one would be cut and could match another
    // bitmap's key.
    if (grid.width > UINT32_MAX || grid.height > UINT32_MAX) return std::nullopt;
    TextureKey key{pixels_hash(app.texture_cache, bitmap.pixels),
                   static_cast<std::uint32_t>(grid.width), static_cast<std::uint32_t>(grid.height)};
    auto found = app.texture_cache.textures.find(key);
    if (found != app.texture_cache.textures.end()) return texture_id(found->second);

    WindowContext& context = window_context();
    if (!context.upload_texture) return std::nullopt;
    // At least 1, since a negative limit would turn into a huge unsigned number and 0 would give
    // an empty image.
    auto limit = static_cast<std::size_t>(std::max(context.max_texture_size, 1));
    RgbaImage image = texture_image(pixels, grid.width, grid.height, limit);
    // Works on the scaled copy, so the document's own pixels stay straight.
    if (bitmap_textures_premultiplied()) premultiply(image.pixels);
    auto handle = context.upload_texture(image, texture_name(key));
    // A failed upload is not cached, so the next call tries again.
    if (!handle) return std::nullopt;
    app.texture_cache.textures[key] = *handle;
    return texture_id(*handle);
}

bool bitmap_textures_premultiplied() {
    const WindowContext& context = window_context();
    return context.premultiplied_colours && context.straight_colours;
}

void draw_bitmap_texture(ImDrawList* painter, ImTextureID texture, ImVec2 min, ImVec2 max, std::uint8_t alpha) {
    if (!bitmap_textures_premultiplied()) {
        painter->AddImage(texture, min, max, ImVec2(0, 0), ImVec2(1, 1), IM_COL32(255, 255, 255, alpha));
        return;
    }
    const WindowContext& context = window_context();
    // Callbacks run in draw-list order at render time, so this pair encloses just the image; the
    // second restores straight blending for what follows.
    painter->AddCallback(context.premultiplied_colours, nullptr);
    // Premultiplied colour must fade along with alpha, so the opacity goes into all four channels.
    painter->AddImage(texture, min, max, ImVec2(0, 0), ImVec2(1, 1), IM_COL32(alpha, alpha, alpha, alpha));
    painter->AddCallback(context.straight_colours, nullptr);
}

void release_cached_textures(EditorApp& app) {
    // Done before the early return below, so the generations turn over even when no texture waits
    // to be freed.
    app.texture_cache.hashed_before = std::move(app.texture_cache.hashed);
    app.texture_cache.hashed.clear();
    if (app.texture_cache.released.empty()) return;
    WindowContext& context = window_context();
    if (context.release_texture) {
        for (std::uint64_t handle : app.texture_cache.released) context.release_texture(handle);
    }
    app.texture_cache.released.clear();
}

}  // namespace tavorline
