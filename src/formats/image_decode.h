#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"
#include "formats/rasterize.h"

namespace tavorline {

// Largest picture any decoder will allocate: 16384 × 16384 pixels (1 GiB of
// RGBA). Sizes come from the file header and are checked before allocating.
inline constexpr std::uint64_t kMaxDecodedPixels = 16384ull * 16384ull;
// Longest side accepted, whatever the pixel count.
inline constexpr std::uint32_t kMaxDecodedSide = 1u << 20;

// Nothing when an image of that size may be allocated, else the refusal text
// ("Image of {}×{} pixels exceeds the limit of 1048576 pixels per side", or
// "… of 268435456 pixels").
Result<void> check_decoded_size(std::uint64_t width, std::uint64_t height);

// Decodes PNG, JPEG, GIF (first frame), WebP, TIFF, BMP or ICO (the largest
// entry), recognised by content, to 8-bit straight-alpha RGBA. The error is
// the decoder's message alone. A picture read only in part (a JPEG with
// damaged data or cut short: what could be decoded is kept, the rows past
// the end of its data transparent) comes back with the decoder's warning in
// `unread` ("Premature end of JPEG file"); `unread` is left empty for a
// whole picture. A JPEG too short to hold the size its header claims is
// refused.
Result<RgbaImage> decode_image(std::span<const std::uint8_t> bytes, std::string* unread = nullptr);

// As decode_image, from an open regular file of `size` bytes. PNG, JPEG and
// TIFF are decoded as the file is read, so their file is never held in
// memory beside the picture; the other formats are read whole first, and a
// file that is no picture is not read beyond its first bytes.
Result<RgbaImage> decode_image_file(int fd, std::uint64_t size, std::string* unread = nullptr);

}  // namespace tavorline
