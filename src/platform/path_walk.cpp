/*
 * Resolves paths by hand, one component at a time, from a descriptor of "/" or of the working
 * directory. walk does this for resolve_save_target, make_folders and open_folder, which differ in
 * the WalkEnd they pass, and open_regular_file runs it afresh for each attempt. The components
 * still to visit wait in a deque, and a followed link puts its destination at the front, so plain
 * names, links and second looks all pass through the same loop and the same checks.
 */
#include "platform/path_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>

#include <fmt/format.h>

namespace tavorline {

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
    // Without this test a self-assignment would close the descriptor and then keep its number.
    if (this != &other) {
        if (fd >= 0) ::close(fd);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

FolderHandle::~FolderHandle() {
    if (fd >= 0) ::close(fd);
}

namespace {

// Links followed, folders made and swaps looked at again, at most.
constexpr int kMostSteps = 40;

Error system_error(int code) { return make_error(std::strerror(code)); }

bool is_shared(const struct stat& folder_info) {
    return (folder_info.st_mode & S_ISVTX) && (folder_info.st_mode & S_IWOTH);
}

// The rule of the header: `below_shared` when a shared folder was passed on
// the way to the one holding the link.
bool may_follow(const struct stat& folder_info, const struct stat& link_info, bool below_shared) {
    if (link_info.st_uid == ::geteuid() || link_info.st_uid == 0) return true;
    if (below_shared) return false;
    // In a /tmp owned by root, user 1000 is refused a link made by user 1001; in a folder that is
    // not shared the same link is followed.
    return !is_shared(folder_info) || link_info.st_uid == folder_info.st_uid;
}

// Drops empty parts and "." but keeps "..", whose meaning depends on the links walked before it:
// "/a//./b/../c/" gives a, b, "..", c. The trailing slash is lost here, so callers that care about
// it must look at the raw string.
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

FolderHandle open_start(bool absolute) {
    return FolderHandle(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Whether a folder above the start of a relative path is shared: the walk
// from there has passed it too, before the program was started in it.
bool start_below_shared(int start) {
    struct stat here {};
    if (::fstat(start, &here) != 0) return false;
    FolderHandle current;
    int fd = start;
    // Only folders above the start are tested here. The start itself is tested by walk when it
    // steps down from it.
    for (int depth = 0; depth < 4096; ++depth) {
        FolderHandle up(::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat above {};
        if (up.fd < 0 || ::fstat(up.fd, &above) != 0) return false;
        // At the root ".." leads back to the root, so the same device and inode twice in a row
        // mean the top was reached.
        if (above.st_dev == here.st_dev && above.st_ino == here.st_ino) return false;
        if (is_shared(above)) return true;
        here = above;
        // The level just opened has to stay open for the next "..", while the assignment closes
        // the one below it. The start descriptor belongs to the caller and is only borrowed.
        current = std::move(up);
        fd = current.fd;
    }
    return false;
}

enum class WalkEnd { File, Folder, ExistingFolder };

// Walks to the folder holding a file (File: the last name is returned, not
// looked into) or to a folder itself (Folder: missing folders are made;
// ExistingFolder: none is; the name returned is empty).
Result<SaveTarget> walk(const std::string& path, WalkEnd end) {
    if (path.empty()) return system_error(ENOENT);
    std::deque<std::string> rest = path_parts(path);
    // The raw path is tested for the slash that path_parts drops. A path such as "/" or "." leaves
    // no parts at all and so names a folder too.
    if (end == WalkEnd::File && (path.back() == '/' || rest.empty() || rest.back() == "..")) {
        return system_error(EISDIR);
    }
    const bool absolute = path.front() == '/';
    FolderHandle folder = open_start(absolute);
    if (folder.fd < 0) return system_error(errno);
    bool below_shared = !absolute && start_below_shared(folder.fd);
    std::string walked = absolute ? "/" : "";
    int links = 0;
    int retries = 0;
    // On each turn `folder` is the open folder in which the next part is looked up. `walked` is
    // only its spelling for the refusal message and is not used to open anything.
    while (!rest.empty()) {
        std::string part = std::move(rest.front());
        rest.pop_front();
        // Worked out anew on each turn, because a link at the end can add parts and the last of
        // those then becomes the last name.
        const bool last = end == WalkEnd::File && rest.empty();
        if (part == "..") {
            if (last) return system_error(EISDIR);
            // Opened from the descriptor, so ".." is the real parent of the folder reached through
            // any links, not the text before it. below_shared stays set when the walk goes up.
            FolderHandle up(::openat(folder.fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (up.fd < 0) return system_error(errno);
            folder = std::move(up);
            walked = joined(walked, part);
            continue;
        }
        struct stat info {};
        if (::fstatat(folder.fd, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            // A file that is not there yet is a valid target; a missing folder on the way is not,
            // unless folders are to be made.
            if (errno == ENOENT && last) return SaveTarget{std::move(folder), std::move(part)};
            // The counter runs over the whole walk and is shared with the swap case below. A
            // folder just made is put back and looked at like any other, so a link placed there
            // instead still meets the link rule.
            if (errno == ENOENT && end == WalkEnd::Folder && ++retries <= kMostSteps) {
                // Made by someone else meanwhile is as good; then look again.
                if (::mkdirat(folder.fd, part.c_str(), 0777) != 0 && errno != EEXIST) return system_error(errno);
                rest.push_front(std::move(part));
                continue;
            }
            return system_error(errno);
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > kMostSteps) return system_error(ELOOP);
            struct stat folder_info {};
            if (::fstat(folder.fd, &folder_info) != 0) return system_error(errno);
            if (!may_follow(folder_info, info, below_shared)) {
                return make_error(fmt::format("{} is a link in a shared folder that belongs to another user",
                                              joined(walked, part)));
            }
            // st_size is the length of the link's text, and 256 stands in where the file system
            // reports zero, as /proc does. For "../data" that is 7, so the buffer holds 8 bytes
            // and is cut to the 7 that readlinkat returns.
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
            // With "c" still to visit, a link to "x/y" leaves x, y, c. A relative destination goes
            // on from the folder holding the link, so `folder` stays as it is.
            rest.insert(rest.begin(), inner.begin(), inner.end());
            if (destination.front() == '/') {
                // A link that may be followed chose where the walk goes on.
                folder = open_start(true);
                if (folder.fd < 0) return system_error(errno);
                walked.assign(1, '/');
                // The folders from "/" on are each looked at as they are left, so a shared one on
                // the new way sets this again.
                below_shared = false;
            }
            continue;
        }
        // The name is handed back whatever it is, so a caller that needs a regular file must test
        // the type itself.
        if (last) return SaveTarget{std::move(folder), std::move(part)};
        if (!S_ISDIR(info.st_mode)) return system_error(ENOTDIR);
        // O_NOFOLLOW covers the gap since fstatat: a link put here meanwhile makes the open fail
        // instead of being followed.
        FolderHandle next(::openat(folder.fd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.fd < 0) {
            // Swapped for a link since it was looked at: look again.
            if ((errno == ELOOP || errno == ENOTDIR) && ++retries <= kMostSteps) {
                rest.push_front(std::move(part));
                continue;
            }
            return system_error(errno);
        }
        // This looks at the folder being left, not the one entered. A link directly in /tmp is
        // therefore judged with the folder owner's exception, but one in /tmp/a without it.
        struct stat folder_info {};
        if (::fstat(folder.fd, &folder_info) != 0) return system_error(errno);
        below_shared = below_shared || is_shared(folder_info);
        folder = std::move(next);
        walked = joined(walked, part);
    }
    if (end != WalkEnd::File) return SaveTarget{std::move(folder), {}};
    return system_error(EISDIR);
}

}  // namespace

Result<SaveTarget> resolve_save_target(const std::string& path) { return walk(path, WalkEnd::File); }

Result<FolderHandle> make_folders(const std::string& path) {
    auto walked = walk(path, WalkEnd::Folder);
    if (!walked) return make_error(walked.error());
    return std::move(walked->folder);
}

Result<FolderHandle> open_folder(const std::string& path) {
    auto walked = walk(path, WalkEnd::ExistingFolder);
    if (!walked) return make_error(walked.error());
    return std::move(walked->folder);
}

Result<int> open_regular_file(const std::string& path, struct stat& info) {
    info = {};
    // c_str() would end at the NUL, and a shorter path than the one given would be opened.
    if (path.find('\0') != std::string::npos) return make_error("the path holds a NUL character");
    for (int attempt = 0; attempt <= kMostSteps; ++attempt) {
        // The whole walk is repeated, because a link that has appeared at the end must be judged
        // by the link rule, which only walk applies.
        auto walked = walk(path, WalkEnd::File);
        if (!walked) return make_error(walked.error());
        // Both the descriptor number and the name are borrowed from `walked` and are valid only
        // within this attempt.
        const int folder = walked->folder.fd;
        const char* name = walked->name.c_str();
        // walk accepts a last name that does not exist, so a missing file first shows up as an
        // error here.
        if (::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            const int code = errno;
            info = {};
            return system_error(code);
        }
        // A link here was put in since the walk looked: walk again.
        if (S_ISLNK(info.st_mode)) continue;
        if (S_ISDIR(info.st_mode)) return system_error(EISDIR);
        if (!S_ISREG(info.st_mode)) return make_error("not a regular file");
        const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ELOOP) continue;
            return system_error(errno);
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0) {
            // close may change errno, so the code is taken before it.
            const int code = errno;
            ::close(fd);
            return system_error(code);
        }
        // Swapped for another file between the look and the open: look again.
        if (opened.st_dev != info.st_dev || opened.st_ino != info.st_ino || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            continue;
        }
        // The caller gets the status of the open descriptor, so size and times belong to the very
        // file it will read.
        info = opened;
        return fd;
    }
    return system_error(ELOOP);
}

Result<std::vector<std::string>> folder_entry_names(int folder_fd) {
    // An O_PATH descriptor cannot be read, so the folder is opened again through ".". The listing
    // then owns this second descriptor, and the caller's stays open.
    const int listing_fd = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing_fd < 0) return make_error(std::strerror(errno));
    DIR* listing = ::fdopendir(listing_fd);
    if (listing == nullptr) {
        // A failed fdopendir leaves the descriptor with this function, which has to close it;
        // after success closedir does so.
        const int code = errno;
        ::close(listing_fd);
        return make_error(std::strerror(code));
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(listing);
    return names;
}

}  // namespace tavorline
