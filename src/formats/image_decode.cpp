#include "formats/image_decode.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include <fmt/format.h>
#include <png.h>
#include <webp/decode.h>

#include "base/numeric.h"
#include "formats/tiff_stream.h"

// Only the formats the editor opens are compiled into this private copy of
// stb_image; PNG goes through libpng, WebP and TIFF through their libraries.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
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

using Bytes = std::span<const std::uint8_t>;

bool starts_with(Bytes bytes, const char* magic, std::size_t length, std::size_t at = 0) {
    return bytes.size() >= at + length && std::memcmp(bytes.data() + at, magic, length) == 0;
}

std::uint16_t read_le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t read_le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// An image of that size, its pixels zeroed, once the size has passed the bound.
Result<RgbaImage> allocate_image(std::uint64_t width, std::uint64_t height) {
    if (auto checked = check_decoded_size(width, height); !checked.ok()) return make_error(checked.error());
    RgbaImage image;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    image.pixels.assign(*rgba_byte_count(image.width, image.height), 0);
    return image;
}

// ---- PNG (libpng) ----

struct PngJob {
    Bytes bytes;
    std::size_t offset = 0;
    std::string message;
    RgbaImage image;
    std::vector<png_bytep> rows;
};

void png_read_bytes(png_structp png, png_bytep out, png_size_t count) {
    PngJob& job = *static_cast<PngJob*>(png_get_io_ptr(png));
    if (count > job.bytes.size() - job.offset) png_error(png, "the PNG data ends early");
    std::memcpy(out, job.bytes.data() + job.offset, count);
    job.offset += count;
}

void png_fail(png_structp png, png_const_charp message) {
    PngJob& job = *static_cast<PngJob*>(png_get_error_ptr(png));
    job.message = message;
    png_longjmp(png, 1);
}

void png_quiet(png_structp, png_const_charp) {}

// Runs libpng into job.image; the job lives outside the setjmp frame.
bool run_png_read(PngJob& job) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, png_fail, png_quiet);
    if (!png) {
        job.message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        job.message = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &job, png_read_bytes);
    png_set_user_limits(png, kMaxDecodedSide, kMaxDecodedSide);
    png_set_chunk_cache_max(png, 1000);
    png_set_chunk_malloc_max(png, 16u << 20);
    // Text chunks (the document chunk among them) are not needed for pixels.
    static const png_byte skipped_chunks[] = "tEXt\0zTXt\0iTXt\0";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, skipped_chunks, 3);
    png_read_info(png, info);

    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    if (auto checked = check_decoded_size(width, height); !checked.ok()) {
        job.message = checked.error();
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    int color_type = png_get_color_type(png, info);
    int bit_depth = png_get_bit_depth(png, info);
    if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bit_depth == 16) png_set_scale_16(png);
    if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(color_type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        job.message = "unsupported PNG pixel layout";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    job.image.width = width;
    job.image.height = height;
    job.image.pixels.assign(*rgba_byte_count(width, height), 0);
    job.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        job.rows[y] = job.image.pixels.data() + static_cast<std::size_t>(y) * width * 4;
    }
    png_read_image(png, job.rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

Result<RgbaImage> decode_png(Bytes bytes) {
    PngJob job;
    job.bytes = bytes;
    if (!run_png_read(job)) return make_error(job.message);
    return std::move(job.image);
}

// ---- JPEG, GIF, BMP (stb_image) ----

Result<RgbaImage> decode_with_stb(Bytes bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return make_error("the file is too large");
    int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        return make_error(stbi_failure_reason());
    }
    if (auto checked = check_decoded_size(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
        !checked.ok()) {
        return make_error(checked.error());
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!pixels) return make_error(stbi_failure_reason());
    RgbaImage image;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    image.pixels.assign(pixels, pixels + *rgba_byte_count(image.width, image.height));
    stbi_image_free(pixels);
    return image;
}

// ---- WebP ----

Result<RgbaImage> decode_webp(Bytes bytes) {
    int width = 0, height = 0;
    if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height)) return make_error("invalid WebP data");
    auto image = allocate_image(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
    if (!image.ok()) return image;
    std::vector<std::uint8_t>& pixels = image.value().pixels;
    if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), pixels.data(), pixels.size(), width * 4)) {
        return make_error("could not decode the WebP data");
    }
    return image;
}

// ---- TIFF ----

Result<RgbaImage> decode_tiff(Bytes bytes) {
    TiffStream stream;
    stream.read_data = bytes.data();
    stream.read_size = bytes.size();
    TIFF* tiff = open_tiff_stream(stream, "rm");
    if (!tiff) return make_error(stream.error.empty() ? "invalid TIFF data" : stream.error);
    auto fail = [&](std::string fallback) -> Result<RgbaImage> {
        TIFFClose(tiff);
        return make_error(stream.error.empty() ? std::move(fallback) : stream.error);
    };

    std::uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    auto image = allocate_image(width, height);
    if (!image.ok()) {
        TIFFClose(tiff);
        return image;
    }
    std::vector<std::uint8_t>& pixels = image.value().pixels;

    std::uint16_t bits = 0, samples = 0, planar = 0, photometric = 0, extra_count = 0;
    std::uint16_t* extra_types = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extra_count, &extra_types);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    bool straight_alpha = samples == 4 && extra_count == 1 && extra_types &&
                          extra_types[0] != EXTRASAMPLE_ASSOCALPHA;

    // Plain 8-bit RGB or straight-alpha RGBA strips are read as stored, so
    // translucent pixels keep their exact colour.
    if (bits == 8 && planar == PLANARCONFIG_CONTIG && photometric == PHOTOMETRIC_RGB &&
        (samples == 3 || straight_alpha) && !TIFFIsTiled(tiff) &&
        TIFFScanlineSize64(tiff) == static_cast<std::uint64_t>(width) * samples) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * samples);
        for (std::uint32_t y = 0; y < height; ++y) {
            if (TIFFReadScanline(tiff, row.data(), y, 0) < 0) return fail("could not read the TIFF data");
            std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * width * 4;
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint8_t* in = row.data() + static_cast<std::size_t>(x) * samples;
                out[x * 4 + 0] = in[0];
                out[x * 4 + 1] = in[1];
                out[x * 4 + 2] = in[2];
                out[x * 4 + 3] = samples == 4 ? in[3] : 255;
            }
        }
        TIFFClose(tiff);
        return image;
    }

    // Everything else through libtiff's RGBA reader, which premultiplies.
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
    if (!TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
        return fail("could not read the TIFF data");
    }
    TIFFClose(tiff);
    for (std::size_t i = 0; i < raster.size(); ++i) {
        std::uint32_t packed = raster[i];
        std::uint32_t alpha = TIFFGetA(packed);
        auto straight = [alpha](std::uint32_t channel) {
            if (alpha == 0) return std::uint8_t{0};
            return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
        };
        pixels[i * 4 + 0] = straight(TIFFGetR(packed));
        pixels[i * 4 + 1] = straight(TIFFGetG(packed));
        pixels[i * 4 + 2] = straight(TIFFGetB(packed));
        pixels[i * 4 + 3] = static_cast<std::uint8_t>(alpha);
    }
    return image;
}

// ---- ICO ----

// An icon entry stored as a device-independent bitmap: colour rows bottom-up,
// then a 1-bit transparency mask.
Result<RgbaImage> decode_icon_bitmap(Bytes data) {
    if (data.size() < 40) return make_error("the icon entry is truncated");
    std::uint32_t header_size = read_le32(data.data());
    std::int32_t stored_width = static_cast<std::int32_t>(read_le32(data.data() + 4));
    std::int32_t stored_height = static_cast<std::int32_t>(read_le32(data.data() + 8));
    std::uint16_t bpp = read_le16(data.data() + 14);
    std::uint32_t colors_used = read_le32(data.data() + 32);
    if (header_size < 40 || header_size > data.size() || stored_width <= 0 || stored_height == 0 ||
        stored_height == INT32_MIN) {
        return make_error("the icon entry has an invalid header");
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) {
        return make_error(fmt::format("icon entries of {} bits per pixel are not supported", bpp));
    }
    std::uint64_t width = static_cast<std::uint64_t>(stored_width);
    std::uint64_t height = static_cast<std::uint64_t>(stored_height < 0 ? -stored_height : stored_height) / 2;
    bool bottom_up = stored_height > 0;
    auto image = allocate_image(width, height);
    if (!image.ok()) return image;

    std::size_t offset = header_size;
    std::vector<std::uint8_t> palette;
    if (bpp <= 8) {
        std::uint64_t count = colors_used ? colors_used : (1u << bpp);
        if (count > 256 || offset + count * 4 > data.size()) return make_error("the icon palette is truncated");
        palette.assign(data.begin() + static_cast<std::ptrdiff_t>(offset),
                       data.begin() + static_cast<std::ptrdiff_t>(offset + count * 4));
        offset += static_cast<std::size_t>(count * 4);
    }
    std::uint64_t colour_stride = (width * bpp + 31) / 32 * 4;
    std::uint64_t mask_stride = (width + 31) / 32 * 4;
    if (offset + colour_stride * height > data.size()) return make_error("the icon pixels are truncated");
    const std::uint8_t* colour = data.data() + offset;
    const std::uint8_t* mask = nullptr;
    if (offset + (colour_stride + mask_stride) * height <= data.size()) mask = colour + colour_stride * height;

    std::vector<std::uint8_t>& pixels = image.value().pixels;
    bool any_alpha = false;
    for (std::uint64_t y = 0; y < height; ++y) {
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
                    any_alpha = any_alpha || a != 0;
                }
            } else {
                std::uint64_t bit = x * bpp;
                unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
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
                bool transparent = (row[x / 8] >> (7 - x % 8)) & 1;
                pixels[(y * width + x) * 4 + 3] = transparent ? 0 : 255;
            }
        }
    }
    return image;
}

Result<RgbaImage> decode_ico(Bytes bytes) {
    std::uint16_t count = read_le16(bytes.data() + 4);
    if (count == 0 || 6 + static_cast<std::size_t>(count) * 16 > bytes.size()) {
        return make_error("the icon directory is truncated");
    }
    // The largest entry, then the deepest colour.
    std::size_t best = 0;
    std::uint64_t best_area = 0, best_bpp = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = bytes.data() + 6 + i * 16;
        std::uint64_t w = entry[0] ? entry[0] : 256, h = entry[1] ? entry[1] : 256;
        std::uint64_t bpp = read_le16(entry + 6);
        if (i == 0 || w * h > best_area || (w * h == best_area && bpp > best_bpp)) {
            best = i;
            best_area = w * h;
            best_bpp = bpp;
        }
    }
    const std::uint8_t* entry = bytes.data() + 6 + best * 16;
    std::uint64_t size = read_le32(entry + 8), offset = read_le32(entry + 12);
    if (offset > bytes.size() || size > bytes.size() - offset) return make_error("the icon entry lies outside the file");
    Bytes data = bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
    if (starts_with(data, "\x89PNG\r\n\x1a\n", 8)) return decode_png(data);
    return decode_icon_bitmap(data);
}

}  // namespace

Result<void> check_decoded_size(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0) return make_error("the image has no pixels");
    if (width > kMaxDecodedSide || height > kMaxDecodedSide || width * height > kMaxDecodedPixels) {
        return make_error(fmt::format("Image of {}×{} pixels exceeds the limit of {} pixels", width, height,
                                      kMaxDecodedPixels));
    }
    return {};
}

Result<RgbaImage> decode_image(std::span<const std::uint8_t> bytes) {
    if (starts_with(bytes, "\x89PNG\r\n\x1a\n", 8)) return decode_png(bytes);
    if (starts_with(bytes, "\xff\xd8\xff", 3) || starts_with(bytes, "GIF87a", 6) ||
        starts_with(bytes, "GIF89a", 6) || starts_with(bytes, "BM", 2)) {
        return decode_with_stb(bytes);
    }
    if (starts_with(bytes, "RIFF", 4) && starts_with(bytes, "WEBP", 4, 8)) return decode_webp(bytes);
    if (starts_with(bytes, "II*\0", 4) || starts_with(bytes, "MM\0*", 4)) return decode_tiff(bytes);
    if (starts_with(bytes, "\0\0\1\0", 4) || starts_with(bytes, "\0\0\2\0", 4)) return decode_ico(bytes);
    return make_error("the data is not an image in a supported format");
}

}  // namespace tavorline
