#pragma once

#include <optional>
#include <string>

#include "doc/model.h"

namespace tavorline {

// What the file at `path` is now, through links (a write through a link
// replaces its target, so the target is what counts); nothing when there is
// no file there or it cannot be looked at.
std::optional<FileStamp> read_file_stamp(const std::string& path);

}  // namespace tavorline
