#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "shell/screenshot.h"

using namespace tavorline;

TEST(Screenshot, FormatFollowsTheExtension) {
    struct Case {
        const char* path;
        std::optional<ScreenshotFormat> format;
    };
    const Case cases[] = {
        {"out.png", ScreenshotFormat::Png},  {"OUT.PNG", ScreenshotFormat::Png},   {"a.apng", ScreenshotFormat::Png},
        {"a.jpg", ScreenshotFormat::Jpeg},   {"a.JFIF", ScreenshotFormat::Jpeg},  {"a.webp", ScreenshotFormat::WebP},
        {"a.tif", ScreenshotFormat::Tiff},   {"a.bmp", ScreenshotFormat::Bmp},    {"a.ico", ScreenshotFormat::Ico},
        {"a.gif", ScreenshotFormat::Gif},    {"a.tga", std::nullopt},             {"noextension", std::nullopt},
        {".png", std::nullopt},              {"dir.png/file", std::nullopt},      {"dir/.png", std::nullopt},
    };
    for (const Case& test : cases) EXPECT_EQ(screenshot_format(test.path), test.format) << test.path;
}

namespace {

std::filesystem::path scratch_folder() {
    auto folder = std::filesystem::temp_directory_path() / ("tavorline-screenshot-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

RgbaImage checker(std::uint32_t width, std::uint32_t height) {
    RgbaImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 255)};
    for (std::size_t i = 0; i < image.pixels.size(); i += 8) image.pixels[i] = 0;
    return image;
}

}  // namespace

TEST(Screenshot, SavesByExtensionAndAlwaysSignalsDone) {
    auto folder = scratch_folder();
    struct Case {
        std::string name;
        bool written;
        std::string magic;
    };
    const Case cases[] = {
        {"shot.PNG", true, "\x89PNG"}, {"shot.jpg", true, "\xFF\xD8\xFF"}, {"shot.bmp", true, "BM"},
        {"shot.webp", true, "RIFF"},   {"shot.gif", true, "GIF8"},         {"shot.tiff", true, "II*"},
        {"shot.ico", true, std::string("\0\0\1\0", 4)}, {"shot.tga", false, ""}, {"shot", false, ""},
    };
    for (const Case& test : cases) {
        auto path = (folder / test.name).string();
        ScreenshotRun run;
        run.path = path;
        // Wider than an icon holds, so the icon is fitted.
        save_screenshot(run, checker(300, 4));
        EXPECT_TRUE(run.done.load()) << test.name;
        EXPECT_EQ(run.saved.load(), test.written) << test.name;
        EXPECT_EQ(std::filesystem::exists(path), test.written) << test.name;
        if (test.written) {
            std::ifstream in(path, std::ios::binary);
            std::string head(test.magic.size(), '\0');
            in.read(head.data(), static_cast<std::streamsize>(head.size()));
            EXPECT_EQ(head, test.magic) << test.name;
        }
    }
    // A pixel buffer that does not match its size, and an unwritable folder.
    ScreenshotRun broken_run;
    broken_run.path = (folder / "broken.png").string();
    RgbaImage broken = checker(8, 4);
    broken.pixels.pop_back();
    save_screenshot(broken_run, broken);
    EXPECT_TRUE(broken_run.done.load());
    EXPECT_FALSE(broken_run.saved.load());
    EXPECT_FALSE(std::filesystem::exists(folder / "broken.png"));
    auto unwritable = write_screenshot((folder / "missing" / "x.png").string(), checker(2, 2));
    ASSERT_FALSE(unwritable.ok());
    EXPECT_EQ(unwritable.error(), "No such file or directory");
    EXPECT_EQ(write_screenshot((folder / "x.tga").string(), checker(2, 2)).error(),
              "unsupported extension (use png, jpg, gif, webp, tiff, bmp or ico)");

    std::size_t leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        leftovers += entry.path().filename().string().starts_with(".tavorline-save.");
    }
    EXPECT_EQ(leftovers, 0u) << "no half-written files stay behind";
    std::filesystem::remove_all(folder);
}

// The watchdog's exit code tells whether the file was written.
TEST(Screenshot, WatchdogExitsWithTheOutcome) {
    auto finished = [](bool saved) {
        auto run = std::make_shared<ScreenshotRun>();
        run->path = "shot.png";
        run->saved = saved;
        run->done = true;
        return run;
    };
    EXPECT_EXIT(exit_watchdog(finished(true)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(exit_watchdog(finished(false)), ::testing::ExitedWithCode(1), "");
    auto never_captured = std::make_shared<ScreenshotRun>();
    never_captured->path = "shot.png";
    EXPECT_EXIT(exit_watchdog(never_captured), ::testing::ExitedWithCode(1),
                "Screenshot not saved to shot.png: the window was not captured within 3 s");
}
