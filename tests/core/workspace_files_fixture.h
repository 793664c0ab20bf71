/*
 * Gives each test a private settings folder on disk and undoes it afterwards. SetUp saves the
 * environment and makes a temporary root, but not the Tavorline folder inside it; put_file creates
 * that when a test wants a workspace.json in place before the code runs. file_text reads the file
 * back, and text_of gives the text a state should produce, so the two can be compared.
 */
#pragma once

// The workspace tests' scratch settings folder, and what they build documents from.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/editor_app.h"
#include "app/workspace/workspace_hooks.h"
#include "doc/document.h"
#include "platform/theme_probe.h"

namespace tavorline {

namespace fs = std::filesystem;

// Points APPDATA at a fresh folder for each test and puts the environment
// back afterwards.
class WorkspaceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"APPDATA", "XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // nullopt marks a variable that was unset, so TearDown removes it again instead of
            // leaving it set to an empty string.
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        char pattern[] = "/tmp/tavorline-workspace-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        ::setenv("APPDATA", root_.c_str(), 1);
    }

    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        std::error_code error;
        // Owner rights come back first, because remove_all cannot empty a folder it may not write
        // to. The error_code overloads keep a missing folder from throwing.
        fs::permissions(root_ / "Tavorline", fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(root_, error);
        set_theme_probe_answer_for_testing(false);
    }

    fs::path folder() const { return root_ / "Tavorline"; }
    fs::path file() const { return folder() / "workspace.json"; }

    std::string file_text() const {
        // A file that is missing reads as an empty string, the same as an empty file.
        std::ifstream in(file(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void put_file(const std::string& text) const {
        fs::create_directories(folder());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the caller goes on.
        std::ofstream(file(), std::ios::binary) << text;
    }

    // The saved text of a state, as the writer makes it.
    static std::string text_of(const EditorApp& app, bool with_documents) {
        auto text = serialize_workspace_snapshot(build_workspace_snapshot(app, with_documents));
        EXPECT_TRUE(text.ok());
        return text.ok() ? text.value() : std::string();
    }

    fs::path root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Runs the test's body in another working folder.
struct WorkingFolder {
    // Initialised before the constructor's body changes folder, so it holds the old one.
    fs::path before = fs::current_path();
    explicit WorkingFolder(const fs::path& folder) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(before); }
};

inline Obj red_box() { return new_object(Rect{{1, 1}, {9, 9}, 0.0f, true}, opaque(200, 10, 10), std::nullopt); }

}  // namespace tavorline
