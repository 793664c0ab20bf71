#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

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

// Textures made from bitmap pixels, keyed by a hash of their content and size.
// The core only keeps the handles; the window layer makes the textures and,
// each frame, frees the handles that `clear` moved to `released`.
struct TextureCache {
    std::uint64_t hash_seed = 0;  // drawn per process, so keys are not predictable
    std::unordered_map<TextureKey, std::uint64_t, TextureKeyHash> textures;
    std::vector<std::uint64_t> released;

    void clear() {
        for (const auto& entry : textures) released.push_back(entry.second);
        textures.clear();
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
