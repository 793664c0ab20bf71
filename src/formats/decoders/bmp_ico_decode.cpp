/*
 * Turns BMP files and icon (ICO) files held in memory into RGBA pictures. For BMP the code first
 * refuses what the header already rules out (compression, a cut header, rows the file does not
 * hold), then lets stb_image report the size, has that size checked, and only then decodes and
 * copies the pixels. For icons it picks one directory entry and passes its bytes to the PNG
 * decoder or to the bitmap reader here. The byte readers check no bounds, so each caller compares
 * the length first. Failures come back as error results.
 */
#include <climits>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "formats/decoders/decoders.h"
#include "formats/image_decode.h"

// BMP is the one format no linked library reads: only its decoder is compiled
// into this private copy of stb_image.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
// stb_image refuses a BMP whose width or height is above this, 1,048,576 pixels.
#define STBI_MAX_DIMENSIONS (1 << 20)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace tavorline {

namespace {

// Low byte first: 0x18 0x00 gives 24. The caller must know that two bytes are there.
std::uint16_t read_le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t read_le32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before the shift, because a top byte of 128 or more shifted
    // by 24 would not fit a signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// stb_image may leave its reason unset.
std::string stb_message() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "invalid BMP data";
}

// The refusal for a compression of the Windows bitmap header that is not
// decoded (uncompressed rows and bit-field masks are), or nothing.
std::optional<std::string> unsupported_bmp_compression(ImageBytes bytes) {
    // The compression field takes bytes 30 to 33: 14 bytes of file header, then 16 into the bitmap
    // header. A shorter file passes here and is left to the header check in decode_bmp_image.
    if (bytes.size() < 34) return std::nullopt;
    std::uint32_t header_size = read_le32(bytes.data() + 14);
    if (header_size < 40) return std::nullopt;  // the old core header has no compression field
    std::uint32_t compression = read_le32(bytes.data() + 30);
    const char* name = nullptr;
    switch (compression) {
        // Plain rows (0) and the bit-field forms (3 and 6) go on to stb_image, which may still
        // refuse them with its own message.
        case 0: case 3: case 6: return std::nullopt;
        case 1: name = "RLE8"; break;
        case 2: name = "RLE4"; break;
        case 4: name = "embedded JPEG"; break;
        case 5: name = "embedded PNG"; break;
        default: return fmt::format("BMP files with compression {} are not supported", compression);
    }
    return fmt::format("BMP files with {} compression are not supported", name);
}

// An icon entry stored as a device-independent bitmap: colour rows bottom-up,
// then a 1-bit transparency mask.
Result<RgbaImage> decode_icon_bitmap(ImageBytes data) {
    // Covers every fixed header field read below; the last one, the palette count, ends at byte
    // 36.
    if (data.size() < 40) return make_error("the icon entry is truncated");
    std::uint32_t header_size = read_le32(data.data());
    std::int32_t stored_width = static_cast<std::int32_t>(read_le32(data.data() + 4));
    std::int32_t stored_height = static_cast<std::int32_t>(read_le32(data.data() + 8));
    std::uint16_t bpp = read_le16(data.data() + 14);
    std::uint32_t colors_used = read_le32(data.data() + 32);
    // With header_size no larger than the data, the offset below starts inside it. INT32_MIN is
    // refused because its negation, needed for the height, does not fit 32 bits.
    if (header_size < 40 || header_size > data.size() || stored_width <= 0 || stored_height == 0 ||
        stored_height == INT32_MIN) {
        return make_error("the icon entry has an invalid header");
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) {
        return make_error(fmt::format("icon entries of {} bits per pixel are not supported", bpp));
    }
    std::uint64_t width = static_cast<std::uint64_t>(stored_width);
    // The stored height counts the colour rows and the mask rows together, so a 32-pixel icon
    // stores 64. A negative value means rows stored top-down.
    std::uint64_t height = static_cast<std::uint64_t>(stored_height < 0 ? -stored_height : stored_height) / 2;
    bool bottom_up = stored_height > 0;
    auto image = allocate_image(width, height);
    if (!image.ok()) return image;

    std::size_t offset = header_size;
    std::vector<std::uint8_t> palette;
    if (bpp <= 8) {
        // A count of 0 stands for the full palette of the depth: 4 bits give 16 entries, 64 bytes.
        std::uint64_t count = colors_used ? colors_used : (1u << bpp);
        if (count > 256 || offset + count * 4 > data.size()) return make_error("the icon palette is truncated");
        palette.assign(data.begin() + static_cast<std::ptrdiff_t>(offset),
                       data.begin() + static_cast<std::ptrdiff_t>(offset + count * 4));
        offset += static_cast<std::size_t>(count * 4);
    }
    // Rows are padded to whole 4-byte words: 17 pixels of 24 bits are 51 bytes, and (408 + 31) /
    // 32 * 4 gives 52. The mask row follows the same rule at one bit per pixel.
    std::uint64_t colour_stride = (width * bpp + 31) / 32 * 4;
    std::uint64_t mask_stride = (width + 31) / 32 * 4;
    if (offset + colour_stride * height > data.size()) return make_error("the icon pixels are truncated");
    const std::uint8_t* colour = data.data() + offset;
    const std::uint8_t* mask = nullptr;
    // The mask is optional: data that ends before the whole mask is still decoded, with the alpha
    // set in the loop below.
    if (offset + (colour_stride + mask_stride) * height <= data.size()) mask = colour + colour_stride * height;

    std::vector<std::uint8_t>& pixels = image.value().pixels;
    bool any_alpha = false;
    for (std::uint64_t y = 0; y < height; ++y) {
        // Output rows run top-down, so for a bottom-up icon of 32 rows output row 0 comes from
        // stored row 31.
        std::uint64_t source_row = bottom_up ? height - 1 - y : y;
        const std::uint8_t* row = colour + source_row * colour_stride;
        std::uint8_t* out = pixels.data() + y * width * 4;
        for (std::uint64_t x = 0; x < width; ++x) {
            std::uint8_t b = 0, g = 0, r = 0, a = 255;
            if (bpp >= 24) {
                const std::uint8_t* p = row + x * (bpp / 8);
                b = p[0];
                g = p[1];
                r = p[2];
                if (bpp == 32) {
                    a = p[3];
                    // Many writers leave the fourth byte at zero, so one nonzero value is what
                    // marks it as real alpha; otherwise the mask decides below.
                    any_alpha = any_alpha || a != 0;
                }
            } else {
                std::uint64_t bit = x * bpp;
                // Pixels are packed from the high bits down. At 4 bits, x = 3 starts at bit 12:
                // byte 1, shifted by 8 - 4 - 4 = 0, masked with 15, which is the low half.
                unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // Palette entries are four bytes, blue first. An index past a shortened palette
                // stays opaque black instead of reading beyond the vector.
                if (index * 4 + 2 < palette.size()) {
                    b = palette[index * 4];
                    g = palette[index * 4 + 1];
                    r = palette[index * 4 + 2];
                }
            }
            out[x * 4 + 0] = r;
            out[x * 4 + 1] = g;
            out[x * 4 + 2] = b;
            out[x * 4 + 3] = a;
        }
    }
    // Without a real alpha channel the mask says which pixels are transparent.
    if (mask && !any_alpha) {
        for (std::uint64_t y = 0; y < height; ++y) {
            const std::uint8_t* row = mask + (bottom_up ? height - 1 - y : y) * mask_stride;
            for (std::uint64_t x = 0; x < width; ++x) {
                // The leftmost pixel is the highest bit, so x = 10 reads bit 5 of byte 1. A set
                // bit means transparent, and the alpha of each pixel is overwritten.
                bool transparent = (row[x / 8] >> (7 - x % 8)) & 1;
                pixels[(y * width + x) * 4 + 3] = transparent ? 0 : 255;
            }
        }
    }
    return image;
}

// Uncompressed pixel rows must all be in the file: a short header cannot make
// the decoder produce (and spend time on) a picture the file does not hold.
bool uncompressed_pixels_missing(ImageBytes bytes) {
    // The 12-byte core header has its last field at bytes 24 and 25. False here means only that
    // nothing can be judged, not that the pixels are present.
    if (bytes.size() < 26) return false;
    std::uint32_t header_size = read_le32(bytes.data() + 14);
    std::uint64_t width = 0, height = 0, bpp = 0;
    if (header_size == 12) {
        width = read_le16(bytes.data() + 18);
        height = read_le16(bytes.data() + 20);
        bpp = read_le16(bytes.data() + 24);
    } else if (header_size >= 40 && bytes.size() >= 34) {
        std::int32_t stored_height = static_cast<std::int32_t>(read_le32(bytes.data() + 22));
        width = read_le32(bytes.data() + 18);
        // Widened to 64 bits before negating, so even the lowest 32-bit height has a magnitude; -2
        // becomes 2.
        height = stored_height < 0 ? 0ull - static_cast<std::uint64_t>(static_cast<std::int64_t>(stored_height))
                                   : static_cast<std::uint64_t>(stored_height);
        bpp = read_le16(bytes.data() + 28);
    } else {
        return false;
    }
    // An oversized picture gets the size refusal instead.
    if (bpp == 0 || !check_decoded_size(width, height).ok()) return false;
    std::uint64_t stride = (width * bpp + 31) / 32 * 4;
    std::uint64_t offset = read_le32(bytes.data() + 10);
    // The offset is compared first so that the subtraction cannot wrap. A 100 × 100 picture of 24
    // bits has a stride of 300 and needs 30,000 bytes after the offset.
    return offset > bytes.size() || stride * height > bytes.size() - offset;
}

}  // namespace

// The order matters: the cheap header checks give precise messages, and the size is checked before
// stb_image allocates for the pixels.
Result<RgbaImage> decode_bmp_image(ImageBytes bytes) {
    if (auto refusal = unsupported_bmp_compression(bytes)) return make_error(*refusal);
    // The header states its own length at byte 14, so 18 bytes must exist before it can be read
    // and compared.
    if (bytes.size() < 18 || bytes.size() < 14 + static_cast<std::uint64_t>(read_le32(bytes.data() + 14))) {
        return make_error("the BMP header is truncated");
    }
    if (uncompressed_pixels_missing(bytes)) return make_error("the BMP pixel data is truncated");
    // stb_image takes the length as an int, so the cast below must not overflow.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return make_error("the file is too large");
    int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) return make_error(stb_message());
    // The header's height is negative for rows stored top-down; the reader's
    // summary passes it on as stored, the picture has its magnitude.
    const std::uint64_t rows = height < 0 ? 0ull - static_cast<std::uint64_t>(static_cast<std::int64_t>(height))
                                          : static_cast<std::uint64_t>(height);
    if (auto checked = check_decoded_size(static_cast<std::uint64_t>(width), rows);
        !checked.ok()) {
        return make_error(checked.error());
    }
    // Asks for four channels whatever the file holds, which matches the RGBA layout copied below.
    // The load sets width and height again, the height now positive.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!pixels) return make_error(stb_message());
    auto image = allocate_image(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
    // The buffer of stb_image is freed whether or not the allocation worked; a failed allocation
    // is returned as its error.
    if (image.ok()) std::memcpy(image.value().pixels.data(), pixels, image.value().pixels.size());
    stbi_image_free(pixels);
    return image;
}

Result<RgbaImage> decode_ico_image(ImageBytes bytes) {
    // Reserved word, type and count: the whole header before anything is read.
    if (bytes.size() < 6) return make_error("the icon header is truncated");
    std::uint16_t count = read_le16(bytes.data() + 4);
    // Entries are 16 bytes each after the 6-byte header, so three icons need 54 bytes.
    if (count == 0 || 6 + static_cast<std::size_t>(count) * 16 > bytes.size()) {
        return make_error("the icon directory is truncated");
    }
    // The largest entry, then the deepest colour.
    std::size_t best = 0;
    std::uint64_t best_area = 0, best_bpp = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = bytes.data() + 6 + i * 16;
        // One byte cannot hold 256, so the format stores that side as 0.
        std::uint64_t w = entry[0] ? entry[0] : 256, h = entry[1] ? entry[1] : 256;
        std::uint64_t bpp = read_le16(entry + 6);
        // Strict comparisons keep the first of equal entries. With 32 × 32 at 8 bits and then 32 ×
        // 32 at 32 bits, the second wins by depth.
        if (i == 0 || w * h > best_area || (w * h == best_area && bpp > best_bpp)) {
            best = i;
            best_area = w * h;
            best_bpp = bpp;
        }
    }
    const std::uint8_t* entry = bytes.data() + 6 + best * 16;
    std::uint64_t size = read_le32(entry + 8), offset = read_le32(entry + 12);
    // Checked in two steps so that the subtraction cannot wrap; the span below then stays within
    // the file.
    if (offset > bytes.size() || size > bytes.size() - offset) return make_error("the icon entry lies outside the file");
    ImageBytes data = bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
    // The content decides, not the directory, whose sizes served only to choose the entry. If this
    // entry fails to decode, no other is tried.
    if (bytes_start_with(data, "\x89PNG\r\n\x1a\n", 8)) return decode_png_image(data);
    return decode_icon_bitmap(data);
}

}  // namespace tavorline
