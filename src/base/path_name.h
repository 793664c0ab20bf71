#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavorline {

// The last component of the path (only "/" separates: a "\" is part of a
// name), trailing separators and "." components ignored; nothing for a root
// or "..".
std::optional<std::string> path_file_name(std::string_view path);

// The file name as a document's name, which is text: the name itself when it
// is UTF-8, else its bytes escaped as the command line prints them
// ("caf\xe9.png"). Nothing when the path has no file name.
std::optional<std::string> document_name_from_path(std::string_view path);

// The file name, or the whole path when it has none, as the window shows a
// file: escaped as the command line prints it (terminal_safe), control
// characters as "\n" or "\x1b" and bytes that are not UTF-8 as "\xNN", so a
// name never breaks a line (Open Recent, the jump list, the Replace
// question, the workspace's messages).
std::string shown_file_name(std::string_view path);

// The path as an absolute one: kept as it is when it starts with "/", else
// put after `folder` (an absolute folder) with its "." components dropped.
// Bytes stay as they are and nothing on disk is looked at: no link is
// followed and ".." stays, since a link before it decides where it leads.
// With no folder given the path is kept as it is.
std::string absolute_path_in(std::string_view folder, std::string_view path);

}  // namespace tavorline
