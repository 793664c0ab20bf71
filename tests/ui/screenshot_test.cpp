/*
 * Checks how a screenshot reaches disk: which format a file name selects, what bytes are written,
 * when a target is refused and how the watchdog ends the process. The tests hand a ScreenshotRun
 * and an in-memory picture to save_screenshot, then read the outcome from the run's two flags and
 * from the file system. The refusal tests start from the bytes of a real layered document, put
 * them under various names, encodings and permissions, and require those bytes to survive. Files
 * are made in temporary folders, and the order of writing a target, saving over it and reading it
 * back matters throughout.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "../support/compressed_chunks.h"
#include "../support/fake_program.h"
#include "../support/states.h"
#include "app/demo.h"
#include "app/editor_app.h"
#include "formats/export.h"
#include "formats/file_service.h"
#include "formats/image_encode.h"
#include "shell/screenshot.h"

using namespace tavorline;
using tavorline::testing::CompressedChunk;
using tavorline::testing::TemporaryFolder;
using tavorline::testing::read_file;
using tavorline::testing::with_compressed_document_chunk;
using tavorline::testing::write_file;

TEST(Screenshot, FormatFollowsTheExtension) {
    struct Case {
        const char* path;
        std::optional<ScreenshotFormat> format;
    };
    // Letter case is ignored, and only an extension of the last path component counts. So
    // "dir.png/file" has none, and ".png" is a bare name that starts with a dot, with or without a
    // folder before it.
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

// The process id in the name keeps test processes that run at once apart. Calls within one process
// get the same folder, so the test that uses it removes it at the end.
std::filesystem::path scratch_folder() {
    auto folder = std::filesystem::temp_directory_path() / ("tavorline-screenshot-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

// Starts from opaque white and clears the first byte of every second pixel, 8 bytes being two RGBA
// pixels. A 4 by 4 image has 64 bytes, of which 8 become 0. Width is widened before multiplying so
// the byte count is not computed in 32 bits.
RgbaImage checker(std::uint32_t width, std::uint32_t height) {
    RgbaImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4, 255)};
    for (std::size_t i = 0; i < image.pixels.size(); i += 8) image.pixels[i] = 0;
    return image;
}

// The bytes of the demo's layered file ("" when it could not be made).
std::string demo_layered_file() {
    // EXPECT only records a failure and lets the helper go on to return "", so callers assert that
    // the result is not empty before building files from it.
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    auto layered = encode_layered_document(app.doc);
    EXPECT_TRUE(layered.ok()) << layered.error();
    return layered.ok() ? std::string(layered.value().begin(), layered.value().end()) : std::string();
}

}  // namespace

TEST(Screenshot, SavesByExtensionAndAlwaysSignalsDone) {
    auto folder = scratch_folder();
    struct Case {
        std::string name;
        bool written;
        std::string magic;
    };
    // The icon's magic starts with a zero byte, so its length is passed explicitly. Built from the
    // bare literal, the string would be empty and the comparison would check nothing.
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
        // Done is expected after a refused format too, because whoever waits for the run watches
        // this flag; saved alone carries the outcome.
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
    // 8 by 4 pixels need 128 bytes; with 127 the save has to fail before a file appears.
    broken.pixels.pop_back();
    save_screenshot(broken_run, broken);
    EXPECT_TRUE(broken_run.done.load());
    EXPECT_FALSE(broken_run.saved.load());
    EXPECT_FALSE(std::filesystem::exists(folder / "broken.png"));
    // The folder "missing" is never created, so the system's own reason for the failed open has to
    // reach the caller.
    auto unwritable = write_screenshot((folder / "missing" / "x.png").string(), checker(2, 2));
    ASSERT_FALSE(unwritable.ok());
    EXPECT_EQ(unwritable.error(), "No such file or directory");
    EXPECT_EQ(write_screenshot((folder / "x.tga").string(), checker(2, 2)).error(),
              "unsupported extension (use png, jpg, gif, webp, tiff, bmp or ico)");

    std::size_t leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The comparison adds 1 for each temporary file still in the folder. It runs after the
        // good and the failed saves alike, so both have to tidy up.
        leftovers += entry.path().filename().string().starts_with(".tavorline-save.");
    }
    EXPECT_EQ(leftovers, 0u) << "no half-written files stay behind";
    std::filesystem::remove_all(folder);
}

// The watchdog's exit code tells whether the file was written.
TEST(Screenshot, WatchdogExitsWithTheOutcome) {
    // Builds a run that has already ended. The outcome is stored before done, so a reader that
    // sees done also sees the final value of saved.
    auto finished = [](bool saved) {
        auto run = std::make_shared<ScreenshotRun>();
        run->path = "shot.png";
        run->saved = saved;
        run->done = true;
        return run;
    };
    // EXPECT_EXIT runs the call in a child process, so the watchdog's exit does not end the test
    // program. The empty pattern accepts any error output.
    EXPECT_EXIT(exit_watchdog(finished(true)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(exit_watchdog(finished(false)), ::testing::ExitedWithCode(1), "");
    auto never_captured = std::make_shared<ScreenshotRun>();
    never_captured->path = "shot.png";
    // Done is never set here, so the watchdog has to run into its time limit, and the test waits
    // for that long.
    EXPECT_EXIT(exit_watchdog(never_captured), ::testing::ExitedWithCode(1),
                "Screenshot not saved to shot.png: the window was not captured within 3 s");
}

// A capture never takes a document's place: a file that holds a layered
// document is known by what it holds, whatever name reaches it (its own, a
// picture's, a link), its document chunk compressed or not; nor is a file
// written over that the window's document was read from only in part. New
// names and plain pictures are written.
TEST(Screenshot, NeverWritesOverADocument) {
    TemporaryFolder folder;
    const std::string document = demo_layered_file();
    ASSERT_FALSE(document.empty());
    auto plain = encode_png(checker(4, 4));
    ASSERT_TRUE(plain.ok());
    const std::string picture(plain.value().begin(), plain.value().end());

    write_file(folder.file("doc.lx.png"), document);
    write_file(folder.file("shared.png"), document);
    write_file(folder.file("zipped.lx.png"), with_compressed_document_chunk(document, CompressedChunk::ZTxt));
    write_file(folder.file("flagged.png"), with_compressed_document_chunk(document, CompressedChunk::FlaggedITxt));
    write_file(folder.file("plain.png"), picture);
    write_file(folder.file("partly.jpg"), picture);
    // Saving through the link must be judged by the document it leads to, not by the link's
    // harmless name.
    std::filesystem::create_symlink(folder.file("doc.lx.png"), folder.file("link.png"));
    // The system walks "sub/../doc.lx.png" step by step, so the folder has to exist for that
    // spelling to reach the document.
    std::filesystem::create_directory(folder.file("sub"));

    const std::string layered_refusal =
        "the file holds a layered document; a screenshot would replace it with a picture of the window. Choose "
        "another name";
    const std::string partly_refusal =
        "the open document was read from this file only in part; writing over it would lose the rest. Choose another "
        "name";
    struct Case {
        std::string target;
        std::string kept;  // the file whose bytes must stay ("" when the capture is written)
        bool partly_read;
        std::string refusal;
    };
    // The file partly.jpg holds a plain picture, so only its partly_read flag can cause the
    // refusal. The file shared.png holds the same bytes as doc.lx.png, which shows that the double
    // extension plays no part.
    const Case cases[] = {
        {"doc.lx.png", "doc.lx.png", false, layered_refusal},
        {"sub/../doc.lx.png", "doc.lx.png", false, layered_refusal},
        {"shared.png", "shared.png", false, layered_refusal},
        {"link.png", "doc.lx.png", false, layered_refusal},
        {"zipped.lx.png", "zipped.lx.png", false, layered_refusal},
        {"flagged.png", "flagged.png", false, layered_refusal},
        {"partly.jpg", "partly.jpg", true, partly_refusal},
        {"plain.png", "", false, ""},
        {"new.png", "", false, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.target);
        const std::string path = folder.file(test.target);
        // Read before the save, as the bytes to compare with afterwards. For the link, this is the
        // file it points to.
        const std::string before = test.kept.empty() ? "" : read_file(folder.file(test.kept));
        ScreenshotRun run;
        run.path = path;
        run.partly_read_target = test.partly_read;
        save_screenshot(run, checker(8, 4));
        EXPECT_TRUE(run.done.load());
        EXPECT_EQ(run.saved.load(), test.refusal.empty());
        // Asked after the save, so for the two written targets this also shows that a fresh
        // capture can be captured over again.
        EXPECT_EQ(screenshot_target_refusal(path, test.partly_read).value_or(""), test.refusal);
        if (test.refusal.empty()) {
            EXPECT_TRUE(read_file(path).starts_with("\x89PNG"));
            EXPECT_FALSE(file_holds_layered_document(path));
        } else {
            EXPECT_EQ(read_file(folder.file(test.kept)), before);
        }
    }
    // A save that renamed its result onto the link would leave doc.lx.png intact and pass the byte
    // check, so the link itself is checked as well.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.png")));
}

// A target whose content cannot be read may hold a document all the same:
// it is refused, saying why, and kept. One larger than a read takes (a
// sparse file with a document at its start), and one its user may write but
// not read (as root, tried by an ordinary user in a child).
TEST(Screenshot, RefusesATargetItCannotRead) {
    TemporaryFolder folder;
    const std::string document = demo_layered_file();
    ASSERT_FALSE(document.empty());
    // Shared end of both messages. It opens with the bracket that closes the system's reason,
    // which each message puts in front.
    const std::string unread = "), so it may hold a layered document that a screenshot would replace. Choose another name";

    const std::string huge = folder.file("huge.lx.png");
    write_file(huge, document);
    // Grows the file to 4 GiB plus 4096 bytes, 4294971392 in all. The added part is a hole, so it
    // needs hardly any disk space.
    std::filesystem::resize_file(huge, (4ull << 30) + 4096);
    struct stat before {};
    ASSERT_EQ(::stat(huge.c_str(), &before), 0);
    EXPECT_EQ(screenshot_target_refusal(huge, false).value_or(""), "the file could not be read (File too large" + unread);
    ScreenshotRun run;
    run.path = huge;
    save_screenshot(run, checker(8, 4));
    EXPECT_TRUE(run.done.load());
    EXPECT_FALSE(run.saved.load());
    struct stat after {};
    ASSERT_EQ(::stat(huge.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    // The size alone would miss a rewrite of equal length, and whole seconds would miss one made
    // within the same second.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    // Only the document's own length is read back, not the 4 GiB behind it.
    std::string head(document.size(), '\0');
    std::ifstream(huge, std::ios::binary).read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, document);
    std::filesystem::remove(huge);

    const std::string locked = folder.file("locked.lx.png");
    write_file(locked, document);
    // Owner may write, nobody may read: permission to write must not be enough to let the save
    // through.
    ASSERT_EQ(::chmod(locked.c_str(), 0200), 0);
    const std::string refusal = "the file could not be read (Permission denied" + unread;
    // Returns 0 when refused and kept, 1 when saved and 2 when the message differs. Plain numbers
    // are used because the result may have to leave a child process as its exit code.
    auto refuse_as_this_user = [&] {
        if (screenshot_target_refusal(locked, false).value_or("") != refusal) return 2;
        ScreenshotRun locked_run;
        locked_run.path = locked;
        save_screenshot(locked_run, checker(8, 4));
        return locked_run.saved.load() ? 1 : 0;
    };
    // Root reads files whatever their mode, so the refusal can only be seen as an ordinary user.
    if (::geteuid() != 0) {
        EXPECT_EQ(refuse_as_this_user(), 0);
    } else {
        // The child's user must own the file for the owner bits of 0200 to apply to it.
        ASSERT_EQ(::chown(locked.c_str(), 65534, 65534), 0);
        // Lets the child enter the folder and create files there, so that a failed save cannot be
        // put down to the folder's permissions.
        ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first, since after setuid the process no longer has the right to
            // change it. Code 3 marks a failed switch.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
            ::_exit(refuse_as_this_user());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit code, so a normal exit is required before the
        // code is looked at.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
    // Gives reading back to the owner so the content can be compared.
    ASSERT_EQ(::chmod(locked.c_str(), 0600), 0);
    EXPECT_EQ(read_file(locked), document);
}
