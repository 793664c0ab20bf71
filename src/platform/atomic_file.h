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
// permissions. Errors carry the system's text alone.
Result<void> write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Reads a whole file; the error is the system's text alone.
Result<std::string> read_whole_file(const std::string& path);

}  // namespace tavorline
