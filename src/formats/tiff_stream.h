#pragma once

// libtiff reads and writes through callbacks; this keeps a TIFF in memory, or
// reads one from a file piece by piece.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <tiffio.h>

namespace tavorline {

struct TiffStream {
    const std::uint8_t* read_data = nullptr;  // the file being read
    int read_fd = -1;                         // or read from this file, as libtiff asks
    std::size_t read_size = 0;
    std::vector<std::uint8_t>* write_data = nullptr;  // the file being written
    std::uint64_t position = 0;
    std::string error;  // the first message libtiff reported
};

// Opens the stream with libtiff ("rm" to read, "w" to write); the stream must
// outlive the handle. Messages go to `stream.error`, never to the terminal.
TIFF* open_tiff_stream(TiffStream& stream, const char* mode);

}  // namespace tavorline
