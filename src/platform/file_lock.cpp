#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/path_walk.h"

namespace tavorline {

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

LockAttempt try_lock_file(const std::string& path) {
    std::filesystem::path file(path);
    Result<FolderHandle> folder = make_folders(file.parent_path().string());
    if (!folder) return {};
    const std::string name = file.filename().string();
    const int fd = ::openat(folder->fd, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return {nullptr, held};
    }
    return {std::make_shared<FileLock>(fd), false};
}

}  // namespace tavorline
