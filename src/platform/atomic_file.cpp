#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <utility>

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
// when this user or root owns it, or the folder's owner does, so another user
// cannot plant one there that turns our save onto a file of their choosing.
bool may_follow(const struct stat& folder_info, const struct stat& link_info) {
    bool shared = (folder_info.st_mode & S_ISVTX) && (folder_info.st_mode & S_IWOTH);
    return !shared || link_info.st_uid == ::geteuid() || link_info.st_uid == 0 || link_info.st_uid == folder_info.st_uid;
}

std::deque<std::string> path_parts(const std::string& path) {
    std::deque<std::string> parts;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(begin, end - begin);
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        begin = end + 1;
    }
    return parts;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

struct FolderHandle {
    int fd = -1;
    FolderHandle() = default;
    explicit FolderHandle(int descriptor) : fd(descriptor) {}
    FolderHandle(FolderHandle&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    FolderHandle& operator=(FolderHandle&& other) noexcept {
        if (this != &other) {
            if (fd >= 0) ::close(fd);
            fd = std::exchange(other.fd, -1);
        }
        return *this;
    }
    ~FolderHandle() {
        if (fd >= 0) ::close(fd);
    }
};

FolderHandle open_start(bool absolute) {
    return FolderHandle(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Where a save lands: an open folder and a name in it that is no link (or not
// there yet). The folder is walked one component at a time without letting
// the system follow any link, and each link met, in the folder path as at
// its end, is followed here only under the rule above, so a link planted
// anywhere along the path in a shared folder cannot redirect the save, nor
// can a folder swapped for a link after it was looked at.
struct SaveTarget {
    FolderHandle folder;
    std::string name;
};

Result<SaveTarget> resolve_save_target(const std::string& path) {
    std::deque<std::string> rest = path_parts(path);
    if (path.back() == '/' || rest.empty() || rest.back() == "..") return system_error(EISDIR);
    FolderHandle folder = open_start(path.front() == '/');
    if (folder.fd < 0) return system_error(errno);
    std::string walked = path.front() == '/' ? "/" : "";
    int links = 0;
    while (!rest.empty()) {
        std::string part = std::move(rest.front());
        rest.pop_front();
        const bool last = rest.empty();
        if (part == "..") {
            if (last) return system_error(EISDIR);
            FolderHandle up(::openat(folder.fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (up.fd < 0) return system_error(errno);
            folder = std::move(up);
            walked = joined(walked, part);
            continue;
        }
        struct stat info {};
        if (::fstatat(folder.fd, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (last && errno == ENOENT) return SaveTarget{std::move(folder), std::move(part)};
            return system_error(errno);
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > 40) return system_error(ELOOP);
            struct stat folder_info {};
            if (::fstat(folder.fd, &folder_info) != 0) return system_error(errno);
            if (!may_follow(folder_info, info)) {
                return make_error(fmt::format("{} is a link in a shared folder that belongs to another user",
                                              joined(walked, part)));
            }
            std::string destination(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
            ssize_t length = ::readlinkat(folder.fd, part.c_str(), destination.data(), destination.size());
            if (length < 0) return system_error(errno);
            destination.resize(static_cast<std::size_t>(length));
            if (destination.empty()) return system_error(ENOENT);
            std::deque<std::string> inner = path_parts(destination);
            // A link ending in a folder name or "/" names a folder, not a file.
            if (last && (destination.back() == '/' || inner.empty() || inner.back() == "..")) {
                return system_error(EISDIR);
            }
            rest.insert(rest.begin(), inner.begin(), inner.end());
            if (destination.front() == '/') {
                folder = open_start(true);
                if (folder.fd < 0) return system_error(errno);
                walked.assign(1, '/');
            }
            continue;
        }
        if (last) return SaveTarget{std::move(folder), std::move(part)};
        if (!S_ISDIR(info.st_mode)) return system_error(ENOTDIR);
        FolderHandle next(::openat(folder.fd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.fd < 0) {
            // Swapped for a link since it was looked at: look again.
            if ((errno == ELOOP || errno == ENOTDIR) && links < 40) {
                ++links;
                rest.push_front(std::move(part));
                continue;
            }
            return system_error(errno);
        }
        folder = std::move(next);
        walked = joined(walked, part);
    }
    return system_error(EISDIR);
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

// The process id a temporary file's name carries, or 0 for a name of another
// form.
pid_t writer_of(const std::string& name, const std::string& prefix) {
    std::size_t dot = name.find('.', prefix.size());
    if (dot == std::string::npos || dot == prefix.size() || dot - prefix.size() > 9) return 0;
    pid_t pid = 0;
    for (std::size_t i = prefix.size(); i < dot; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

bool process_alive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes what an interrupted save of the same target left behind: this
// user's temporary files of the target that no live writer holds. A writer
// keeps a lock on its temporary file while it writes; a file nobody holds
// is still left while the process named in it lives, since it may not have
// taken its lock yet. Files named in an older form carry no process id and
// are left until they are a few minutes old.
void remove_stale_temporaries(int folder_fd, const std::string& prefix) {
    int listing_fd = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing_fd < 0) return;
    DIR* listing = ::fdopendir(listing_fd);
    if (listing == nullptr) {
        ::close(listing_fd);
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        struct stat info {};
        if (::fstatat(folder_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid()) {
            continue;
        }
        pid_t writer = writer_of(name, prefix);
        if (writer == 0) {
            if (now - info.st_mtime >= kStaleTemporarySeconds) ::unlinkat(folder_fd, name.c_str(), 0);
            continue;
        }
        int fd = ::openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && !process_alive(writer)) ::unlinkat(folder_fd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(listing);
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
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporary_name(prefix);
        fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return system_error(errno);
    }
    if (fd < 0) return system_error(EEXIST);
    // Held until the file is renamed or removed, so that a save of the same
    // target elsewhere knows it is no stale leftover.
    (void)::flock(fd, LOCK_EX);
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
    // A write error some file systems report only on close. The lock goes
    // with it; the process id in the name still marks the file as live.
    if (::close(fd) != 0) {
        int code = errno;
        ::unlinkat(folder, temporary.c_str(), 0);
        return system_error(code);
    }
    if (int code = place(folder, temporary, target, replace); code != 0) {
        ::unlinkat(folder, temporary.c_str(), 0);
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

Result<int> open_file_for_reading(const std::string& path, std::uint64_t& size) {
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
    size = static_cast<std::uint64_t>(info.st_size);
    return fd;
}

Result<std::string> read_whole_file(const std::string& path) {
    std::uint64_t size = 0;
    Result<int> opened = open_file_for_reading(path, size);
    if (!opened) return make_error(opened.error());
    const int fd = *opened;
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
        if (content.size() > kMaxReadBytes) {
            ::close(fd);
            return system_error(EFBIG);
        }
    }
    ::close(fd);
    return content;
}

}  // namespace tavorline
