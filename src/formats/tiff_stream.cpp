/*
 * Lets libtiff work on a memory block, a growing vector or an open file through one set of
 * callbacks. Each open handle carries a `TiffStream`, and reading, writing and seeking share its
 * `position`, so a stream can serve only one handle at a time. When `write_data` is set, it takes
 * the place of both read sources.
 */
#include "formats/tiff_stream.h"

#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace tavorline {

namespace {

TiffStream& stream_of(thandle_t handle) { return *static_cast<TiffStream*>(handle); }

std::size_t stream_size(const TiffStream& stream) {
    return stream.write_data ? stream.write_data->size() : stream.read_size;
}

tmsize_t read_proc(thandle_t handle, void* buffer, tmsize_t count) {
    TiffStream& stream = stream_of(handle);
    const std::uint8_t* data = stream.write_data ? stream.write_data->data() : stream.read_data;
    std::size_t size = stream_size(stream);
    // Seeking can put a write stream's position past its end; testing first keeps the subtraction
    // below from wrapping.
    if (count <= 0 || stream.position >= size) return 0;
    std::size_t available = size - static_cast<std::size_t>(stream.position);
    std::size_t n = std::min(available, static_cast<std::size_t>(count));
    if (stream.read_fd >= 0 && !stream.write_data) {
        std::size_t got = 0;
        // `pread` may deliver less than asked or be interrupted, so it is repeated. It leaves the
        // descriptor's own offset alone. An error or early end returns the bytes got so far.
        while (got < n) {
            ssize_t r = ::pread(stream.read_fd, static_cast<std::uint8_t*>(buffer) + got, n - got,
                                static_cast<off_t>(stream.position + got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += static_cast<std::size_t>(r);
        }
        stream.position += got;
        return static_cast<tmsize_t>(got);
    }
    std::memcpy(buffer, data + stream.position, n);
    stream.position += n;
    return static_cast<tmsize_t>(n);
}

tmsize_t write_proc(thandle_t handle, void* buffer, tmsize_t count) {
    TiffStream& stream = stream_of(handle);
    if (!stream.write_data || count < 0) return 0;
    std::size_t n = static_cast<std::size_t>(count);
    std::size_t end = static_cast<std::size_t>(stream.position) + n;
    // Writing after a seek past the end fills the gap with zeros: 3 bytes at position 10 of a
    // 4-byte vector make it 13 long. A write inside the data keeps the size.
    if (end > stream.write_data->size()) stream.write_data->resize(end);
    std::memcpy(stream.write_data->data() + stream.position, buffer, n);
    stream.position = end;
    return count;
}

toff_t seek_proc(thandle_t handle, toff_t offset, int whence) {
    TiffStream& stream = stream_of(handle);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR) base = stream.position;
    else if (whence == SEEK_END) base = stream_size(stream);
    std::uint64_t target = base + offset;
    // A sum that wraps round 64 bits comes out smaller than its base and is refused.
    if (target < base) return static_cast<toff_t>(-1);
    // A read stream cannot move past its end; a write stream grows on write.
    if (!stream.write_data && target > stream.read_size) return static_cast<toff_t>(-1);
    stream.position = target;
    return target;
}

// The vector, memory block and descriptor belong to the caller, so closing the handle frees
// nothing.
int close_proc(thandle_t) { return 0; }

toff_t size_proc(thandle_t handle) { return stream_size(stream_of(handle)); }

// Zero tells libtiff that mapping is not available, so it reads through `read_proc`.
int map_proc(thandle_t, void**, toff_t*) { return 0; }

void unmap_proc(thandle_t, void*, toff_t) {}

int error_handler(TIFF*, void* user_data, const char* module, const char* format, va_list args) {
    TiffStream& stream = *static_cast<TiffStream*>(user_data);
    // Only the first message is kept. Returning non-zero tells libtiff the message is dealt with,
    // so its global handler stays silent.
    if (!stream.error.empty()) return 1;
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    stream.error = module && *module ? std::string(module) + ": " + text : std::string(text);
    return 1;
}

int quiet_handler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

}  // namespace

TIFF* open_tiff_stream(TiffStream& stream, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, error_handler, &stream);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quiet_handler, nullptr);
    // No single allocation may pass 256 MiB, so sizes claimed in a file's header cannot ask for
    // more at once.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t{256} << 20);
    TIFF* tiff = TIFFClientOpenExt("memory", mode, &stream, read_proc, write_proc, seek_proc, close_proc,
                                   size_proc, map_proc, unmap_proc, options);
    // libtiff has taken over the settings by now, so they can be freed whether or not opening
    // worked.
    TIFFOpenOptionsFree(options);
    return tiff;
}

}  // namespace tavorline
