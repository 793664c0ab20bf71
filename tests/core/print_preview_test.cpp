/*
 * Checks the HTML print sheet built from a PageSetup, the temporary files kept for one user, and
 * the status left when no temporary folder can be made. The sheet tests compare strings, while the
 * file tests touch the real file system. An EditorApp hands out its files from one folder until
 * that folder stops being private, so the steps of the privacy test build on each other and must
 * keep their order.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/editor_app.h"
#include "app/files/print_preview.h"
#include "files_fixture.h"
#include "platform/temp_folder.h"
#include "platform/theme_probe.h"
#include "../support/states.h"

using namespace tavorline;
using namespace tavorline::testing;
namespace fs = std::filesystem;

TEST(PrintSheet, FollowsThePageSetup) {
    PageSetup setup;
    setup.paper = 1;
    setup.landscape = true;
    setup.margin_in = 0.5f;
    setup.fit_artwork = false;
    setup.scale_percent = 150;
    // The title is escaped but the artwork goes in as markup, so `<B>` changes while `<svg/>`
    // stays. With fit_artwork off, 150 percent becomes scale(1.500).
    EXPECT_EQ(print_sheet_html("A & <B>", setup, "<svg/>\n"),
              "<!DOCTYPE html>\n"
              "<html>\n"
              "<head>\n"
              "  <meta charset=\"utf-8\">\n"
              "  <title>Print — A &amp; &lt;B&gt;</title>\n"
              "  <style>\n"
              "    @page { size: A4 landscape; margin: 0.50in; }\n"
              "    body { margin: 0; background: #fff; display: flex; justify-content: center; align-items: "
              "flex-start; }\n"
              "    .qv-print-sheet svg { transform: scale(1.500); transform-origin: top left; display: block; }\n"
              "  </style>\n"
              "</head>\n"
              "<body onload=\"window.print()\">\n"
              "  <div class=\"qv-print-sheet\"><svg/>\n"
              "</div>\n"
              "</body>\n"
              "</html>\n");
}

TEST(PrintSheet, ClampsMarginAndScale) {
    struct Case {
        float margin, scale;
        bool fit;
        const char* margin_text;
        const char* sizing;
    };
    // Margins are held to 0–3 inches and scales to 10–400 percent: 5 percent gives 0.100 and 1000
    // percent gives 4.000. In the last row fit is on, and the percentage no longer matters.
    const Case cases[] = {
        {5, 100, false, "margin: 3.00in", "transform: scale(1.000);"},
        {-1, 5, false, "margin: 0.00in", "transform: scale(0.100);"},
        {1, 1000, false, "margin: 1.00in", "transform: scale(4.000);"},
        {1, 1000, true, "margin: 1.00in", "{ max-width: 100%; max-height: 92vh; width: auto; height: auto; display"},
    };
    for (const Case& c : cases) {
        PageSetup setup;
        setup.paper = 0;
        setup.margin_in = c.margin;
        setup.scale_percent = c.scale;
        setup.fit_artwork = c.fit;
        std::string html = print_sheet_html("doc", setup, "");
        EXPECT_NE(html.find(c.margin_text), std::string::npos) << html;
        EXPECT_NE(html.find(c.sizing), std::string::npos) << html;
        EXPECT_NE(html.find("size: letter portrait;"), std::string::npos);
    }
    EXPECT_EQ(paper_label(3), "Tabloid (11 × 17 in)");
    EXPECT_EQ(paper_label(0), "Letter (8.5 × 11 in)");
}

// The pages go into a folder only this user can enter, never through a link
// someone else planted under the expected name.
TEST(PrintSheet, TemporaryPagesArePrivate) {
    EditorApp app = test_app_state();
    auto first = private_temp_file(app, "tavorline_print.html");
    ASSERT_TRUE(first.ok()) << first.error();
    fs::path folder = fs::path(first.value()).parent_path();
    struct stat info {};
    // lstat does not follow links, so a symlink in the folder's place would fail the directory
    // check.
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(private_temp_file(app, "x.html").value(), (folder / "x.html").string());

    ASSERT_TRUE(write_private_file(first.value(), "one").ok());
    ASSERT_TRUE(write_private_file(first.value(), "two").ok());  // replaced
    EXPECT_EQ(read_bytes(first.value()), (std::vector<std::uint8_t>{'t', 'w', 'o'}));

    ScratchFolder elsewhere;
    write_bytes_to(elsewhere.file("victim"), {'v'});
    fs::create_symlink(elsewhere.file("victim"), folder / "planted.html");
    // The write must fail outright, and the victim must keep its single byte, which shows that the
    // link was not followed.
    auto through_link = write_private_file((folder / "planted.html").string(), "evil");
    EXPECT_FALSE(through_link.ok());
    EXPECT_EQ(read_bytes(elsewhere.file("victim")), (std::vector<std::uint8_t>{'v'}));

    // A folder that lost its privacy is replaced by a new one.
    ::chmod(folder.c_str(), 0755);
    auto second = private_temp_file(app, "tavorline_print.html");
    ASSERT_TRUE(second.ok());
    EXPECT_NE(fs::path(second.value()).parent_path(), folder);
    // Both folders lie outside any scratch folder, so the test deletes them itself.
    fs::remove_all(folder);
    fs::remove_all(fs::path(second.value()).parent_path());
}

TEST(PrintSheet, FailuresAreReportedInTheStatus) {
    EditorApp app = test_app_state();
    // No temporary folder can be made, so nothing is written or opened.
    const char* previous = std::getenv("TMPDIR");
    // The setenv below may invalidate the pointer from getenv, so the value is copied first.
    // Afterwards `previous` only tells a set variable from an unset one.
    std::string kept = previous ? previous : "";
    ::setenv("TMPDIR", "/nonexistent-tavorline-folder", 1);
    print_document(app);
    // Copied at once, because the preview call writes its own message into the same field.
    std::string print_status = app.status;
    preview_in_browser(app);
    std::string preview_status = app.status;
    if (previous) ::setenv("TMPDIR", kept.c_str(), 1);
    else ::unsetenv("TMPDIR");
    // rfind with start 0 can match only at the beginning, which makes this a prefix test.
    EXPECT_EQ(print_status.rfind("Print setup failed: ", 0), 0u) << print_status;
    EXPECT_EQ(preview_status.rfind("Preview failed: ", 0), 0u) << preview_status;
    EXPECT_FALSE(app.private_temp_folder);
}
