#include "platform/file_lock.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "platform/path_walk.h"

namespace tavorline {

namespace {

// What an entry that is no lock file is, as the status names it.
std::string entry_kind(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISLNK(info.st_mode)) return "a link";
    if (S_ISFIFO(info.st_mode)) return "a pipe";
    if (S_ISSOCK(info.st_mode)) return "a socket";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
    return "a file that cannot be opened";
}

// Renames the entry `name` of the folder to `aside` or the first free
// "aside.N"; gives the name it took.
Result<std::string> move_aside(int folder, const std::string& name, const std::string& aside) {
    int last_error = 0;
    for (int n = 0; n < 100; ++n) {
        const std::string target = n == 0 ? aside : fmt::format("{}.{}", aside, n);
        if (::renameat2(folder, name.c_str(), folder, target.c_str(), RENAME_NOREPLACE) == 0) return target;
        last_error = errno;
        if (last_error != EEXIST) break;
    }
    return make_error(std::strerror(last_error));
}

// Locks the open descriptor without waiting, into the attempt; the
// descriptor is closed unless taken.
void lock_descriptor(int fd, const std::string& path, LockAttempt& attempt, bool folder = false) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        attempt.held_elsewhere = error == EWOULDBLOCK;
        if (!attempt.held_elsewhere) attempt.error = std::strerror(error);
        return;
    }
    attempt.lock = std::make_shared<FileLock>(fd, path, folder);
}

}  // namespace

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileLock::still_in_place() const {
    // A folder's name is followed by the walk that reached it, as it was
    // then (a folder reached through a link stays in place); a lock file's
    // own name never is.
    struct stat named {};
    if (folder_) {
        Result<FolderHandle> folder = open_folder(path_);
        if (!folder || ::fstat(folder->fd, &named) != 0) return false;
    } else {
        const std::filesystem::path file(path_);
        Result<FolderHandle> folder = open_folder(file.parent_path().string());
        if (!folder || ::fstatat(folder->fd, file.filename().c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
    }
    struct stat held {};
    return ::fstat(fd_, &held) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

LockAttempt try_lock_file(const std::string& path, const std::string& aside) {
    LockAttempt attempt;
    const std::filesystem::path file(path);
    Result<FolderHandle> folder = make_folders(file.parent_path().string());
    if (!folder) {
        attempt.error = folder.error();
        return attempt;
    }
    const std::string name = file.filename().string();
    const std::string aside_name = std::filesystem::path(aside).filename().string();
    // Looked at before it is opened: anything but a regular file is never
    // opened (a pipe would block, a device could act), and a link never
    // followed.
    struct stat info {};
    int fd = -1;
    std::optional<std::string> unlockable;
    if (::fstatat(folder->fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(info.st_mode)) {
            unlockable = entry_kind(info);
        } else {
            fd = ::openat(folder->fd, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            // Swapped for a link or another entry meanwhile, it is looked at again below.
            if (fd < 0 && (errno == EACCES || errno == EPERM)) unlockable = entry_kind(info);
        }
    }
    if (unlockable) {
        Result<std::string> moved = move_aside(folder->fd, name, aside_name);
        if (!moved) {
            attempt.error = fmt::format("{} is {} and could not be moved aside: {}", name, *unlockable, moved.error());
            return attempt;
        }
        attempt.set_aside_what = std::move(unlockable);
        attempt.set_aside = (file.parent_path() / *moved).string();
    }
    if (fd < 0) fd = ::openat(folder->fd, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        attempt.error = std::strerror(errno);
        return attempt;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        attempt.error = fmt::format("{} is not a regular file", name);
        return attempt;
    }
    lock_descriptor(fd, path, attempt);
    return attempt;
}

LockAttempt try_lock_folder(const std::string& path) {
    LockAttempt attempt;
    Result<FolderHandle> folder = make_folders(path);
    if (!folder) {
        attempt.error = folder.error();
        return attempt;
    }
    // The walk's descriptor cannot hold a lock: the folder it reached is
    // opened for reading through it, so no link is followed on the way.
    const int fd = ::openat(folder->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        attempt.error = std::strerror(errno);
        return attempt;
    }
    lock_descriptor(fd, path, attempt, true);
    return attempt;
}

}  // namespace tavorline
