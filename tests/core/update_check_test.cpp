#include <gtest/gtest.h>

#include <fmt/format.h>

#include "../support/fake_program.h"
#include "app/editor_app.h"
#include "app/automation/update_window.h"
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
    void answer(const std::string& reply, int code = 0) {
        write_file(curl.file("reply"), reply);
        write_file(curl.file("code"), std::to_string(code));
    }
};

}  // namespace

TEST(UpdateCheck, ComparesTheReleaseTagWithTheProgramVersion) {
    struct Case {
        const char* tag;
        const char* message;
    };
    const Case cases[] = {
        {"v0.3.14", "You are up to date (v0.3.14)."},
        {"vv0.3.14", "You are up to date (v0.3.14)."},
        {"0.3.14", "You are up to date (v0.3.14)."},
        {"V0.3.14", "Update available: V0.3.14 (installed: v0.3.14)"},
        {"v0.3.14-rc1", "Update available: v0.3.14-rc1 (installed: v0.3.14)"},
        {"v0.2.0", "Update available: v0.2.0 (installed: v0.3.14)"},
    };
    Feed feed;
    for (const Case& c : cases) {
        EditorApp app = test_app_state();
        feed.answer(fmt::format(R"({{"tag_name": "{}", "html_url": "https://example.org/r/{}"}})", c.tag, c.tag));
        check_for_updates(app, "https://feed.example/latest");
        EXPECT_EQ(app.update_status, c.message);
        EXPECT_EQ(app.status, c.message);
        EXPECT_EQ(app.latest_release_tag, c.tag);
        EXPECT_EQ(app.latest_release_url, fmt::format("https://example.org/r/{}", c.tag));
    }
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

    feed.answer(R"({"message":"API rate limit exceeded"})");
    check_for_updates(app);
    EXPECT_EQ(app.update_status, "Current: v0.3.14 — check GitHub Releases for latest builds.");
    EXPECT_EQ(app.latest_release_tag, "v0.4.0");

    feed.answer("", 6);
    check_for_updates(app);
    EXPECT_EQ(app.update_status, "Offline or API rate-limited (installed: v0.3.14).");
    EXPECT_EQ(app.status, app.update_status);
    EXPECT_EQ(app.latest_release_tag, "v0.4.0");
}

TEST(UpdateCheck, OnlyAnHttpsReleasePageIsKept) {
    Feed feed;
    for (const char* page : {"file:///etc/passwd", "javascript:alert(1)", "http://example.org/r", "/usr/bin/xterm"}) {
        EditorApp app = test_app_state();
        feed.answer(fmt::format(R"({{"tag_name":"v1.0.0","html_url":"{}"}})", page));
        check_for_updates(app);
        EXPECT_EQ(app.latest_release_url, app.releases_url) << page;
    }
}

TEST(UpdateCheck, MissingCurlCountsAsOffline) {
    EditorApp app = test_app_state();
    const char* old = std::getenv("PATH");
    std::string saved = old ? old : "";
    ::setenv("PATH", "/nonexistent", 1);
    check_for_updates(app);
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(app.update_status, "Offline or API rate-limited (installed: v0.3.14).");
}
