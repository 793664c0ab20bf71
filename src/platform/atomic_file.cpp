#include "platform/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <fmt/format.h>

#include "platform/path_walk.h"

namespace tavorline {

namespace {

Error system_error(int code) { return make_error(std::strerror(code)); }

bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

mode_t new_file_mode() {
    // umask can only be read by setting it; put it straight back.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The temporary file's name: the target's prefix, the writer's process id and
// a random tail.
std::string temporary_name(const std::string& prefix) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (static_cast<std::uint64_t>(::getpid()) << 32);
    }
    std::string tail;
    for (int i = 0; i < 8; ++i, bits /= 62) tail += kLetters[bits % 62];
    return fmt::format("{}{}.{}", prefix, ::getpid(), tail);
}

// Whether a temporary file's name carries its writer's process id (the
// current form) rather than only a random tail (an older one).
bool names_its_writer(const std::string& name, const std::string& prefix) {
    std::size_t dot = name.find('.', prefix.size());
    if (dot == std::string::npos || dot == prefix.size() || dot - prefix.size() > 9) return false;
    for (std::size_t i = prefix.size(); i < dot; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the name in the folder still is the open file.
bool still_named(int folder_fd, const std::string& name, int fd) {
    struct stat named {}, held {};
    return ::fstatat(folder_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &held) == 0 &&
           same_file(named, held);
}

// Removes what an interrupted save of the same target left behind: this
// user's temporary files of the target that no writer holds. A writer holds
// a lock on its temporary file from before it counts as made until it is in
// place (see create_temporary), so a file whose lock is free is stale,
// whatever process now has the id its name carries: ids are soon reused.
// Files named in an older form may come from a writer that held no lock and
// are left until they are a few minutes old.
void remove_stale_temporaries(int folder_fd, const std::string& prefix) {
    Result<std::vector<std::string>> names = folder_entry_names(folder_fd);
    if (!names) return;
    const std::time_t now = std::time(nullptr);
    for (const std::string& name : *names) {
        if (!name.starts_with(prefix)) continue;
        struct stat info {};
        if (::fstatat(folder_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid()) {
            continue;
        }
        if (!names_its_writer(name, prefix)) {
            if (now - info.st_mtime >= kStaleTemporarySeconds) ::unlinkat(folder_fd, name.c_str(), 0);
            continue;
        }
        int fd = ::openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && still_named(folder_fd, name, fd)) {
            ::unlinkat(folder_fd, name.c_str(), 0);
        }
        ::close(fd);
    }
}

// Makes the save's temporary file and takes its lock. Between the two a
// cleaner may find the file free and remove it; the writer then sees its name
// gone once it holds the lock, and makes another. On a file system without
// locks no cleaner can take one either, so the file is written unlocked.
Result<int> create_temporary(int folder, const std::string& prefix, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporary_name(prefix);
        int fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return system_error(errno);
        }
        if (::flock(fd, LOCK_EX) != 0 || still_named(folder, temporary, fd)) return fd;
        ::close(fd);
    }
    return system_error(EEXIST);
}

void sync_folder(int folder_fd) {
    int fd = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Puts the finished temporary file in place: over the target, or only where
// nothing is yet.
int place(int folder_fd, const std::string& temporary, const std::string& target, bool replace) {
    if (replace) return ::renameat(folder_fd, temporary.c_str(), folder_fd, target.c_str()) == 0 ? 0 : errno;
    if (::renameat2(folder_fd, temporary.c_str(), folder_fd, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the no-replace rename: a hard link refuses an
    // existing name just as well.
    if (::linkat(folder_fd, temporary.c_str(), folder_fd, target.c_str(), 0) != 0) return errno;
    ::unlinkat(folder_fd, temporary.c_str(), 0);
    return 0;
}

Result<void> write_file(const std::string& path, std::span<const std::uint8_t> bytes, bool flush_to_disk,
                        bool replace) {
    if (path.empty()) return system_error(ENOENT);
    // The system would see only the part before it, with another extension.
    if (path.find('\0') != std::string::npos) return make_error("the path holds a NUL character");
    auto resolved = resolve_save_target(path);
    if (!resolved) return make_error(resolved.error());
    const int folder = resolved->folder.fd;
    const std::string& target = resolved->name;

    mode_t mode = new_file_mode();
    struct stat existing {};
    bool exists = ::fstatat(folder, target.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode)) return system_error(EISDIR);
        // A device, a pipe or a socket would be replaced by a plain file.
        if (!S_ISREG(existing.st_mode)) return make_error("not a regular file");
        if (!replace) return system_error(EEXIST);
        // The rename would replace a file its owner made read-only; writing
        // in place would be refused, so the save is too.
        if (::faccessat(folder, target.c_str(), W_OK, 0) != 0) return system_error(errno);
        mode = existing.st_mode & 07777;
    }

    const std::string prefix = save_temporary_prefix(target);
    remove_stale_temporaries(folder, prefix);
    std::string temporary;
    Result<int> created = create_temporary(folder, prefix, temporary);
    if (!created) return make_error(created.error());
    const int fd = *created;
    auto abandon = [&](int code) -> Result<void> {
        ::unlinkat(folder, temporary.c_str(), 0);
        ::close(fd);
        return system_error(code);
    };
    if (!write_all(fd, bytes.data(), bytes.size())) return abandon(errno);
    // The replaced file's owner and group where this process may set them
    // (root replacing a user's file), then its permission bits, which a
    // change of owner may have cleared.
    if (exists && (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())) {
        (void)::fchown(fd, existing.st_uid, existing.st_gid);
    }
    if (::fchmod(fd, mode) != 0) return abandon(errno);
    if (flush_to_disk && ::fsync(fd) != 0) return abandon(errno);
    // A write error some file systems report only on close. A second
    // descriptor keeps the lock until the file is in place, so that no
    // cleaner takes it for a leftover meanwhile.
    const int lock_holder = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lock_holder < 0) return abandon(errno);
    auto give_up = [&](int code) -> Result<void> {
        ::unlinkat(folder, temporary.c_str(), 0);
        ::close(lock_holder);
        return system_error(code);
    };
    if (::close(fd) != 0) return give_up(errno);
    if (int code = place(folder, temporary, target, replace); code != 0) return give_up(code);
    ::close(lock_holder);
    // The rename itself reaches the disk only with its folder.
    if (flush_to_disk) sync_folder(folder);
    return {};
}

}  // namespace

std::string save_temporary_prefix(const std::string& target) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : std::filesystem::path(target).filename().string()) hash = (hash ^ c) * 16777619u;
    return fmt::format(".tavorline-save.{:08x}.", hash);
}

Result<void> write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes, bool flush_to_disk) {
    return write_file(path, bytes, flush_to_disk, true);
}

Result<void> write_new_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    return write_file(path, bytes, true, false);
}

Result<int> open_file_for_reading(const std::string& path, std::uint64_t& size) {
    struct stat info {};
    Result<int> opened = open_regular_file(path, info);
    // Devices and pipes never end or block; only regular files are read.
    if (!opened) {
        if (info.st_mode != 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return make_error("Not a regular file");
        return make_error(opened.error());
    }
    if (static_cast<std::uint64_t>(info.st_size) > kMaxReadBytes) {
        ::close(*opened);
        return system_error(EFBIG);
    }
    size = static_cast<std::uint64_t>(info.st_size);
    return *opened;
}

Result<std::string> read_whole_file(const std::string& path) {
    std::uint64_t too_large = 0;
    return read_whole_file(path, kMaxReadBytes, too_large);
}

Result<std::string> read_whole_file(const std::string& path, std::uint64_t max_bytes,
                                    std::uint64_t& too_large_size) {
    too_large_size = 0;
    std::uint64_t size = 0;
    Result<int> opened = open_file_for_reading(path, size);
    if (!opened) return make_error(opened.error());
    const int fd = *opened;
    if (size > max_bytes) {
        ::close(fd);
        too_large_size = size;
        return system_error(EFBIG);
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int code = errno;
            ::close(fd);
            return system_error(code);
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
        if (content.size() > max_bytes) {
            ::close(fd);
            too_large_size = content.size();
            return system_error(EFBIG);
        }
    }
    ::close(fd);
    return content;
}

}  // namespace tavorline
