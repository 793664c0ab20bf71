#pragma once

// An exclusive lock on a file, so that one process at a time owns what the
// file stands for. The system drops it when the holder ends, however it
// ends (a crash included), so no stale lock is ever left to clear.

#include <memory>
#include <string>

namespace tavorline {

// The lock while the object lives; its descriptor is closed on exec, so a
// program the editor starts does not keep it.
class FileLock {
public:
    explicit FileLock(int fd) : fd_(fd) {}
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    int fd_ = -1;
};

struct LockAttempt {
    std::shared_ptr<FileLock> lock;  // none when not taken
    bool held_elsewhere = false;     // another process holds it
};

// Takes the lock of the file at `path`, making the file (and its folders)
// when missing, through the same checked walk as every file the program
// writes, without waiting. Not taken: `held_elsewhere` tells whether another
// process holds it; otherwise the file could not be made or locked at all.
LockAttempt try_lock_file(const std::string& path);

}  // namespace tavorline
