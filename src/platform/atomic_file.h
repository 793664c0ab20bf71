#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"

namespace tavorline {

// Writes the bytes to a new temporary file in the target's folder, flushes it
// to disk and renames it over the target (then flushes the folder), so a
// failure at any step leaves the old file as it was and no temporary file
// behind. The target's path goes through the checked walk
// (platform/path_walk.h): a link is followed where it points unless another
// user may have planted it in or below a shared folder. A target that is no
// regular file (a device, a pipe, a socket) is refused with "not a regular
// file". A replaced file keeps its permissions, and its owner and group where
// the process may set them; one this user may not write is refused. Stale
// temporary files an interrupted save of the same target left (this user's,
// whose writer's lock is free) are removed first. Errors carry the
// system's text alone. Without `flush_to_disk` the bytes are not forced to
// the disk before the rename: a crash of the program still leaves the old or
// the new file whole; for files rewritten every few seconds, where waiting
// for the disk would stall the frame.
Result<void> write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                   bool flush_to_disk = true);

// As write_file_atomically, but never over an existing file: the error is
// then "File exists".
Result<void> write_new_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Age after which a temporary file named in the older form, which carries no
// writer's process id, counts as stale.
inline constexpr long kStaleTemporarySeconds = 10 * 60;

// The start of the name of a save's temporary file beside the target:
// ".tavorline-save." and a short hash of the target's file name, so the stale
// ones of one target can be told from others'. The name goes on with the
// writing process's id, a full stop and a random tail; the writer holds a
// lock (flock) on the file from its making until it is in place.
std::string save_temporary_prefix(const std::string& target);

// Largest file read whole: 4 GiB.
inline constexpr std::uint64_t kMaxReadBytes = 4ull << 30;

// Reads a whole regular file of at most 4 GiB, reached by the checked walk
// as a write is (open_regular_file in platform/path_walk.h): no link another
// user may have planted in or below a shared folder is followed. The error is
// the system's text alone ("Not a regular file" for devices and pipes, which
// are not opened), or the walk's refusal.
Result<std::string> read_whole_file(const std::string& path);

// As read_whole_file, for a caller with a smaller limit: a file larger than
// `max_bytes` is not read, and its size is given back in `too_large_size`
// (zero otherwise). The size is taken from the opened file, after the walk.
Result<std::string> read_whole_file(const std::string& path, std::uint64_t max_bytes,
                                    std::uint64_t& too_large_size);

// Opens a regular file of at most 4 GiB for reading, with the same refusals
// as read_whole_file; the descriptor is the caller's to close, and `size`
// is the file's size.
Result<int> open_file_for_reading(const std::string& path, std::uint64_t& size);

}  // namespace tavorline
