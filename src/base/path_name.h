#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavorline {

// The last component of the path ("/" and "\" both separate), trailing
// separators and "." components ignored; nothing for a root or "..".
std::optional<std::string> path_file_name(std::string_view path);

}  // namespace tavorline
