#pragma once

// One decoder per picture format, each on the format's own library (stb_image
// only for BMP, which no linked library reads). Each returns the decoder's
// message alone on failure; `decode_image` picks one by content. The JPEG
// decoder goes past damaged or missing data and, when it did, puts its first
// warning in `unread`; the others refuse such data.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "formats/rasterize.h"

namespace tavorline {

using ImageBytes = std::span<const std::uint8_t>;

inline bool bytes_start_with(ImageBytes bytes, const char* magic, std::size_t length, std::size_t at = 0) {
    return bytes.size() >= at + length && std::memcmp(bytes.data() + at, magic, length) == 0;
}

// A zeroed image of that size once the size has passed `check_decoded_size`;
// "Not enough memory for a picture of {}×{} pixels" when it cannot be had.
Result<RgbaImage> allocate_image(std::uint64_t width, std::uint64_t height);

// "Not enough memory for a picture of {}×{} pixels".
std::string picture_memory_error(std::uint64_t width, std::uint64_t height);

// A regular file read from its start in pieces, for the decoders that take
// their input as it comes, so that the file is never held whole.
class FileInput {
public:
    FileInput(int fd, std::uint64_t size) : fd_(fd), size_(size), buffer_(std::size_t{1} << 16) {}
    // Copies up to `count` bytes; fewer only at the end of the file or when
    // reading fails (`error` then says why).
    std::size_t read(std::uint8_t* out, std::size_t count);
    int fd() const { return fd_; }
    std::uint64_t size() const { return size_; }
    const std::string& error() const { return error_; }

private:
    bool refill();
    int fd_;
    std::uint64_t size_;
    std::uint64_t file_offset_ = 0;  // of the byte after the buffer's last
    std::vector<std::uint8_t> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    std::string error_;
};

Result<RgbaImage> decode_png_file(FileInput& input);
Result<RgbaImage> decode_jpeg_file(FileInput& input, std::string* unread);
Result<RgbaImage> decode_tiff_file(int fd, std::uint64_t size);

Result<RgbaImage> decode_png_image(ImageBytes bytes);
Result<RgbaImage> decode_jpeg_image(ImageBytes bytes, std::string* unread);
Result<RgbaImage> decode_gif_image(ImageBytes bytes);
Result<RgbaImage> decode_webp_image(ImageBytes bytes);
Result<RgbaImage> decode_tiff_image(ImageBytes bytes);
Result<RgbaImage> decode_bmp_image(ImageBytes bytes);
Result<RgbaImage> decode_ico_image(ImageBytes bytes);

}  // namespace tavorline
