#pragma once

// JPEG files damaged as they are met in the wild, each made from a valid one.

#include <cstdint>
#include <vector>

#include "formats/image_encode.h"

namespace tavorline::testing {

// Opaque pixels that all differ, so that little of the picture compresses away.
inline RgbaImage noisy_picture(std::uint32_t width, std::uint32_t height) {
    RgbaImage picture{width, height, std::vector<std::uint8_t>(std::size_t{4} * width * height)};
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    }
    return picture;
}

// A valid JPEG of 64 × 256 pixels cut after its first half: the data ends
// about half-way down the picture.
inline FileBytes cut_jpeg() {
    FileBytes bytes = encode_jpeg(noisy_picture(64, 256), 90).value();
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// A small valid JPEG whose frame header claims another size.
inline FileBytes jpeg_claiming(std::uint16_t width, std::uint16_t height) {
    FileBytes bytes = encode_jpeg(noisy_picture(16, 16), 90).value();
    // Segments after the start marker: 0xFF, the marker, a two-byte length.
    for (std::size_t at = 2; at + 9 < bytes.size() && bytes[at] == 0xFF;
         at += 2 + (std::size_t{bytes[at + 2]} << 8 | bytes[at + 3])) {
        if (bytes[at + 1] >= 0xC0 && bytes[at + 1] <= 0xC2) {
            bytes[at + 5] = static_cast<std::uint8_t>(height >> 8);
            bytes[at + 6] = static_cast<std::uint8_t>(height & 0xFF);
            bytes[at + 7] = static_cast<std::uint8_t>(width >> 8);
            bytes[at + 8] = static_cast<std::uint8_t>(width & 0xFF);
            break;
        }
    }
    return bytes;
}

}  // namespace tavorline::testing
