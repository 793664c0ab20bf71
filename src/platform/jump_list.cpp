/*
 * Turns the recent paths into link entries that start the program with one argument string each.
 * update_jump_list hands build_jump_list the running program's path and a file check based on
 * stat, and build_jump_list relies on those two parameters alone to learn about the program and
 * the disk.
 */
#include "platform/jump_list.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "base/path_name.h"

namespace tavorline {

namespace {

std::string running_program() {
    char buffer[PATH_MAX];
    // readlink writes no terminating NUL, so the string is built from the returned length.
    ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "tavorline";
    return std::string(buffer, static_cast<std::size_t>(length));
}

bool regular_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

JumpList build_jump_list(const std::vector<std::string>& recent_paths, const std::string& program,
                         const std::function<bool(const std::string&)>& is_regular_file) {
    JumpList list;
    list.has_recent_category = !recent_paths.empty();
    for (const std::string& path : recent_paths) {
        // The limit counts entries kept, not paths looked at: of 12 paths whose first 3 are gone,
        // the other 9 are listed.
        if (list.recent.size() >= kJumpListRecentLimit) break;
        if (!is_regular_file(path)) continue;
        list.recent.push_back({program, "\"" + path + "\"", shown_file_name(path)});
    }
    list.tasks.push_back({program, "--new", "New Document"});
    list.tasks.push_back({program, "--about", "About Tavorline"});
    return list;
}

JumpList update_jump_list(const std::vector<std::string>& recent_paths) {
    return build_jump_list(recent_paths, running_program(), regular_file);
}

}  // namespace tavorline
