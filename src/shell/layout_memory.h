#pragma once

// The toolkit's layout memory (imgui.ini: window places and sizes), read and
// written here rather than by the toolkit, whose own writer opens the file by
// name and follows any link: like every file the window writes, it goes
// through the checked walk (platform/path_walk.h).

#include <filesystem>
#include <string>

namespace tavorline {

// Makes the file's folder and loads what the file holds into the toolkit.
// The path to write to, or empty when the folder cannot be made (the layout
// is then not kept).
std::string open_layout_memory(const std::filesystem::path& file);

// Writes the layout memory when the toolkit asks for it, or always with
// `now` (as the window closes); nothing without a path.
void save_layout_memory(const std::string& path, bool now = false);

}  // namespace tavorline
