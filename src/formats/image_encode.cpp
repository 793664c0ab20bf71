/*
 * Encodes one RGBA picture in memory into the bytes of a PNG, JPEG, GIF, WebP or TIFF file. Each
 * encoder first checks that the buffer matches the stated size, then drives its library, which
 * appends its output to a byte vector through a callback; JPEG instead fills a buffer of the
 * library's own that is copied at the end. libpng and libjpeg report errors by a long jump, so
 * their calls sit in separate functions whose data lives in a job owned by the caller. The other
 * libraries return status values, checked after each step that decides the result.
 */
#include "formats/image_encode.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

#include <fmt/format.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <webp/encode.h>

#include "formats/image_decode.h"
#include "formats/tiff_stream.h"

namespace tavorline {

namespace {

// The encoders index pixels without further checks and rely on this. The width is widened before
// multiplying, because 65536 × 65536 would wrap to 0 in 32 bits.
bool has_pixels(const RgbaImage& image) {
    return image.width > 0 && image.height > 0 &&
           image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

Error bad_image() { return make_error("the image has no pixels or its buffer does not match its size"); }

const std::uint8_t* row_of(const RgbaImage& image, std::uint32_t y) {
    return image.pixels.data() + static_cast<std::size_t>(y) * image.width * 4;
}

// ---- PNG ----

struct PngWriteJob {
    // Borrowed, not copied: the picture must outlive the job.
    const RgbaImage* image = nullptr;
    FileBytes bytes;
    std::string message;
    // One pointer per row into the borrowed picture, as png_write_image expects.
    std::vector<png_bytep> rows;
};

void png_append(png_structp png, png_bytep data, png_size_t length) {
    PngWriteJob& job = *static_cast<PngWriteJob*>(png_get_io_ptr(png));
    job.bytes.insert(job.bytes.end(), data, data + length);
}

// Memory needs no flushing, but the function must exist: given none, libpng would fall back to its
// own, which treats the job pointer as a FILE.
void png_flush(png_structp) {}

// Must not return, since libpng cannot continue after an error. The text is copied before the
// jump, because it may lie in a stack frame that the jump discards.
void png_write_fail(png_structp png, png_const_charp message) {
    PngWriteJob& job = *static_cast<PngWriteJob*>(png_get_error_ptr(png));
    job.message = message;
    png_longjmp(png, 1);
}

// Replaces libpng's default, which prints warnings to stderr.
void png_write_quiet(png_structp, png_const_charp) {}

// Holds no object with a destructor, because the long jump would skip it; the vectors and the
// message live in the job.
bool run_png_write(PngWriteJob& job) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, png_write_fail, png_write_quiet);
    if (!png) {
        job.message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        job.message = "out of memory";
        return false;
    }
    // Set before the first call that can fail through the error handler. An error lands here a
    // second time with a nonzero value, and png and info still hold their values because neither
    // is changed after this point.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &job, png_append, png_flush);
    // libpng refuses sides above 1,000,000 unless told otherwise; what the
    // reader opens, the writer writes.
    png_set_user_limits(png, kMaxDecodedSide, kMaxDecodedSide);
    // The fastest zlib level, which accepts a larger file for a quicker save; allowing all filters
    // lets libpng choose one per row and wins some of the size back.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, job.image->width, job.image->height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, job.rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---- JPEG ----

struct JpegErrorManager {
    // Must stay the first member: jpeg_fail gets only a pointer to this part and casts it back to
    // the whole structure.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    // The size that format_message expects of its buffer.
    char message[JMSG_LENGTH_MAX];
};

// Stands in for libjpeg's default, which prints the message and ends the process. The text is
// formatted before the jump, while the failing call's state is still intact.
void jpeg_fail(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void jpeg_quiet(j_common_ptr, int) {}

struct JpegJob {
    const RgbaImage* image = nullptr;
    int quality = 90;
    // Allocated by libjpeg with malloc and left to the job's user, so encode_jpeg frees it after
    // success and failure alike.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> row;
    JpegErrorManager errors;
    jpeg_compress_struct info;
};

bool run_jpeg_write(JpegJob& job) {
    // The error handlers and the jump target come before jpeg_create_compress, since creation
    // itself may fail through them. jpeg_std_error fills in the defaults first and would undo the
    // two replacements if it ran later.
    job.info.err = jpeg_std_error(&job.errors.base);
    job.errors.base.error_exit = jpeg_fail;
    job.errors.base.emit_message = jpeg_quiet;
    if (setjmp(job.errors.jump)) {
        jpeg_destroy_compress(&job.info);
        return false;
    }
    jpeg_create_compress(&job.info);
    jpeg_mem_dest(&job.info, &job.buffer, &job.size);
    job.info.image_width = job.image->width;
    job.info.image_height = job.image->height;
    // JPEG has no alpha channel, so it is dropped without blending: a transparent pixel shows
    // whatever colour is stored under it.
    job.info.input_components = 3;
    job.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&job.info);
    jpeg_set_quality(&job.info, job.quality, TRUE);
    jpeg_start_compress(&job.info, TRUE);
    // The library advances next_scanline with each row written, so the loop needs no counter of
    // its own.
    while (job.info.next_scanline < job.info.image_height) {
        const std::uint8_t* in = row_of(*job.image, job.info.next_scanline);
        for (std::uint32_t x = 0; x < job.image->width; ++x) {
            // Packs four bytes into three: pixel 2 is read from bytes 8 to 10 and stored at 6 to
            // 8.
            job.row[x * 3 + 0] = in[x * 4 + 0];
            job.row[x * 3 + 1] = in[x * 4 + 1];
            job.row[x * 3 + 2] = in[x * 4 + 2];
        }
        JSAMPROW rows[1] = {job.row.data()};
        jpeg_write_scanlines(&job.info, rows, 1);
    }
    // Flushes the remaining data and settles the buffer pointer and size; neither is final before
    // this call.
    jpeg_finish_compress(&job.info);
    jpeg_destroy_compress(&job.info);
    return true;
}

// ---- GIF ----

int gif_append(GifFileType* gif, const GifByteType* data, int length) {
    auto* bytes = static_cast<FileBytes*>(gif->UserData);
    bytes->insert(bytes->end(), data, data + length);
    return length;
}

Error gif_error(int code) {
    // Null for a code giflib does not know, hence the general text.
    const char* text = GifErrorString(code);
    return make_error(text ? text : "GIF encoder failure");
}

// ---- WebP ----

int webp_append(const std::uint8_t* data, std::size_t size, const WebPPicture* picture) {
    auto* bytes = static_cast<FileBytes*>(picture->custom_ptr);
    bytes->insert(bytes->end(), data, data + size);
    // Nonzero tells libwebp to go on; zero would end the encoding with a write error.
    return 1;
}

const char* webp_error_text(WebPEncodingError code) {
    switch (code) {
        case VP8_ENC_ERROR_OUT_OF_MEMORY: return "out of memory";
        case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY: return "out of memory while writing";
        case VP8_ENC_ERROR_BAD_DIMENSION: return "WebP images are at most 16383 × 16383 pixels";
        case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
        case VP8_ENC_ERROR_PARTITION_OVERFLOW: return "the picture is too complex";
        case VP8_ENC_ERROR_BAD_WRITE: return "write failure";
        case VP8_ENC_ERROR_FILE_TOO_BIG: return "the file would be larger than 4 GiB";
        default: return "WebP encoder failure";
    }
}

// A picture of at most `slots` colours (over its pixels that are not
// transparent) gets exactly those colours as its palette; false when it has more.
bool exact_gif_palette(const RgbaImage& image, int slots, std::vector<GifByteType>& indices, GifColorType* palette) {
    // Colours are numbered in the order they first appear, packed as 0xRRGGBB: 255, 128, 0 becomes
    // 0xFF8000.
    std::unordered_map<std::uint32_t, GifByteType> index_of;
    int used = 0;
    std::uint32_t last_color = 0;
    GifByteType last_index = 0;
    // Needed because last_color starts at 0, which is also black: without it a first black pixel
    // would get index 0 with no palette entry made.
    bool have_last = false;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const std::uint8_t* pixel = image.pixels.data() + i * 4;
        // Colours under transparent pixels take no slot; their index stays 0 until encode_gif sets
        // the transparent one.
        if (pixel[3] < 128) continue;
        const std::uint32_t color = std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2];
        // A run of equal pixels reuses the last index and spares the map lookup.
        if (!have_last || color != last_color) {
            auto [at, added] = index_of.try_emplace(color, static_cast<GifByteType>(used));
            if (added) {
                // Tested before the palette is written, so no entry past the slots is touched. On
                // false the indices and palette are partly filled, and the caller computes both
                // again.
                if (used == slots) return false;
                palette[used] = GifColorType{pixel[0], pixel[1], pixel[2]};
                ++used;
            }
            last_color = color;
            last_index = at->second;
            have_last = true;
        }
        indices[i] = last_index;
    }
    return true;
}

}  // namespace

Result<FileBytes> encode_png(const RgbaImage& image) {
    if (!has_pixels(image)) return bad_image();
    PngWriteJob job;
    job.image = &image;
    job.rows.resize(image.height);
    // libpng's row type is not const, though writing only reads the rows.
    for (std::uint32_t y = 0; y < image.height; ++y) job.rows[y] = const_cast<png_bytep>(row_of(image, y));
    // Compressed output is usually far below the raw size; one reservation
    // spares most of the growth copies.
    job.bytes.reserve(image.pixels.size() / 4 + 1024);
    if (!run_png_write(job)) return make_error(job.message);
    // A member is not moved on return by itself; without the move the whole file would be copied.
    return std::move(job.bytes);
}

Result<FileBytes> encode_jpeg(const RgbaImage& image, int quality) {
    if (!has_pixels(image)) return bad_image();
    if (image.width > JPEG_MAX_DIMENSION || image.height > JPEG_MAX_DIMENSION) {
        return make_error(fmt::format("JPEG images are at most {} × {} pixels", JPEG_MAX_DIMENSION,
                                      JPEG_MAX_DIMENSION));
    }
    // The empty parentheses zero the libjpeg structures, so jpeg_destroy_compress finds no memory
    // manager to release if creation itself failed.
    auto job = std::make_unique<JpegJob>();
    job->image = &image;
    // Out-of-range values are pulled in instead of refused: 0 becomes 1 and 250 becomes 100.
    job->quality = std::clamp(quality, 1, 100);
    job->row.resize(static_cast<std::size_t>(image.width) * 3);
    bool ok = run_jpeg_write(*job);
    FileBytes bytes;
    // A failed run may leave a buffer too, so freeing does not depend on success; only the copy
    // does.
    if (job->buffer) {
        if (ok) bytes.assign(job->buffer, job->buffer + job->size);
        std::free(job->buffer);
    }
    if (!ok) return make_error(job->errors.message);
    return bytes;
}

Result<FileBytes> encode_gif(const RgbaImage& image) {
    if (!has_pixels(image)) return bad_image();
    if (image.width > 65535 || image.height > 65535) return make_error("GIF images are at most 65535 × 65535 pixels");
    std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    std::vector<GifByteType> indices(count);
    bool any_transparent = false;
    // GIF pixels are either opaque or transparent: alpha 127 counts as transparent, 128 as opaque.
    // The scan stops at the first transparent one.
    for (std::size_t i = 0; i < count && !any_transparent; ++i) any_transparent = image.pixels[i * 4 + 3] < 128;
    // One palette slot stays free for the transparent index.
    const int slots = any_transparent ? 255 : 256;
    // With transparency the colours use indices 0 to 254, so 255 is free; without it 255 is an
    // ordinary colour and this value goes unused.
    const int transparent_index = 255;
    GifColorType palette[256] = {};
    // Up to the slot count the colours are kept exactly; beyond it giflib reduces them, which
    // needs the channels in separate arrays.
    if (!exact_gif_palette(image, slots, indices, palette)) {
        std::vector<GifByteType> red(count), green(count), blue(count);
        for (std::size_t i = 0; i < count; ++i) {
            red[i] = image.pixels[i * 4 + 0];
            green[i] = image.pixels[i * 4 + 1];
            blue[i] = image.pixels[i * 4 + 2];
        }
        int colors = slots;
        if (GifQuantizeBuffer(image.width, image.height, &colors, red.data(), green.data(), blue.data(),
                              indices.data(), palette) != GIF_OK) {
            return make_error("could not reduce the picture to 256 colours");
        }
    }
    // Comes after both ways of making the palette, since the quantiser gives transparent pixels an
    // ordinary colour index.
    if (any_transparent) {
        for (std::size_t i = 0; i < count; ++i) {
            if (image.pixels[i * 4 + 3] < 128) indices[i] = transparent_index;
        }
    }

    FileBytes bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, gif_append, &error);
    if (!gif) return gif_error(error);
    auto fail = [&]() -> Result<FileBytes> {
        // Read before closing, which frees the structure that holds the code.
        int code = gif->Error;
        EGifCloseFile(gif, nullptr);
        return gif_error(code);
    };
    // Always the full 256 entries, because giflib accepts only powers of two; unused ones stay
    // black.
    ColorMapObject* map = GifMakeMapObject(256, palette);
    if (!map) return fail();
    // Must precede the screen descriptor, which writes the version into the header; transparency
    // needs the 89a form.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, static_cast<int>(image.width), static_cast<int>(image.height), 8, 0, map) ==
              GIF_OK;
    // The control block applies to the image that follows, so it has to be written before the
    // image descriptor.
    if (ok && any_transparent) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = transparent_index;
        GifByteType extension[4];
        std::size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, static_cast<int>(image.width), static_cast<int>(image.height), false,
                                nullptr) == GIF_OK;
    for (std::uint32_t y = 0; ok && y < image.height; ++y) {
        ok = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * image.width,
                         static_cast<int>(image.width)) == GIF_OK;
    }
    // giflib made its own copy for the screen descriptor, so this one is released whether or not
    // the writing succeeded.
    GifFreeMapObject(map);
    if (!ok) return fail();
    // Closing still writes the trailer through gif_append, so the bytes are complete only after it
    // and its failure counts.
    if (EGifCloseFile(gif, &error) != GIF_OK) return gif_error(error);
    return bytes;
}

Result<FileBytes> encode_webp(const RgbaImage& image) {
    if (!has_pixels(image)) return bad_image();
    if (image.width > WEBP_MAX_DIMENSION || image.height > WEBP_MAX_DIMENSION) {
        return make_error(webp_error_text(VP8_ENC_ERROR_BAD_DIMENSION));
    }
    WebPConfig config;
    if (!WebPConfigInit(&config)) return make_error("WebP library version mismatch");
    config.lossless = 1;
    // Keeps the colours under fully transparent pixels, which lossless mode may otherwise change
    // for better compression.
    config.exact = 1;
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return make_error("WebP library version mismatch");
    // Keeps the import in ARGB; the YUV form would lose colour detail before the lossless encoder
    // ran.
    picture.use_argb = 1;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    FileBytes bytes;
    // The last argument is the row length in bytes; the width check above keeps it well within an
    // int.
    if (!WebPPictureImportRGBA(&picture, image.pixels.data(), static_cast<int>(image.width) * 4)) {
        WebPPictureFree(&picture);
        return make_error("out of memory");
    }
    picture.writer = webp_append;
    picture.custom_ptr = &bytes;
    bool ok = WebPEncode(&config, &picture) != 0;
    // Taken before the picture is released, then turned into text once cleanup is done.
    WebPEncodingError code = picture.error_code;
    WebPPictureFree(&picture);
    if (!ok) return make_error(webp_error_text(code));
    return bytes;
}

// An image of 100 rows gets strips of 64 and 36; one below 64 rows gets a single strip of its own
// height.
constexpr std::uint32_t kTiffRowsPerStrip = 64;

Result<FileBytes> encode_tiff(const RgbaImage& image) {
    if (!has_pixels(image)) return bad_image();
    FileBytes bytes;
    TiffStream stream;
    stream.write_data = &bytes;
    TIFF* tiff = open_tiff_stream(stream, "w");
    if (!tiff) return make_error(stream.error.empty() ? "could not start the TIFF encoder" : stream.error);
    // Marks the fourth channel as straight alpha, so readers do not take the colours for
    // premultiplied ones.
    std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, image.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // Must follow the compression tag: libtiff knows the predictor only once the LZW codec is set.
    // It stores differences between neighbouring pixels, which LZW packs better.
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    // Strips of 64 rows give LZW and the predictor room to work: one row per
    // strip made files nearly three times the size.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, std::min<std::uint32_t>(kTiffRowsPerStrip, image.height));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width) * 4);
    bool ok = true;
    for (std::uint32_t y = 0; ok && y < image.height; ++y) {
        // The predictor works in place, so each row is handed over as a copy.
        std::memcpy(row.data(), row_of(image, y), row.size());
        ok = TIFFWriteScanline(tiff, row.data(), y, 0) >= 0;
    }
    // Written explicitly so that a failure shows in ok, because TIFFClose returns nothing.
    ok = ok && TIFFWriteDirectory(tiff);
    // Closed before the result is judged, as the stream still refers to the local bytes and error
    // text.
    TIFFClose(tiff);
    if (!ok) return make_error(stream.error.empty() ? "could not write the TIFF data" : stream.error);
    return bytes;
}

}  // namespace tavorline
