#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tavorline {

// Textures made from bitmap pixels, keyed by a hash of their content and size.
// The core only keeps the handles; the window layer makes the textures and,
// each frame, frees the handles that `clear` moved to `released`.
struct TextureCache {
    std::uint64_t hash_seed = 0;  // drawn per process, so keys are not predictable
    std::unordered_map<std::uint64_t, std::uint64_t> textures;
    std::vector<std::uint64_t> released;

    void clear() {
        for (const auto& entry : textures) released.push_back(entry.second);
        textures.clear();
    }
    bool empty() const { return textures.empty(); }
};

TextureCache new_texture_cache();

}  // namespace tavorline
