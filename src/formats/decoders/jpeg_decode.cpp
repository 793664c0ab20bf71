#include <csetjmp>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "formats/decoders/decoders.h"
#include "formats/image_decode.h"

namespace tavorline {

namespace {

// The most libjpeg may hold for one picture (progressive files keep every
// coefficient): enough for the largest picture accepted.
constexpr long kJpegMemoryLimit = 2L << 30;

// libjpeg hands back only its error manager: the jump and the message sit
// right behind it.
struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
};

struct JpegJob {
    JpegErrors errors;
    ImageBytes bytes;
    RgbaImage image;
    std::vector<std::uint8_t> row;
    std::string failure;  // set by our own checks, which do not jump
};

void jpeg_fail(j_common_ptr info) {
    JpegErrors& errors = *reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors.message);
    std::longjmp(errors.jump, 1);
}

// Warnings (a damaged segment, data that ends early) are not failures: the
// decoder goes on as far as it can, like common viewers do.
void jpeg_quiet(j_common_ptr, int) {}

// Adobe CMYK (and YCCK, which libjpeg turns into CMYK) is stored inverted, so
// each channel times the black channel gives the visible colour.
std::uint8_t times_black(std::uint8_t channel, std::uint8_t black) {
    unsigned t = static_cast<unsigned>(channel) * black + 128;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

bool prepare(JpegJob& job, JDIMENSION width, JDIMENSION height, bool cmyk) {
    auto allocated = allocate_image(width, height);
    if (!allocated.ok()) {
        job.failure = allocated.error();
        return false;
    }
    job.image = std::move(allocated).value();
    if (!cmyk) return true;
    try {
        job.row.resize(static_cast<std::size_t>(width) * 4);
    } catch (const std::bad_alloc&) {
        job.image = {};
        job.failure = picture_memory_error(width, height);
        return false;
    }
    return true;
}

// Runs libjpeg into job.image. Nothing with a destructor lives in this frame
// while libjpeg may jump out of it.
bool run_jpeg_read(JpegJob& job, jpeg_decompress_struct& info) {
    info.err = jpeg_std_error(&job.errors.manager);
    job.errors.manager.error_exit = jpeg_fail;
    job.errors.manager.emit_message = jpeg_quiet;
    if (setjmp(job.errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kJpegMemoryLimit;
    jpeg_mem_src(&info, job.bytes.data(), static_cast<unsigned long>(job.bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (auto checked = check_decoded_size(info.image_width, info.image_height); !checked.ok()) {
        job.failure = checked.error();
        jpeg_destroy_decompress(&info);
        return false;
    }
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_components != 4 || !prepare(job, info.output_width, info.output_height, cmyk)) {
        if (job.failure.empty()) job.failure = "unsupported JPEG pixel layout";
        jpeg_destroy_decompress(&info);
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
    while (info.output_scanline < info.output_height) {
        std::uint8_t* out = job.image.pixels.data() + static_cast<std::size_t>(info.output_scanline) * stride;
        JSAMPROW target = cmyk ? job.row.data() : out;
        if (jpeg_read_scanlines(&info, &target, 1) != 1) break;
        if (!cmyk) continue;
        for (std::size_t x = 0; x < stride; x += 4) {
            std::uint8_t black = job.row[x + 3];
            out[x + 0] = times_black(job.row[x + 0], black);
            out[x + 1] = times_black(job.row[x + 1], black);
            out[x + 2] = times_black(job.row[x + 2], black);
            out[x + 3] = 255;
        }
    }
    // A file cut short keeps what was decoded; libjpeg warns and stops.
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

Result<RgbaImage> decode_jpeg_image(ImageBytes bytes) {
    JpegJob job;
    job.bytes = bytes;
    jpeg_decompress_struct info{};
    if (!run_jpeg_read(job, info)) {
        if (!job.failure.empty()) return make_error(job.failure);
        const char* message = job.errors.message;
        return make_error(message[0] ? std::string(message) : std::string("invalid JPEG data"));
    }
    return std::move(job.image);
}

}  // namespace tavorline
