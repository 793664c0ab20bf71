#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "doc/model.h"

namespace tavorline {

// A texture's key: the hash of its bitmap's pixel bytes and its size, so two
// bitmaps with the same pixels and size share one texture.
struct TextureKey {
    std::uint64_t hash = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    TextureKey() = default;
    TextureKey(std::uint64_t content_hash, std::uint32_t w = 0, std::uint32_t h = 0)
        : hash(content_hash), width(w), height(h) {}

    friend bool operator==(const TextureKey&, const TextureKey&) = default;
};

struct TextureKeyHash {
    std::size_t operator()(const TextureKey& key) const {
        return static_cast<std::size_t>(key.hash ^ (static_cast<std::uint64_t>(key.width) << 32 | key.height));
    }
};

// The content hash of one pixel buffer drawn lately. The entry holds the
// buffer, so it cannot change under the hash: a write to a buffer that is
// held elsewhere copies it first, and the copy is a buffer of its own.
struct HashedPixels {
    PixelBuffer pixels;
    std::uint64_t hash = 0;
};
using HashedPixelsMap = std::unordered_map<const std::vector<std::uint8_t>*, HashedPixels>;

// Textures made from bitmap pixels, keyed by a hash of their content and size.
// The core only keeps the handles; the window layer makes the textures and,
// each frame, frees the handles that `clear` moved to `released`.
struct TextureCache {
    std::uint64_t hash_seed = 0;  // drawn per process, so keys are not predictable
    std::unordered_map<TextureKey, std::uint64_t, TextureKeyHash> textures;
    std::vector<std::uint64_t> released;
    // Hashes of the buffers drawn in this frame and the one before, so an
    // unchanged bitmap is not hashed again in every frame; a buffer not drawn
    // for a whole frame is let go.
    HashedPixelsMap hashed;
    HashedPixelsMap hashed_before;

    void clear() {
        for (const auto& entry : textures) released.push_back(entry.second);
        textures.clear();
        hashed.clear();
        hashed_before.clear();
    }
    bool empty() const { return textures.empty(); }
};

TextureCache new_texture_cache();

// SipHash-1-3 under the key (seed, 0) of the byte count (64-bit little
// endian) followed by the bytes.
std::uint64_t bitmap_content_hash(std::span<const std::uint8_t> pixels, std::uint64_t seed);

// The toolkit's name of a texture: "bitmap-{hash in hex}-{W}x{H}".
std::string texture_name(const TextureKey& key);

}  // namespace tavorline
