/*
 * Takes the first non-empty of three environment variables as the base and appends the program's
 * folder; it only builds paths and creates nothing on disk.
 */
#include "platform/config_folder.h"

#include <cstdlib>

namespace tavorline {

namespace {

std::optional<std::filesystem::path> non_empty_environment(const char* name) {
    const char* value = std::getenv(name);
    // An empty value counts as unset, so the next variable is tried.
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
}

}  // namespace

std::optional<std::filesystem::path> user_config_base() {
    if (auto appdata = non_empty_environment("APPDATA")) return appdata;
    if (auto xdg = non_empty_environment("XDG_CONFIG_HOME")) return xdg;
    if (auto home = non_empty_environment("HOME")) return *home / ".config";
    return std::nullopt;
}

std::optional<std::filesystem::path> program_config_folder() {
    auto base = user_config_base();
    if (!base) return std::nullopt;
    return *base / "Tavorline";
}

}  // namespace tavorline
