/*
 * Pins bitmap content hashes to fixed values and checks that cache keys include the size.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "app/texture_cache.h"

using namespace tavorline;

TEST(TextureCache, ContentHashIsSipHashOfTheLengthAndTheBytes) {
    // SipHash-1-3 with zero keys over the 64-bit byte count and the bytes.
    std::vector<std::uint8_t> thirteen(13);
    std::iota(thirteen.begin(), thirteen.end(), 0);
    std::vector<std::uint8_t> many;
    // Three rounds of 256 give 768 bytes, so the byte count no longer fits in one byte.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 256; ++i) many.push_back(static_cast<std::uint8_t>(i));
    EXPECT_EQ(bitmap_content_hash({}, 0), 0xbd60acb658c79e45ULL);
    EXPECT_EQ(bitmap_content_hash(std::vector<std::uint8_t>{'a'}, 0), 0xbeb9a6bbf61b58b4ULL);
    EXPECT_EQ(bitmap_content_hash(thirteen, 0), 0x75a3cacaade7d16dULL);
    EXPECT_EQ(bitmap_content_hash(many, 0), 0xfbf3cb08b6532f64ULL);
    // The second argument enters the hash too: equal bytes with 1 and 0 must differ.
    EXPECT_NE(bitmap_content_hash(many, 1), bitmap_content_hash(many, 0));
}

TEST(TextureCache, KeysTellSizesApartAndNamesShowThem) {
    TextureCache cache;
    cache.textures[TextureKey{0xabc, 10, 3}] = 1;
    cache.textures[TextureKey{0xabc, 3, 10}] = 2;
    EXPECT_EQ(cache.textures.size(), 2u);
    EXPECT_EQ(texture_name(TextureKey{0xabc, 10, 3}), "bitmap-abc-10x3");
    cache.clear();
    EXPECT_TRUE(cache.empty());
    // Clearing empties the map but puts one entry in `released` for each texture it held.
    EXPECT_EQ(cache.released.size(), 2u);
}
