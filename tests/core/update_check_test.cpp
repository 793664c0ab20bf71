/*
 * Checks the update check against a fake curl: what it asks for, how it reads the reply and what
 * it keeps when something fails. Feed sets the reply and exit code, check_for_updates runs curl,
 * and the outcome lands in the app's status texts and in the tag and page of the latest release.
 * Tag and page outlast a failed check, so the tests run several checks on one app where that
 * matters and use a fresh app where it would blur the result.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "../support/fake_program.h"
#include "app/editor_app.h"
#include "app/automation/update_window.h"
#include "base/version.h"
#include "platform/theme_probe.h"
#include "../support/states.h"

using namespace tavorline;
using tavorline::testing::FakeProgram;
using tavorline::testing::read_file;
using tavorline::testing::write_file;

namespace {

// A releases feed: curl answers with the text of `reply` and exits with the
// code in `code`, recording its arguments.
const char* kFeedCurl =
    "dir=$(dirname \"$0\")\n"
    "printf '%s\\n' \"$@\" > \"$dir/argv\"\n"
    "cat \"$dir/reply\"\n"
    "exit $(cat \"$dir/code\")\n";

struct Feed {
    FakeProgram curl{"curl", kFeedCurl};
    // Both files are read anew on each run of the script, so a reply can be changed between
    // checks. They have to be written before the first one.
    void answer(const std::string& reply, int code = 0) {
        write_file(curl.file("reply"), reply);
        write_file(curl.file("code"), std::to_string(code));
    }
};

}  // namespace

TEST(UpdateCheck, ComparesTheReleaseTagWithTheProgramVersion) {
    // {0} is the program's version.
    struct Case {
        const char* tag;
        const char* message;
    };
    // Any lower-case v in front of the number is ignored, be it none, one or two, but a capital V
    // is not. After that the comparison is for equality, not order: the older v0.0.1 and the -rc1
    // tag are both reported as available.
    const Case cases[] = {
        {"v{0}", "You are up to date (v{0})."},
        {"vv{0}", "You are up to date (v{0})."},
        {"{0}", "You are up to date (v{0})."},
        {"V{0}", "Update available: V{0} (installed: v{0})"},
        {"v{0}-rc1", "Update available: v{0}-rc1 (installed: v{0})"},
        {"v0.0.1", "Update available: v0.0.1 (installed: v{0})"},
    };
    Feed feed;
    for (const Case& c : cases) {
        const std::string tag = fmt::format(fmt::runtime(c.tag), kProgramVersion);
        const std::string message = fmt::format(fmt::runtime(c.message), kProgramVersion);
        EditorApp app = test_app_state();
        // The doubled braces become single ones in the JSON, as fmt takes a lone brace for a
        // placeholder.
        feed.answer(fmt::format(R"({{"tag_name": "{}", "html_url": "https://example.org/r/{}"}})", tag, tag));
        check_for_updates(app, "https://feed.example/latest");
        EXPECT_EQ(app.update_status, message);
        EXPECT_EQ(app.status, message);
        EXPECT_EQ(app.latest_release_tag, tag);
        EXPECT_EQ(app.latest_release_url, fmt::format("https://example.org/r/{}", tag));
    }
    // The script overwrites argv on each run, so this is the last case's call, one argument per
    // line. Both the request and its redirects are limited to https, and the whole transfer to 6
    // seconds.
    EXPECT_EQ(read_file(feed.curl.file("argv")),
              "-sL\n--max-time\n6\n--proto\n=https\n--proto-redir\n=https\n-H\nUser-Agent: Tavorline-Updater\n"
              "https://feed.example/latest\n");
}

TEST(UpdateCheck, FailuresKeepTheEarlierRelease) {
    Feed feed;
    EditorApp app = test_app_state();
    // Before any check the releases page is the one to open.
    EXPECT_EQ(app.latest_release_url, app.releases_url);
    EXPECT_FALSE(app.latest_release_tag.has_value());
    feed.answer(R"({"tag_name":"v0.4.0"})");
    check_for_updates(app);
    EXPECT_EQ(app.latest_release_tag, "v0.4.0");
    EXPECT_EQ(app.latest_release_url, app.releases_url);  // no page in the reply

    // curl succeeds here, but the reply has no tag. That gives a different message from a failed
    // run, and the tag from the earlier check stays.
    feed.answer(R"({"message":"API rate limit exceeded"})");
    check_for_updates(app);
    EXPECT_EQ(app.update_status, fmt::format("Current: v{} — check GitHub Releases for latest builds.", kProgramVersion));
    EXPECT_EQ(app.latest_release_tag, "v0.4.0");

    // An exit code other than 0 counts as being offline.
    feed.answer("", 6);
    check_for_updates(app);
    EXPECT_EQ(app.update_status, fmt::format("Offline or API rate-limited (installed: v{}).", kProgramVersion));
    EXPECT_EQ(app.status, app.update_status);
    EXPECT_EQ(app.latest_release_tag, "v0.4.0");
}

TEST(UpdateCheck, OnlyAnHttpsReleasePageIsKept) {
    Feed feed;
    // The tag is valid in each reply, so the page's scheme alone decides; plain http is turned
    // down as well.
    for (const char* page : {"file:///etc/passwd", "javascript:alert(1)", "http://example.org/r", "/usr/bin/xterm"}) {
        EditorApp app = test_app_state();
        feed.answer(fmt::format(R"({{"tag_name":"v1.0.0","html_url":"{}"}})", page));
        check_for_updates(app);
        EXPECT_EQ(app.latest_release_url, app.releases_url) << page;
    }
}

TEST(UpdateCheck, ReadsTheReleaseItselfAndRefusesACutOffReply) {
    Feed feed;
    EditorApp app = test_app_state();
    // The author's page comes first in the reply; the release's own page is the one kept.
    feed.answer(R"({"author":{"login":"a","html_url":"https://example.org/a"},"tag_name":"v\u0031.0.0",)"
                R"("html_url":"https://example.org/r/v1.0.0"})");
    check_for_updates(app);
    EXPECT_EQ(app.latest_release_tag, "v1.0.0");
    EXPECT_EQ(app.latest_release_url, "https://example.org/r/v1.0.0");

    // The tag is complete and only the page is cut off, yet nothing is taken from the reply, even
    // though curl reports success.
    feed.answer(R"({"tag_name":"v2.0.0","html_url":"https://example.org/r/v2)");
    check_for_updates(app);
    EXPECT_EQ(app.update_status, fmt::format("Current: v{} — check GitHub Releases for latest builds.", kProgramVersion));
    EXPECT_EQ(app.latest_release_tag, "v1.0.0");
}

TEST(UpdateCheck, MissingCurlCountsAsOffline) {
    EditorApp app = test_app_state();
    const char* old = std::getenv("PATH");
    // The text is copied before setenv, which may invalidate the pointer from getenv.
    std::string saved = old ? old : "";
    ::setenv("PATH", "/nonexistent", 1);
    // With this PATH no curl can be found. PATH belongs to the whole process, so it is put back
    // right after the check.
    check_for_updates(app);
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(app.update_status, fmt::format("Offline or API rate-limited (installed: v{}).", kProgramVersion));
}
