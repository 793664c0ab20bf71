#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include <fmt/format.h>

#include "formats/decoders/decoders.h"
#include "formats/image_decode.h"

namespace tavorline {

namespace {

// The most libjpeg may hold for one picture (progressive files keep every
// coefficient): enough for the largest picture accepted.
constexpr long kJpegMemoryLimit = 2L << 30;

// libjpeg hands back only its error manager: the jump, the message and what
// its warnings said sit right behind it.
struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    // The first warning's text: the picture was read only in part.
    char warning[JMSG_LENGTH_MAX] = {};
    bool input_ended = false;  // the data ran out before the picture did
    // The block row being decoded when the data ran out: the last one that
    // holds any of it.
    JDIMENSION ended_in_block_row = 0;
};

// libjpeg's source for a file read in pieces.
struct JpegFileSource {
    jpeg_source_mgr manager{};
    FileInput* input = nullptr;
    std::uint8_t buffer[1 << 16];
};

void file_source_nothing(j_decompress_ptr) {}

boolean file_source_fill(j_decompress_ptr info) {
    auto& source = *reinterpret_cast<JpegFileSource*>(info->src);
    std::size_t n = source.input->read(source.buffer, sizeof source.buffer);
    if (n == 0) {
        // As libjpeg's own sources do at the end: warn, and end the picture.
        WARNMS(info, JWRN_JPEG_EOF);
        source.buffer[0] = 0xFF;
        source.buffer[1] = JPEG_EOI;
        n = 2;
    }
    source.manager.next_input_byte = source.buffer;
    source.manager.bytes_in_buffer = n;
    return TRUE;
}

void file_source_skip(j_decompress_ptr info, long count) {
    auto& source = *reinterpret_cast<JpegFileSource*>(info->src);
    if (count <= 0) return;
    while (static_cast<std::size_t>(count) > source.manager.bytes_in_buffer) {
        count -= static_cast<long>(source.manager.bytes_in_buffer);
        file_source_fill(info);
    }
    source.manager.next_input_byte += count;
    source.manager.bytes_in_buffer -= static_cast<std::size_t>(count);
}

struct JpegJob {
    JpegErrors errors;
    ImageBytes bytes;
    JpegFileSource* file = nullptr;  // read instead of `bytes` when set
    std::uint64_t data_size = 0;     // of the whole input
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
// decoder goes on as far as it can, like common viewers do, and the first
// one is kept to say that the picture was read only in part. Trace messages
// (levels 0 and up) are dropped.
void jpeg_warning(j_common_ptr info, int level) {
    if (level >= 0) return;
    JpegErrors& errors = *reinterpret_cast<JpegErrors*>(info->err);
    if (info->err->msg_code == JWRN_JPEG_EOF && !errors.input_ended) {
        errors.input_ended = true;
        if (info->is_decompressor) {
            errors.ended_in_block_row = reinterpret_cast<j_decompress_ptr>(info)->input_iMCU_row;
        }
    }
    if (errors.warning[0] == '\0') (*info->err->format_message)(info, errors.warning);
}

// The fewest bytes that can hold the coded blocks of the picture: Huffman
// coding spends at least one bit on every 8 × 8 block of every component.
// Arithmetic coding has no such floor.
std::uint64_t least_coded_bytes(const jpeg_decompress_struct& info) {
    if (info.arith_code) return 0;
    std::uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        blocks += static_cast<std::uint64_t>(component.width_in_blocks) * component.height_in_blocks;
    }
    return (blocks + 7) / 8;
}

// CMYK marked by an APP14 segment (and YCCK, which libjpeg turns into CMYK)
// is stored inverted, so each channel times the black channel gives the
// visible colour.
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
    job.errors.manager.emit_message = jpeg_warning;
    if (setjmp(job.errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kJpegMemoryLimit;
    if (job.file) {
        job.file->manager.init_source = file_source_nothing;
        job.file->manager.fill_input_buffer = file_source_fill;
        job.file->manager.skip_input_data = file_source_skip;
        job.file->manager.resync_to_restart = jpeg_resync_to_restart;
        job.file->manager.term_source = file_source_nothing;
        job.file->manager.bytes_in_buffer = 0;
        job.file->manager.next_input_byte = nullptr;
        info.src = &job.file->manager;
    } else {
        jpeg_mem_src(&info, job.bytes.data(), static_cast<unsigned long>(job.bytes.size()));
    }
    jpeg_read_header(&info, TRUE);
    if (auto checked = check_decoded_size(info.image_width, info.image_height); !checked.ok()) {
        job.failure = checked.error();
        jpeg_destroy_decompress(&info);
        return false;
    }
    // A header may claim any size; data too short to hold it is refused
    // before the picture is allocated.
    if (job.data_size < least_coded_bytes(info)) {
        job.failure = fmt::format("the JPEG data of {} bytes cannot hold a picture of {}×{} pixels", job.data_size,
                                  info.image_width, info.image_height);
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
    // A single-scan file is decoded as its data comes: once the data has
    // ended, libjpeg would make up grey rows down to the bottom. Only the
    // rows down to the end of the block row the data ended in are taken;
    // those below, decoded from no data, stay transparent.
    const bool single_scan = !jpeg_has_multiple_scans(&info);
    const JDIMENSION block_row_height = static_cast<JDIMENSION>(info.max_v_samp_factor * DCTSIZE);
    JDIMENSION last_row = info.output_height;
    while (info.output_scanline < last_row) {
        if (single_scan && job.errors.input_ended && last_row == info.output_height) {
            last_row = std::min(info.output_height, (job.errors.ended_in_block_row + 1) * block_row_height);
            if (info.output_scanline >= last_row) break;
        }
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
    // A file cut short or damaged keeps what was decoded, with the warning.
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

namespace {

Result<RgbaImage> finish_jpeg(JpegJob& job, std::string* unread) {
    jpeg_decompress_struct info{};
    if (!run_jpeg_read(job, info)) {
        if (!job.failure.empty()) return make_error(job.failure);
        const char* message = job.errors.message;
        return make_error(message[0] ? std::string(message) : std::string("invalid JPEG data"));
    }
    if (unread) *unread = job.errors.warning;
    return std::move(job.image);
}

}  // namespace

Result<RgbaImage> decode_jpeg_image(ImageBytes bytes, std::string* unread) {
    JpegJob job;
    job.bytes = bytes;
    job.data_size = bytes.size();
    return finish_jpeg(job, unread);
}

Result<RgbaImage> decode_jpeg_file(FileInput& input, std::string* unread) {
    auto source = std::make_unique<JpegFileSource>();
    source->input = &input;
    JpegJob job;
    job.file = source.get();
    job.data_size = input.size();
    Result<RgbaImage> decoded = finish_jpeg(job, unread);
    if (!decoded.ok() && !input.error().empty()) return make_error(input.error());
    return decoded;
}

}  // namespace tavorline
