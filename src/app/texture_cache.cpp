#include "app/texture_cache.h"

#include <bit>
#include <cstring>
#include <fmt/format.h>
#include <random>

namespace tavorline {

namespace {

constexpr std::uint64_t rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    }

    void compress(std::uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

// A little-endian word wherever the program runs: a plain copy where the
// machine is little-endian, byte by byte elsewhere.
std::uint64_t load_le(const std::uint8_t* bytes) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, 8);
    } else {
        for (int i = 7; i >= 0; --i) word = (word << 8) | bytes[i];
    }
    return word;
}

}  // namespace

TextureCache new_texture_cache() {
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    TextureCache cache;
    cache.hash_seed = seed;
    return cache;
}

std::uint64_t bitmap_content_hash(std::span<const std::uint8_t> pixels, std::uint64_t seed) {
    const std::uint64_t k0 = seed, k1 = 0;
    SipState s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
               k1 ^ 0x7465646279746573ULL};
    // The byte count is the message's first word, so the pixels start word-aligned.
    const std::uint64_t count = pixels.size();
    s.compress(count);
    const std::uint8_t* data = pixels.data();
    std::size_t whole_words = pixels.size() / 8;
    for (std::size_t i = 0; i < whole_words; ++i) {
        s.compress(load_le(data + i * 8));
    }
    // The last block: the leftover bytes and the message length (count + 8) mod 256 on top.
    std::uint64_t last = static_cast<std::uint64_t>((count + 8) & 0xff) << 56;
    std::size_t left = pixels.size() % 8;
    for (std::size_t i = 0; i < left; ++i) last |= static_cast<std::uint64_t>(data[whole_words * 8 + i]) << (8 * i);
    s.compress(last);
    s.v2 ^= 0xff;
    s.round();
    s.round();
    s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

std::string texture_name(const TextureKey& key) { return fmt::format("bitmap-{:x}-{}x{}", key.hash, key.width, key.height); }

}  // namespace tavorline
