/*
 * Handles paths as bytes split at "/", without looking at the disk: it finds the last component,
 * turns it into text for a document name or for display, and joins a relative path to a folder.
 * Both text forms start from the same component search.
 */
#include "base/path_name.h"

#include <vector>

#include "base/utf8.h"

namespace tavorline {

std::optional<std::string> path_file_name(std::string_view path) {
    std::vector<std::string_view> components;
    std::size_t start = 0;
    // The index runs one past the end, so the last component is closed too although no separator
    // follows it.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string_view part = path.substr(start, i - start);
            if (!part.empty() && part != ".") components.push_back(part);
            start = i + 1;
        }
    }
    if (components.empty() || components.back() == "..") return std::nullopt;
    return std::string(components.back());
}

std::optional<std::string> document_name_from_path(std::string_view path) {
    std::optional<std::string> name = path_file_name(path);
    if (name && !is_valid_utf8(*name)) return terminal_safe(*name);
    return name;
}

std::string shown_file_name(std::string_view path) {
    return terminal_safe(path_file_name(path).value_or(std::string(path)));
}

std::string absolute_path_in(std::string_view folder, std::string_view path) {
    if (folder.empty() || path.starts_with('/')) return std::string(path);
    std::string absolute(folder);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        std::string_view part = path.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == ".") continue;
        // A root folder already ends in the separator: "/" with "a/./b" gives "/a/b", not "//a/b".
        if (!absolute.ends_with('/')) absolute += '/';
        absolute += part;
    }
    return absolute;
}

}  // namespace tavorline
