#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"

namespace tavorline {

// Writes the bytes to a new temporary file in the target's folder, flushes it
// to disk and renames it over the target, so a failure at any step leaves the
// old file as it was and no temporary file behind. A target that is a
// symbolic link is replaced where the link points. A replaced file keeps its
// permissions; one this user may not write is refused. Errors carry the
// system's text alone. Without `flush_to_disk` the bytes are not forced to
// the disk before the rename: a crash of the program still leaves the old or
// the new file whole; for files rewritten every few seconds, where waiting
// for the disk would stall the frame.
Result<void> write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                   bool flush_to_disk = true);

// Largest file read whole: 4 GiB.
inline constexpr std::uint64_t kMaxReadBytes = 4ull << 30;

// Reads a whole regular file of at most 4 GiB; the error is the system's
// text alone ("Not a regular file" for devices and pipes).
Result<std::string> read_whole_file(const std::string& path);

}  // namespace tavorline
