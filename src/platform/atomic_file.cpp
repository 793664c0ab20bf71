#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include <fmt/format.h>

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

// The kernel's protected-symlinks rule for the links we follow ourselves: a
// link inside a world-writable sticky folder (such as /tmp) is followed only
// when this user or root owns it, so another user cannot plant one there
// that turns our save onto a file of their choosing.
bool may_follow(const std::filesystem::path& link, const struct stat& link_info) {
    std::filesystem::path folder = link.parent_path();
    struct stat folder_info {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &folder_info) != 0) return false;
    bool shared = (folder_info.st_mode & S_ISVTX) && (folder_info.st_mode & S_IWOTH);
    return !shared || link_info.st_uid == ::geteuid() || link_info.st_uid == 0 || link_info.st_uid == folder_info.st_uid;
}

// The file a save lands on: the path, or where its chain of links ends.
// Folders along the way are left to the kernel, which applies the same rule
// when the save walks through them.
Result<std::filesystem::path> save_target(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
        if (!may_follow(target, info)) {
            return make_error(fmt::format("{} is a link in a shared folder that belongs to another user",
                                          target.string()));
        }
        std::string destination(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
        ssize_t length = ::readlink(target.c_str(), destination.data(), destination.size());
        if (length < 0) return system_error(errno);
        destination.resize(static_cast<std::size_t>(length));
        std::filesystem::path next(destination);
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return system_error(ELOOP);
}

// Removes what an interrupted save of the same target left behind: our own
// temporary files of this user, untouched for a few minutes (a save in
// progress elsewhere keeps writing its file).
void remove_stale_temporaries(const std::filesystem::path& folder, const std::string& prefix) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator listing(folder.empty() ? fs::path(".") : folder, error);
    if (error) return;
    const std::time_t now = std::time(nullptr);
    for (; listing != fs::directory_iterator(); listing.increment(error)) {
        if (error) return;
        const fs::path& entry = listing->path();
        if (!entry.filename().string().starts_with(prefix)) continue;
        struct stat info {};
        if (::lstat(entry.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        if (now - info.st_mtime < kStaleTemporarySeconds) continue;
        ::unlink(entry.c_str());
    }
}

void sync_folder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Puts the finished temporary file in place: over the target, or only where
// nothing is yet.
int place(const std::string& temporary, const std::filesystem::path& target, bool replace) {
    if (replace) return ::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without the no-replace rename: a hard link refuses an
    // existing name just as well.
    if (::link(temporary.c_str(), target.c_str()) != 0) return errno;
    ::unlink(temporary.c_str());
    return 0;
}

Result<void> write_file(const std::string& path, std::span<const std::uint8_t> bytes, bool flush_to_disk,
                        bool replace) {
    namespace fs = std::filesystem;
    if (path.empty()) return system_error(ENOENT);
    // The system would see only the part before it, with another extension.
    if (path.find('\0') != std::string::npos) return make_error("the path holds a NUL character");
    auto resolved = save_target(fs::path(path));
    if (!resolved) return make_error(resolved.error());
    fs::path target = std::move(*resolved);
    if (!target.has_filename()) return system_error(EISDIR);

    mode_t mode = new_file_mode();
    struct stat existing {};
    bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode)) return system_error(EISDIR);
        // A device, a pipe or a socket would be replaced by a plain file.
        if (!S_ISREG(existing.st_mode)) return make_error("not a regular file");
        if (!replace) return system_error(EEXIST);
        // The rename would replace a file its owner made read-only; writing
        // in place would be refused, so the save is too.
        if (::access(target.c_str(), W_OK) != 0) return system_error(errno);
        mode = existing.st_mode & 07777;
    }

    fs::path folder = target.parent_path();
    const std::string prefix = save_temporary_prefix(target.string());
    remove_stale_temporaries(folder, prefix);
    // A fixed short name, so that a long target name cannot make it too long.
    std::string pattern = ((folder.empty() ? fs::path(".") : folder) / (prefix + "XXXXXX")).string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return system_error(errno);
    auto abandon = [&](int code) -> Result<void> {
        ::close(fd);
        ::unlink(pattern.c_str());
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
    if (::close(fd) != 0) {
        int code = errno;
        ::unlink(pattern.c_str());
        return system_error(code);
    }
    if (int code = place(pattern, target, replace); code != 0) {
        ::unlink(pattern.c_str());
        return system_error(code);
    }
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

Result<std::string> read_whole_file(const std::string& path) {
    if (path.find('\0') != std::string::npos) return make_error("the path holds a NUL character");
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return system_error(errno);
    struct stat info {};
    int refusal = 0;
    if (::fstat(fd, &info) != 0) refusal = errno;
    else if (S_ISDIR(info.st_mode)) refusal = EISDIR;
    // Devices and pipes never end or block; only regular files are read.
    else if (!S_ISREG(info.st_mode)) refusal = EINVAL;
    else if (static_cast<std::uint64_t>(info.st_size) > kMaxReadBytes) refusal = EFBIG;
    if (refusal != 0) {
        ::close(fd);
        if (refusal == EINVAL) return make_error("Not a regular file");
        return system_error(refusal);
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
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
        if (content.size() > kMaxReadBytes) {
            ::close(fd);
            return system_error(EFBIG);
        }
    }
    ::close(fd);
    return content;
}

}  // namespace tavorline
