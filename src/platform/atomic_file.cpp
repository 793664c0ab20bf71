#include "platform/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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

}  // namespace

Result<void> write_file_atomically(const std::string& path, std::span<const std::uint8_t> bytes, bool flush_to_disk) {
    namespace fs = std::filesystem;
    if (path.empty()) return system_error(ENOENT);
    // The system would see only the part before it, with another extension.
    if (path.find('\0') != std::string::npos) return make_error("the path holds a NUL character");
    fs::path target(path);
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        fs::path resolved = fs::weakly_canonical(target, error);
        if (error) return make_error(error.message());
        target = resolved;
    }
    if (!target.has_filename()) return system_error(EISDIR);

    mode_t mode = new_file_mode();
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) return system_error(EISDIR);
        // The rename would replace a file its owner made read-only; writing
        // in place would be refused, so the save is too.
        if (::access(target.c_str(), W_OK) != 0) return system_error(errno);
        mode = existing.st_mode & 07777;
    }

    fs::path folder = target.parent_path();
    // A fixed short name, so that a long target name cannot make it too long.
    std::string pattern = ((folder.empty() ? fs::path(".") : folder) / ".tavorline-save.XXXXXX").string();
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return system_error(errno);
    auto abandon = [&](int code) -> Result<void> {
        ::close(fd);
        ::unlink(pattern.c_str());
        return system_error(code);
    };
    if (!write_all(fd, bytes.data(), bytes.size())) return abandon(errno);
    if (::fchmod(fd, mode) != 0) return abandon(errno);
    if (flush_to_disk && ::fsync(fd) != 0) return abandon(errno);
    if (::close(fd) != 0) {
        int code = errno;
        ::unlink(pattern.c_str());
        return system_error(code);
    }
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        int code = errno;
        ::unlink(pattern.c_str());
        return system_error(code);
    }
    return {};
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
