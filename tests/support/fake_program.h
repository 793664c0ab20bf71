/*
 * A FakeProgram owns a TemporaryFolder, writes its script there and puts that folder in front of
 * PATH. Its destructor body restores PATH before the member folder is deleted, so PATH is not left
 * naming a removed folder. PATH belongs to the whole process, so overlapping objects must end in
 * reverse order of creation.
 */
#pragma once

// Puts a shell script under a program's name first on PATH for the life of
// the object, in a private temporary folder.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scratch.h"

namespace tavorline::testing {

class TemporaryFolder {
public:
    TemporaryFolder() {
        path_ = make_scratch_folder();
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // remove_all needs the owner's rights to list and delete entries, and a test may have
        // taken them away. The error_code overloads keep a failure from throwing out of the
        // destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_file(const std::string& path, const std::string& bytes) {
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // a caller goes on to chmod or run the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

class FakeProgram {
public:
    FakeProgram(const std::string& name, const std::string& script) {
        std::string path = folder_.file(name);
        write_file(path, "#!/bin/sh\n" + script);
        ::chmod(path.c_str(), 0700);
        const char* old = std::getenv("PATH");
        old_path_ = old ? old : "";
        ::setenv("PATH", (folder_.path().string() + ":" + old_path_).c_str(), 1);
    }
    ~FakeProgram() { ::setenv("PATH", old_path_.c_str(), 1); }

    // The folder holding the script, free for its records.
    std::string file(const std::string& name) const { return folder_.file(name); }

private:
    TemporaryFolder folder_;
    std::string old_path_;
};

}  // namespace tavorline::testing
