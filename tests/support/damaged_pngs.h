#pragma once

// PNG files that cannot be decoded, as other programs hand them over, each
// made from a valid one.

#include <zlib.h>

#include <cstdint>

#include "damaged_jpegs.h"
#include "formats/image_encode.h"

namespace tavorline::testing {

// A valid PNG of 64 × 256 noisy pixels cut after its first half.
inline FileBytes cut_png() {
    FileBytes bytes = encode_png(noisy_picture(64, 256)).value();
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// A small valid PNG whose header (with its CRC made right) claims another size.
inline FileBytes png_claiming(std::uint32_t width, std::uint32_t height) {
    FileBytes bytes = encode_png(noisy_picture(2, 2)).value();
    // The signature, then IHDR: length, type, width, height, ..., CRC at 29.
    auto put_be32 = [&bytes](std::size_t at, std::uint32_t value) {
        for (int k = 0; k < 4; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (24 - 8 * k));
    };
    put_be32(16, width);
    put_be32(20, height);
    put_be32(29, static_cast<std::uint32_t>(crc32(0, bytes.data() + 12, 17)));
    return bytes;
}

}  // namespace tavorline::testing
