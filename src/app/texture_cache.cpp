#include "app/texture_cache.h"

#include <random>

namespace tavorline {

TextureCache new_texture_cache() {
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    TextureCache cache;
    cache.hash_seed = seed;
    return cache;
}

}  // namespace tavorline
