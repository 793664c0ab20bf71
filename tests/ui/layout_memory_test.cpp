// The window's layout memory: read and written by the shell through the
// checked walk, never by the toolkit's own writer.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "../core/files_fixture.h"
#include "shell/layout_memory.h"
#include "ui_harness.h"

namespace tavorline {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

ImVec2 kept_window_position(ui_test::UiHarness& ui, std::optional<ImVec2> place = std::nullopt) {
    ImVec2 position;
    ui.frame([&] {
        if (place) ImGui::SetNextWindowPos(*place);
        ImGui::Begin("Kept");
        position = ImGui::GetWindowPos();
        ImGui::End();
    });
    return position;
}

TEST(LayoutMemory, WrittenWhenAskedAndReadAtTheNextStart) {
    ScratchFolder folder;
    const fs::path file = folder.path / "config" / "Tavorline" / "imgui.ini";
    {
        ui_test::UiHarness ui;
        const std::string path = open_layout_memory(file);
        ASSERT_EQ(path, file.string());
        EXPECT_TRUE(fs::is_directory(file.parent_path()));
        kept_window_position(ui, ImVec2(123, 45));
        save_layout_memory(path);
        EXPECT_FALSE(fs::exists(file)) << "written only when the toolkit asks";
        ui.io().WantSaveIniSettings = true;
        save_layout_memory(path);
        EXPECT_FALSE(ui.io().WantSaveIniSettings);
        ASSERT_TRUE(fs::is_regular_file(file));
    }
    ui_test::UiHarness ui;
    ASSERT_EQ(open_layout_memory(file), file.string());
    EXPECT_EQ(kept_window_position(ui), ImVec2(123, 45));
}

// The folder is made through the same walk: another user's link in a shared
// folder leaves the layout unkept rather than written where it points.
TEST(LayoutMemory, NotKeptThroughAPlantedLink) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
    ScratchFolder folder;
    const fs::path shared = folder.path / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    const fs::path victim = folder.path / "victim";
    fs::create_directory(victim);
    fs::create_symlink(victim, shared / "config");
    ASSERT_EQ(::lchown((shared / "config").c_str(), 12345, 12345), 0);

    ui_test::UiHarness ui;
    const std::string path = open_layout_memory(shared / "config" / "Tavorline" / "imgui.ini");
    EXPECT_EQ(path, "");
    kept_window_position(ui, ImVec2(10, 10));
    save_layout_memory(path, true);
    EXPECT_TRUE(fs::is_empty(victim));
}

}  // namespace
}  // namespace tavorline
