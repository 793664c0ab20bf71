#pragma once

// A new private folder for a test's files. A folder that cannot be made (a
// full disk, a temporary folder that is not writable) fails the test with
// the reason rather than handing out an empty path.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tavorline::testing {

inline std::filesystem::path make_scratch_folder(const std::filesystem::path& base, const std::string& prefix) {
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        throw std::runtime_error("could not make a folder " + pattern + ": " + std::strerror(errno));
    }
    return pattern;
}

inline std::filesystem::path make_scratch_folder(const std::string& prefix = "tavorline-test") {
    return make_scratch_folder(std::filesystem::temp_directory_path(), prefix);
}

}  // namespace tavorline::testing
