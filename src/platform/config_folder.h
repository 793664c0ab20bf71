#pragma once

#include <filesystem>
#include <optional>

namespace tavorline {

// The user's configuration folder: APPDATA when set, else XDG_CONFIG_HOME,
// else ~/.config; nothing when none of these is known.
std::optional<std::filesystem::path> user_config_base();

// The program's own folder inside it, "<base>/Tavorline".
std::optional<std::filesystem::path> program_config_folder();

}  // namespace tavorline
