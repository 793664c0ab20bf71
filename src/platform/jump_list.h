#pragma once

// The taskbar jump list: recent documents and two tasks that start the
// program with a desktop option. The Windows shell shows it; on Linux the
// entries are only built and kept, and nothing is shown.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tavorline {

inline constexpr const char* kAppUserModelId = "Tavorline.Editor";
inline constexpr std::size_t kJumpListRecentLimit = 10;

// One shell link: the program started with the arguments, shown as the title.
struct JumpListLink {
    std::string program;
    std::string arguments;
    std::string title;

    friend bool operator==(const JumpListLink&, const JumpListLink&) = default;
};

struct JumpList {
    // The "Recent Documents" category exists once any path was recent, even
    // when none of them still exists.
    bool has_recent_category = false;
    std::vector<JumpListLink> recent;
    std::vector<JumpListLink> tasks;

    friend bool operator==(const JumpList&, const JumpList&) = default;
};

// The entries for the recent paths in order: only paths that are regular
// files now, at most ten, each with its quoted path as argument and its file
// name (bytes that are not UTF-8 escaped, as the window shows them) as title; then the tasks "New Document"
// (--new) and "About Tavorline" (--about).
JumpList build_jump_list(const std::vector<std::string>& recent_paths, const std::string& program,
                         const std::function<bool(const std::string&)>& is_regular_file);

// Rebuilds the jump list from the whole recent list and returns the entries.
// There is no taskbar jump list on Linux, so nothing more happens.
JumpList update_jump_list(const std::vector<std::string>& recent_paths);

}  // namespace tavorline
