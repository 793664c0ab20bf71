#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavorline {

// The last component of the path ("/" and "\" both separate), trailing
// separators and "." components ignored; nothing for a root or "..".
std::optional<std::string> path_file_name(std::string_view path);

// The file name as a document's name, which is text: the name itself when it
// is UTF-8, else its bytes escaped as the command line prints them
// ("caf\xe9.png"). Nothing when the path has no file name.
std::optional<std::string> document_name_from_path(std::string_view path);

}  // namespace tavorline
