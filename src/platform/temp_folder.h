#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace tavorline {

// A new folder that only this user can enter (mode 0700), made with mkdtemp
// under TMPDIR (or /tmp). Errors carry the system's text alone.
Result<std::string> make_private_temp_folder();

// True while the path is a real folder (not a link), owned by this user, that
// nobody else may enter.
bool is_private_folder(const std::string& path);

// Creates or replaces a file without following a link at its name; mode 0600.
Result<void> write_private_file(const std::string& path, std::string_view content);

}  // namespace tavorline
