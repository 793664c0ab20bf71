#pragma once

// An exclusive lock on a file, so that one process at a time owns what the
// file stands for. The system drops it when the holder ends, however it
// ends (a crash included), so no stale lock is ever left to clear.

#include <memory>
#include <optional>
#include <string>

namespace tavorline {

// The lock while the object lives; its descriptor is closed on exec, so a
// program the editor starts does not keep it.
class FileLock {
public:
    // `folder`: the lock of a folder itself, whose name may be a link to it.
    FileLock(int fd, std::string path, bool folder = false) : fd_(fd), path_(std::move(path)), folder_(folder) {}
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    const std::string& path() const { return path_; }
    // The file at the lock's name is still the one locked: not removed,
    // moved or replaced since (a lock on a file no name leads to guards
    // nothing, as another process makes a new one there). A folder's name is
    // followed as it was when the lock was taken, a link to it included.
    bool still_in_place() const;

private:
    int fd_ = -1;
    std::string path_;
    bool folder_ = false;
};

struct LockAttempt {
    std::shared_ptr<FileLock> lock;  // none when not taken
    bool held_elsewhere = false;     // another process holds it
    // Why it could not be made or locked at all, when neither taken nor held.
    std::string error;
    // What stood at the lock's name and could not be locked (a folder, a
    // link, a file that cannot be opened, any other kind of entry), moved
    // to `set_aside` before the lock was made anew: what it was ("a
    // folder") and where it is now.
    std::optional<std::string> set_aside_what;
    std::string set_aside;
};

// Takes the lock of the file at `path`, making the file (and its folders)
// when missing, through the same checked walk as every file the program
// writes, without waiting and without following a link at its name. An
// entry there that cannot be locked is renamed to `aside` first (or to
// `aside` with ".1", ".2" … after it when that name is taken); a link is
// moved as the link, its target left alone. Not taken: `held_elsewhere`
// tells whether another process holds it; otherwise `error` says why.
LockAttempt try_lock_file(const std::string& path, const std::string& aside);

// Takes the lock of the folder at `path` itself (made with its parents when
// missing, by the same checked walk), without waiting. Unlike a lock file's,
// this claim cannot be taken away by removing, renaming or replacing a name
// inside the folder: it lasts while the holder does. Not taken:
// `held_elsewhere` tells whether another process holds it; otherwise
// `error` says why (a folder this user may not read).
LockAttempt try_lock_folder(const std::string& path);

}  // namespace tavorline
