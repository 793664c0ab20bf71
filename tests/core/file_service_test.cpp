/*
 * Runs the document file service against real files in a scratch folder: opening, saving, the
 * error texts and what is left on disk after a failure. The save tests build a document with
 * demo_document, write it, and then compare the reopened document or the bytes on disk with what
 * they should be. Save failures are provoked by a folder in the way, a file size limit and a
 * read-only file. The size limit holds for the whole process, so it has to be lifted before other
 * files are written.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "app/editor_app.h"
#include "app/demo.h"
#include "doc/document.h"
#include "doc/document_json.h"
#include "files_fixture.h"
#include "formats/file_service.h"
#include "formats/image_decode.h"
#include "formats/image_encode.h"
#include "platform/process.h"
#include "platform/theme_probe.h"
#include "../support/states.h"

using namespace tavorline;
using namespace tavorline::testing;
namespace fs = std::filesystem;

namespace {

// Adds a second page, and a second state on that page, to the showcase, so a round trip has to
// carry more than the current page. The dirty flag and the path are cleared because a freshly
// opened document has neither.
Document demo_document() {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    Document doc = app.doc;
    doc.pages.push_back(new_page("Page 2", 300, 200));
    doc.pages[1].states.push_back(new_state("State 2"));
    doc.dirty = false;
    doc.file_path.reset();
    return doc;
}

// Stands in for comparing documents field by field: equal text means equal serialized content.
std::string json_of(const Document& doc) { return serialize_document(doc).value(); }

// Sorted, because directory_iterator gives its entries in no fixed order and callers compare with
// a fixed list.
std::vector<std::string> folder_entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(FileService, OpenErrorTexts) {
    ScratchFolder folder;
    write_bytes_to(folder.file("art.psb"), {1, 2, 3});
    write_bytes_to(folder.file("notes.png"), {'h', 'e', 'l', 'l', 'o'});
    // The byte 0xff does not occur in valid UTF-8, so this file starts like an SVG but cannot be
    // read as text.
    write_bytes_to(folder.file("bad.svg"), {'<', 's', 'v', 'g', 0xff, '>'});
    write_bytes_to(folder.file("huge.svg"), {'<', 's', 'v', 'g', '/', '>'});
    // 300 MiB is 314572800 bytes, the number expected in the message below, and lies above the
    // limit of 268435456 bytes, which is 256 MiB.
    fs::resize_file(folder.file("huge.svg"), 300ull << 20);  // sparse: no disk taken
    const std::string refusal =
        "PSD files need a format dovere decoder. Export to PNG or SVG from the source application and open that "
        "instead.";
    struct Case {
        std::string path;
        // The beginning of the message; entries that end in a colon and a space leave the reason
        // behind it open.
        std::string error_start;
    };
    // The two psb entries show the order of the checks: a missing file is reported as such before
    // its kind is refused. /dev/zero would deliver bytes without end, so it has to be turned away
    // by its file type before its content is read.
    const Case cases[] = {
        {folder.file("missing.png"), "Could not read the file: No such file or directory"},
        {folder.file("missing.psb"), "Could not read the file: No such file or directory"},
        {folder.file("art.psb"), refusal},
        {folder.file("notes.png"), "Could not read the image: "},
        {folder.path.string(), "Could not read the file: Is a directory"},
        {folder.file("bad.svg"), "Could not read the file: "},
        {folder.file("huge.svg"), "SVG file of 314572800 bytes exceeds the limit of 268435456 bytes; it was not opened"},
        {"/dev/zero", "Could not read the file: Not a regular file"},
    };
    for (const Case& c : cases) {
        auto opened = read_document_file(c.path);
        ASSERT_FALSE(opened.ok()) << c.path;
        // substr stops at the end of the string, so a message shorter than expected fails the
        // comparison instead of throwing.
        EXPECT_EQ(opened.error().substr(0, c.error_start.size()), c.error_start) << opened.error();
    }
}

// The layered file reopens as the same document, passes a PNG checker, and
// shows the same pixels as a plain PNG export of the page.
TEST(FileService, LayeredRoundTrip) {
    ScratchFolder folder;
    Document doc = demo_document();
    // Opening names the document after its file, so the name is set to match before the JSON texts
    // are compared.
    doc.name = "demo.lx.png";
    ASSERT_TRUE(write_document_file(doc, folder.file("demo.lx.png")).ok());
    // The same document under .png instead of .lx.png gives the flat export to compare the pixels
    // with.
    ASSERT_TRUE(write_document_file(doc, folder.file("plain.png")).ok());

    auto reopened = read_document_file(folder.file("demo.lx.png"));
    ASSERT_TRUE(reopened.ok()) << reopened.error();
    EXPECT_EQ(json_of(reopened.value()), json_of(doc));

    FileBytes layered = read_bytes(folder.file("demo.lx.png"));
    FileBytes plain = read_bytes(folder.file("plain.png"));
    auto layered_pixels = decode_image({layered.data(), layered.size()});
    auto plain_pixels = decode_image({plain.data(), plain.size()});
    ASSERT_TRUE(layered_pixels.ok() && plain_pixels.ok());
    EXPECT_EQ(layered_pixels->pixels, plain_pixels->pixels);

    // The external check comes last because a missing tool ends the test here as skipped, after
    // the comparisons above have run.
    auto check = run_process({"pngcheck", folder.file("demo.lx.png")});
    if (!check.ok()) GTEST_SKIP() << "pngcheck is not installed";
    EXPECT_EQ(check->exit_code, 0) << check->standard_output << check->standard_error;
}

// Whatever the embedded document recorded, an open is clean and pathless;
// the extension does not choose the decoder.
TEST(FileService, ContentDecidesNotTheExtension) {
    ScratchFolder folder;
    Document doc = demo_document();
    doc.dirty = true;
    doc.file_path = "/elsewhere/old.lx.png";
    ASSERT_TRUE(write_document_file(doc, folder.file("doc.lx.png")).ok());
    // Renamed after the save, as the extension does choose the format when writing.
    fs::rename(folder.file("doc.lx.png"), folder.file("renamed.jpg"));
    auto layered = read_document_file(folder.file("renamed.jpg"));
    ASSERT_TRUE(layered.ok()) << layered.error();
    EXPECT_EQ(layered->pages.size(), 2u);
    EXPECT_EQ(layered->name, "renamed.jpg");
    EXPECT_FALSE(layered->dirty);
    EXPECT_FALSE(layered->file_path);

    // The sides differ, so a swap of width and height would show in the sizes checked below.
    RgbaImage picture{8, 4, std::vector<std::uint8_t>(8 * 4 * 4, 90)};
    // JPEG data behind a .png name: a decoder chosen by the name would fail on it.
    write_bytes_to(folder.file("photo.png"), encode_jpeg(picture, 90).value());
    auto flat = read_document_file(folder.file("photo.png"));
    ASSERT_TRUE(flat.ok()) << flat.error();
    EXPECT_EQ(flat->name, "photo.png");
    EXPECT_EQ(flat->pages[0].width, 8.0f);
    // A flat picture opens as a page of its own size, with a Bitmap as the first object of the
    // first layer.
    EXPECT_EQ(std::get<Bitmap>(flat->pages[0].layers[0].objects.at(0).kind).pixel_size, (Vec2f{8, 4}));
    EXPECT_FALSE(flat->file_path);
}

TEST(FileService, SaveErrorTextsWriteNothing) {
    ScratchFolder folder;
    Document doc = demo_document();
    struct Case {
        std::string path;
        std::string error;
    };
    // Three reasons to refuse: a kind that is known but cannot be written, a path without an
    // extension, where the message shows an empty one before its full stop, and a folder that does
    // not exist.
    const Case cases[] = {
        {folder.file("out.avif"),
         "Tavorline cannot write AVIF directly. Choose PNG, JPEG, WebP, TIFF, GIF, BMP, ICO, SVG or HTML."},
        {folder.file("out"), "Unsupported output extension: ."},
        {folder.file("missing/out.png"), "Could not write the file: No such file or directory"},
    };
    for (const Case& c : cases) {
        auto saved = default_file_service()->save(doc, c.path);
        ASSERT_FALSE(saved.ok()) << c.path;
        EXPECT_EQ(saved.error(), c.error);
    }
    // An empty listing also shows that the missing folder was not created on the way.
    EXPECT_TRUE(folder_entries(folder.path).empty());
    EXPECT_EQ(default_file_service()->diagnostic_name(), "FormatFileService");
    // Raw bytes meet the missing folder with the same text as a document save; the .bin extension
    // is not what gets reported.
    auto written = default_file_service()->write_bytes(folder.file("missing/raw.bin"), {1, 2});
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), "Could not write the file: No such file or directory");
}

// A failed save leaves the old file as it was and no temporary file behind.
TEST(FileService, FailedSavesKeepTheOldFile) {
    ScratchFolder folder;
    Document doc = demo_document();
    std::vector<std::uint8_t> old_content = {'o', 'l', 'd'};

    // The target cannot be replaced: it is a folder holding a file.
    fs::create_directory(folder.file("taken.lx.png"));
    // The file inside keeps the folder from being empty and shows afterwards that its content
    // survived.
    write_bytes_to(folder.file("taken.lx.png/keep.txt"), old_content);
    auto over_folder = write_document_file(doc, folder.file("taken.lx.png"));
    ASSERT_FALSE(over_folder.ok());
    EXPECT_EQ(over_folder.error(), "Could not write the file: Is a directory");
    EXPECT_EQ(read_bytes(folder.file("taken.lx.png/keep.txt")), old_content);

    // The temporary file cannot be written in full (the file size limit
    // stands in for a full disk).
    write_bytes_to(folder.file("doc.lx.png"), old_content);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with EFBIG instead, the source of the text File too large.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Lowering the soft limit and keeping the hard one lets the old value be set again without
    // privileges. 512 bytes are too few for the encoded document.
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto too_large = write_document_file(doc, folder.file("doc.lx.png"));
    // Restored before the result is asserted: a failed ASSERT returns at once and would leave the
    // limit in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &previous);
    ASSERT_FALSE(too_large.ok());
    EXPECT_EQ(too_large.error(), "Could not write the file: File too large");
    EXPECT_EQ(read_bytes(folder.file("doc.lx.png")), old_content);

    // A file its owner made read-only is refused, as writing it in place
    // would be, and not replaced by the rename. Root may write any file, so
    // then the save runs in a child as an ordinary user.
    write_bytes_to(folder.file("locked.png"), old_content);
    ::chmod(folder.file("locked.png").c_str(), 0444);
    const std::string refused = "Could not write the file: Permission denied";
    if (::geteuid() != 0) {
        auto locked = write_document_file(doc, folder.file("locked.png"));
        EXPECT_EQ(locked.ok() ? "saved" : locked.error(), refused);
    } else {
        ::chmod(folder.path.c_str(), 0777);
        // The folder was opened to everyone above so that the child may create files in it; the
        // refusal then comes from the mode of the locked file and not from the folder.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child reports through its exit code: 0 for the expected refusal, 1 if the save went
        // through, 2 for another error, 3 if the user could not be changed. _exit skips the exit
        // handlers and buffers copied from the parent.
        if (child == 0) {
            // The group has to change first, because after setuid the process no longer has the
            // right to change it.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
            auto locked = write_document_file(doc, folder.file("locked.png"));
            ::_exit(locked.ok() ? 1 : locked.error() == refused ? 0 : 2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal fails here too, since WIFEXITED is then false.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
    EXPECT_EQ(read_bytes(folder.file("locked.png")), old_content);

    // The listing is complete, so a temporary file left by one of the three failures would break
    // the comparison.
    EXPECT_EQ(folder_entries(folder.path), (std::vector<std::string>{"doc.lx.png", "locked.png", "taken.lx.png"}));
}

// Replacing the target by a plain rename would put a regular file where the link was and lose the
// old mode. The save has to follow the link, write the real file and carry its permissions over.
TEST(FileService, SaveKeepsLinksAndPermissions) {
    ScratchFolder folder;
    Document doc = demo_document();
    write_bytes_to(folder.file("real.png"), {1});
    ::chmod(folder.file("real.png").c_str(), 0640);
    fs::create_symlink(folder.file("real.png"), folder.file("link.png"));
    ASSERT_TRUE(write_document_file(doc, folder.file("link.png")).ok());
    EXPECT_TRUE(fs::is_symlink(folder.file("link.png")));
    // The old content was a single byte, so a size above 100 proves that the new picture arrived
    // through the link.
    EXPECT_GT(fs::file_size(folder.file("real.png")), 100u);
    // The struct keyword is needed because stat is also the name of the function called next.
    struct stat info {};
    ::stat(folder.file("real.png").c_str(), &info);
    // The mask removes the file type bits from st_mode. 0640 is not what a new file gets under the
    // common umask of 022, which would be 0644.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A document with a value JSON cannot hold as a number must not turn into a
// file that reopens as a flat picture.
TEST(FileService, NonFiniteValuesDoNotFlattenTheFile) {
    ScratchFolder folder;
    Document doc = demo_document();
    // NaN sits on the document itself and infinity inside an object, so both levels of the JSON
    // are tried.
    doc.zoom = std::nanf("");
    current_page_mut(doc).layers[0].objects.write(0).opacity = INFINITY;
    auto saved = write_document_file(doc, folder.file("odd.lx.png"));
    // Two outcomes are accepted: a refused save whose message starts with this prefix, or a file
    // that reopens complete. rfind with position 0 tests for the prefix.
    if (!saved.ok()) {
        EXPECT_EQ(saved.error().rfind("Could not encode layered project: ", 0), 0u) << saved.error();
        return;
    }
    auto reopened = read_document_file_reporting(folder.file("odd.lx.png"));
    ASSERT_TRUE(reopened.ok()) << reopened.error();
    EXPECT_EQ(reopened->fidelity, OpenFidelity::Complete);
    // Falling back to the flat picture would lose the second page.
    EXPECT_EQ(reopened->document.pages.size(), 2u);
}

// Pictures are decoded as their file is read (PNG, JPEG, TIFF) or read whole
// first (the others): either way the same pixels as from the bytes, and a
// file cut short or damaged gives the same outcome too.
TEST(FileService, PicturesFromTheFileMatchTheBytes) {
    ScratchFolder folder;
    // 37 and 19 are not multiples of 8, so the JPEG blocks at the right and bottom edges are
    // partly filled.
    RgbaImage picture{37, 19, std::vector<std::uint8_t>(37 * 19 * 4)};
    // The cast wraps at 256: byte 40 is 280 + 3 = 283 and is stored as 27.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 11);
    // The alpha bytes, at 3, 7, 11 and so on, are made opaque, as JPEG has no alpha channel to
    // hold anything else.
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = 255;
    struct Case {
        const char* name;
        FileBytes bytes;
    };
    FileBytes png = encode_png(picture).value();
    FileBytes jpeg = encode_jpeg(picture, 90).value();
    FileBytes tiff = encode_tiff(picture).value();
    // The table gives no expected outcome; decoding from memory sets it. That matters for the
    // files cut in half, where a decoder may fail or may return a partial picture.
    const Case cases[] = {
        {"a.png", png},
        {"a.jpg", jpeg},
        {"a.tif", tiff},
        {"a.bmp", encode_bmp(picture).value()},
        {"a.gif", encode_gif(picture).value()},
        {"a.webp", encode_webp(picture).value()},
        {"short.png", FileBytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2))},
        {"short.jpg", FileBytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2))},
        {"short.tif", FileBytes(tiff.begin(), tiff.begin() + static_cast<std::ptrdiff_t>(tiff.size() / 2))},
        {"text.png", FileBytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
        {"empty.png", FileBytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes_to(folder.file(c.name), c.bytes);
        auto from_bytes = decode_image(c.bytes);
        auto from_file = read_document_file(folder.file(c.name));
        // After this the branch below can look at from_bytes alone, as both are known to have
        // succeeded or failed together.
        ASSERT_EQ(from_file.ok(), from_bytes.ok()) << (from_file.ok() ? "" : from_file.error());
        if (!from_bytes.ok()) {
            EXPECT_EQ(from_file.error(), "Could not read the image: " + from_bytes.error());
            continue;
        }
        const auto& bitmap = std::get<Bitmap>(from_file->pages[0].layers[0].objects.at(0).kind);
        EXPECT_EQ(bitmap.pixel_size, (Vec2f{static_cast<float>(from_bytes->width), static_cast<float>(from_bytes->height)}));
        EXPECT_EQ(bitmap.pixels, from_bytes->pixels);
    }
}
