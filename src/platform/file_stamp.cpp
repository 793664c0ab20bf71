/*
 * Turns one stat call into a stamp of device, inode, size and modification time, with the time
 * packed into a single nanosecond count.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

#include <limits>

namespace tavorline {

namespace {

// Nanoseconds since the epoch, saturated past the ±292 years an int64 holds.
std::int64_t nanoseconds_of(const timespec& time) {
    constexpr std::int64_t kBillion = 1'000'000'000;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const auto seconds = static_cast<std::int64_t>(time.tv_sec);
    // kMax / kBillion is 9223372036, so seconds above 9223372035 saturate; the second held back
    // leaves room for adding tv_nsec without overflow.
    if (seconds > kMax / kBillion - 1) return kMax;
    if (seconds < kMin / kBillion + 1) return kMin;
    return seconds * kBillion + static_cast<std::int64_t>(time.tv_nsec);
}

}  // namespace

std::optional<FileStamp> read_file_stamp(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    // A negative size becomes zero, as the unsigned cast would turn -1 into a huge number.
    stamp.size = info.st_size < 0 ? 0 : static_cast<std::uint64_t>(info.st_size);
    stamp.modified_ns = nanoseconds_of(info.st_mtim);
    return stamp;
}

}  // namespace tavorline
