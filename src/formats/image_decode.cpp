/*
 * Recognises a picture by its leading bytes and hands it to the matching decoder, from memory or
 * from an open descriptor. The descriptor route streams PNG, JPEG and TIFF, and loads the other
 * known formats whole before passing them to the memory route, which repeats the recognition. Size
 * checks and allocation are shared helpers that turn oversized headers and exhausted memory into
 * error results. File reads use pread with explicit offsets, so they neither depend on the
 * descriptor's own position nor move it.
 */
#include "formats/image_decode.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include <fmt/format.h>

#include "base/numeric.h"
#include "formats/decoders/decoders.h"

namespace tavorline {

std::string picture_memory_error(std::uint64_t width, std::uint64_t height) {
    return fmt::format("Not enough memory for a picture of {}×{} pixels", width, height);
}

Result<RgbaImage> allocate_image(std::uint64_t width, std::uint64_t height) {
    // Must come first: it bounds each side to 1048576, so the narrowing to 32 bits below loses
    // nothing.
    if (auto checked = check_decoded_size(width, height); !checked.ok()) return make_error(checked.error());
    RgbaImage image;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    try {
        // Zero bytes mean transparent black, which is what any row a decoder never fills will
        // show.
        image.pixels.assign(*rgba_byte_count(image.width, image.height), 0);
    } catch (const std::bad_alloc&) {
        return make_error(picture_memory_error(width, height));
    }
    return image;
}

Result<void> check_decoded_size(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0) return make_error("the image has no pixels");
    // The sides are tested before the product, which then is at most 2^40 and cannot overflow 64
    // bits. A picture of 1048576×256 pixels meets the pixel limit exactly and passes; 1048576×257
    // has fair sides but is refused by the count.
    if (width > kMaxDecodedSide || height > kMaxDecodedSide) {
        return make_error(fmt::format("Image of {}×{} pixels exceeds the limit of {} pixels per side", width, height,
                                      kMaxDecodedSide));
    }
    if (width * height > kMaxDecodedPixels) {
        return make_error(fmt::format("Image of {}×{} pixels exceeds the limit of {} pixels", width, height,
                                      kMaxDecodedPixels));
    }
    return {};
}

// Drops whatever the buffer holds, so it may run only once that is used up. False means either the
// end of the file or a failure, and only a failure sets error_. An interrupted read is tried
// again.
bool FileInput::refill() {
    begin_ = end_ = 0;
    while (end_ == 0) {
        ssize_t n = ::pread(fd_, buffer_.data(), buffer_.size(), static_cast<off_t>(file_offset_));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error_ = std::strerror(errno);
            return false;
        }
        if (n == 0) return false;
        end_ = static_cast<std::size_t>(n);
        file_offset_ += static_cast<std::uint64_t>(n);
    }
    return true;
}

// Gathers the bytes across as many refills as needed. A count below the one asked for means the
// end or an error, which the caller tells apart through error().
std::size_t FileInput::read(std::uint8_t* out, std::size_t count) {
    std::size_t copied = 0;
    while (copied < count) {
        if (begin_ == end_ && !refill()) break;
        const std::size_t n = std::min(count - copied, end_ - begin_);
        std::memcpy(out + copied, buffer_.data() + begin_, n);
        begin_ += n;
        copied += n;
    }
    return copied;
}

Result<RgbaImage> decode_image_file(int fd, std::uint64_t size, std::string* unread) {
    if (unread) unread->clear();
    std::uint8_t head[12] = {};
    std::size_t got = 0;
    // Twelve bytes reach the end of the longest test, the WEBP tag at offset 8. One read may
    // return fewer, so the loop goes on until they are all in or the file ends.
    while (got < sizeof head) {
        ssize_t n = ::pread(fd, head + got, sizeof head - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return make_error(std::strerror(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Covers just the bytes really read, so the zero filling of head does not pass for content of
    // a very short file.
    const std::span<const std::uint8_t> magic(head, got);
    try {
        if (bytes_start_with(magic, "\x89PNG\r\n\x1a\n", 8)) {
            FileInput input(fd, size);
            return decode_png_file(input);
        }
        if (bytes_start_with(magic, "\xff\xd8\xff", 3)) {
            FileInput input(fd, size);
            return decode_jpeg_file(input, unread);
        }
        // The length is passed separately because these patterns contain zero bytes, at which a C
        // string would end.
        if (bytes_start_with(magic, "II*\0", 4) || bytes_start_with(magic, "MM\0*", 4)) return decode_tiff_file(fd, size);
        const bool known = bytes_start_with(magic, "GIF87a", 6) || bytes_start_with(magic, "GIF89a", 6) ||
                           bytes_start_with(magic, "BM", 2) ||
                           (bytes_start_with(magic, "RIFF", 4) && bytes_start_with(magic, "WEBP", 4, 8)) ||
                           bytes_start_with(magic, "\0\0\1\0", 4) || bytes_start_with(magic, "\0\0\2\0", 4);
        // Nothing else is read of a file that is no picture.
        if (!known) return make_error("the data is not an image in a supported format");
        // Their libraries read from memory: the whole file first.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        FileInput input(fd, size);
        // A short read without an error text means the file holds fewer bytes than the size given.
        if (input.read(bytes.data(), bytes.size()) != bytes.size()) {
            return make_error(input.error().empty() ? std::string("the file ended early") : input.error());
        }
        return decode_image(bytes, unread);
    } catch (const std::bad_alloc&) {
        // Covers the whole-file buffer as well as a decoder's own working memory.
        return make_error("Not enough memory to decode the picture");
    }
}

Result<RgbaImage> decode_image(std::span<const std::uint8_t> bytes, std::string* unread) {
    // Cleared up front so that text left from an earlier call is not taken for a warning about
    // this picture.
    if (unread) unread->clear();
    try {
        if (bytes_start_with(bytes, "\x89PNG\r\n\x1a\n", 8)) return decode_png_image(bytes);
        if (bytes_start_with(bytes, "\xff\xd8\xff", 3)) return decode_jpeg_image(bytes, unread);
        if (bytes_start_with(bytes, "GIF87a", 6) || bytes_start_with(bytes, "GIF89a", 6)) return decode_gif_image(bytes);
        if (bytes_start_with(bytes, "BM", 2)) return decode_bmp_image(bytes);
        if (bytes_start_with(bytes, "RIFF", 4) && bytes_start_with(bytes, "WEBP", 4, 8)) return decode_webp_image(bytes);
        if (bytes_start_with(bytes, "II*\0", 4) || bytes_start_with(bytes, "MM\0*", 4)) return decode_tiff_image(bytes);
        if (bytes_start_with(bytes, "\0\0\1\0", 4) || bytes_start_with(bytes, "\0\0\2\0", 4)) return decode_ico_image(bytes);
    } catch (const std::bad_alloc&) {
        // Working memory of a decoder beyond the picture itself.
        return make_error("Not enough memory to decode the picture");
    }
    return make_error("the data is not an image in a supported format");
}

}  // namespace tavorline
