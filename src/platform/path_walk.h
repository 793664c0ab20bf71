#pragma once

// The checked walk every file the program writes goes through: the path is
// walked one component at a time without letting the system follow any
// link, and each link met, in the folder path as at its end, is followed here
// only when it may be. A link in a world-writable sticky folder (such as
// /tmp) is followed only when this user, root or the folder's owner owns it
// (the kernel's protected-symlinks rule, whatever the kernel's own setting);
// once the walk has passed such a folder, whoever made the folders below it
// may have been anyone, so a later link is followed only when this user or
// root owns it. Each folder passed is held by descriptor, so a folder swapped
// for a link after it was looked at changes nothing. A refused link gives
// "{path} is a link in a shared folder that belongs to another user".

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "base/result.h"

namespace tavorline {

// An open folder descriptor (O_PATH), closed with the object.
struct FolderHandle {
    int fd = -1;
    FolderHandle() = default;
    explicit FolderHandle(int descriptor) : fd(descriptor) {}
    FolderHandle(FolderHandle&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle();
};

// Where a file write lands: an open folder and a name in it that is no link
// (or not there yet). A path ending in "/" or ".." names a folder (EISDIR).
// Errors carry the system's text alone, or the refusal above.
struct SaveTarget {
    FolderHandle folder;
    std::string name;
};
Result<SaveTarget> resolve_save_target(const std::string& path);

// Walks the path as a folder, making the folders that are missing (with the
// default permissions less the umask), and returns the last one. Refuses the
// same links as resolve_save_target, and anything on the way that is no
// folder (ENOTDIR).
Result<FolderHandle> make_folders(const std::string& path);

// Walks the path as a folder that is there already, making nothing, and
// returns it: for renaming within a folder by the rule above.
Result<FolderHandle> open_folder(const std::string& path);

// The names in an open folder (a FolderHandle's, or any descriptor of
// one), "." and ".." left out, in the order the file system lists them.
// Errors carry the system's text alone.
Result<std::vector<std::string>> folder_entry_names(int folder_fd);

// Opens a regular file for reading by the same walk, so a read below a
// shared folder follows only the links a write there would follow. The name
// at the end is looked at before it is opened: a folder is refused with the
// system's EISDIR text and anything else that is no regular file (a FIFO, a
// device, a socket) with "not a regular file", neither of them opened. The
// file is then opened without following a link, without waiting on a FIFO
// and without becoming the controlling terminal, and must still be the file
// looked at. `info` is the status of what the path names, also when it is
// refused (zeroed when the walk did not reach it); the descriptor is the
// caller's to close.
Result<int> open_regular_file(const std::string& path, struct stat& info);

}  // namespace tavorline
