/*
 * Resolves the folder of an absolute path with realpath and puts the last name back unchanged, so
 * a file that does not exist yet can still be given its real place.
 */
#include "platform/resolved_path.h"

#include <stdlib.h>

#include <memory>
#include <optional>

namespace tavorline {

namespace {

std::optional<std::string> real_path(const std::string& path) {
    std::unique_ptr<char, decltype(&::free)> resolved(::realpath(path.c_str(), nullptr), &::free);
    if (!resolved) return std::nullopt;
    return std::string(resolved.get());
}

}  // namespace

std::string resolved_file_path(std::string_view path) {
    std::string whole(path);
    if (!whole.starts_with('/') || whole.find('\0') != std::string::npos) return whole;
    const std::size_t slash = whole.rfind('/');
    const std::string name = whole.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return real_path(whole).value_or(whole);
    // For "/a/../b/f" the folder is "/a/../b", which resolves to "/b" if no links are involved,
    // giving "/b/f".
    const std::string folder = slash == 0 ? "/" : whole.substr(0, slash);
    std::optional<std::string> real = real_path(folder);
    if (!real) return whole;
    // A root folder already ends in the separator.
    return *real == "/" ? "/" + name : *real + "/" + name;
}

}  // namespace tavorline
