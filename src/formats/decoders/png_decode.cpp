/*
 * Decodes a PNG from memory or an open file into 8-bit RGBA through libpng. Both entry points fill
 * a PngJob and pass it to run_png_read, which gives its address to libpng so that the callbacks
 * can find the source and leave an error text. On failure libpng jumps back to the setjmp in
 * run_png_read, which returns false with job.message set.
 */
#include <png.h>

#include <new>
#include <string>
#include <vector>

#include "formats/decoders/decoders.h"
#include "formats/image_decode.h"

namespace tavorline {

namespace {

// The entry point owns this state, so it is still freed normally after a jump, which runs no
// destructors. `rows` points into image.pixels, which must not be resized while libpng writes.
struct PngJob {
    ImageBytes bytes;
    FileInput* file = nullptr;  // read instead of `bytes` when set
    std::size_t offset = 0;
    std::string message;
    RgbaImage image;
    std::vector<png_bytep> rows;
};

void png_read_bytes(png_structp png, png_bytep out, png_size_t count) {
    PngJob& job = *static_cast<PngJob*>(png_get_io_ptr(png));
    if (job.file) {
        if (job.file->read(out, count) != count) png_error(png, "the PNG data ends early");
        return;
    }
    // offset never passes the size, so this difference cannot wrap, while offset + count could.
    if (count > job.bytes.size() - job.offset) png_error(png, "the PNG data ends early");
    std::memcpy(out, job.bytes.data() + job.offset, count);
    job.offset += count;
}

// libpng requires an error handler that does not return, so the text is stored before the jump.
void png_fail(png_structp png, png_const_charp message) {
    PngJob& job = *static_cast<PngJob*>(png_get_error_ptr(png));
    job.message = message ? message : "invalid PNG data";
    png_longjmp(png, 1);
}

void png_quiet(png_structp, png_const_charp) {}

// The pixel buffer and its row pointers; false (and the message set) when
// memory runs out.
bool prepare_rows(PngJob& job, png_uint_32 width, png_uint_32 height) {
    auto allocated = allocate_image(width, height);
    if (!allocated.ok()) {
        job.message = allocated.error();
        return false;
    }
    job.image = std::move(allocated).value();
    // An exception leaving here would skip the caller's png_destroy_read_struct, so it becomes a
    // message and false.
    try {
        job.rows.resize(height);
    } catch (const std::bad_alloc&) {
        job.image = {};
        job.message = picture_memory_error(width, height);
        return false;
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        // Widened before multiplying, to keep the offset out of 32 bits. At width 100, row 3
        // starts at byte 1200.
        job.rows[y] = job.image.pixels.data() + static_cast<std::size_t>(y) * width * 4;
    }
    return true;
}

// Runs libpng into job.image; the job lives outside the setjmp frame, and no
// object with a destructor is alive in this frame while libpng may jump.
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
    // png and info keep their values from here until they are destroyed, so both can still be used
    // after a jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &job, png_read_bytes);
    // The sides are checked below, before any row is read, with a message
    // that names the limit; libpng's own would only say "Invalid IHDR data".
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_cache_max(png, 1000);
    png_set_chunk_malloc_max(png, 16u << 20);
    // Text chunks (the document chunk among them) are not needed for pixels.
    static const png_byte skipped_chunks[] = "tEXt\0zTXt\0iTXt\0";
    // Must precede png_read_info, which reads the chunks up to the image data. The list holds 3
    // names of 5 bytes, the zero included.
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
    // These transforms bring each colour type to R, G, B, A bytes: 2-bit gray without tRNS grows
    // to 8 bits, becomes three equal channels and gets 255 as alpha.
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
    // The row pointers lie width × 4 bytes apart, so a longer row would run into the next: width
    // 100 needs exactly 400. Before png_read_update_info this would measure the untransformed row.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        job.message = "unsupported PNG pixel layout";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (!prepare_rows(job, width, height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_read_image(png, job.rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

Result<RgbaImage> decode_png_file(FileInput& input) {
    PngJob job;
    job.file = &input;
    // The file's own read error says more than libpng's text, so it wins when there is one.
    if (!run_png_read(job)) return make_error(input.error().empty() ? job.message : input.error());
    return std::move(job.image);
}

Result<RgbaImage> decode_png_image(ImageBytes bytes) {
    PngJob job;
    job.bytes = bytes;
    if (!run_png_read(job)) return make_error(job.message);
    return std::move(job.image);
}

}  // namespace tavorline
