#pragma once

#include <string>
#include <string_view>

namespace tavorline {

// An absolute path as the file it names now: its folder with "." and ".."
// taken out and links followed, then the file's own name as its bytes
// stand (a link there is the file and is not followed). A path ending in a
// separator, "." or ".." is a folder and resolved whole. When the folder
// cannot be resolved (gone, not reachable), the path is given back as it is.
std::string resolved_file_path(std::string_view path);

}  // namespace tavorline
