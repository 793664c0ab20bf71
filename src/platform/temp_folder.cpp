/*
 * Makes folders and files meant for this user alone and tests whether a folder still is one. The
 * functions share no state and pass paths as plain strings.
 */
#include "platform/temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavorline {

Result<std::string> make_private_temp_folder() {
    const char* base = std::getenv("TMPDIR");
    // An empty or relative TMPDIR counts as unset.
    std::string root = base && *base == '/' ? base : "/tmp";
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // mkdtemp replaces the six X's in place, so this string becomes the result. TMPDIR
    // "/var/tmp//" and user 1000 give "/var/tmp/tavorline-1000-" and six characters.
    std::string pattern = root + "/tavorline-" + std::to_string(::geteuid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) return make_error(std::strerror(errno));
    return pattern;
}

bool is_private_folder(const std::string& path) {
    struct stat info {};
    // Mode 0750 leaves 050 under the mask and fails; 0700 leaves 0.
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

Result<void> write_private_file(const std::string& path, std::string_view content) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return make_error(std::strerror(errno));
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            int code = errno;
            ::close(fd);
            return make_error(std::strerror(code));
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // close can report a write error that came late, so it counts as a failure.
    if (::close(fd) != 0) return make_error(std::strerror(errno));
    return {};
}

}  // namespace tavorline
