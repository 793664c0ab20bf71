/*
 * Checks two pieces of desktop integration as plain data: the jump list built from recent paths,
 * and the argument vector used to open a file or link. File existence comes in through a callback,
 * so no test needs real files.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/desktop_open.h"
#include "platform/jump_list.h"

using namespace tavorline;

// The callback accepts every path, so the missing category is due to the empty input alone.
TEST(JumpList, EmptyRecentListShowsOnlyTheTasks) {
    JumpList list = build_jump_list({}, "/opt/tavorline", [](const std::string&) { return true; });
    EXPECT_FALSE(list.has_recent_category);
    EXPECT_TRUE(list.recent.empty());
    EXPECT_EQ(list.tasks, (std::vector<JumpListLink>{{"/opt/tavorline", "--new", "New Document"},
                                                     {"/opt/tavorline", "--about", "About Tavorline"}}));
}

TEST(JumpList, RecentFilesThatExistInListOrderAtMostTen) {
    std::vector<std::string> recent;
    for (int i = 0; i < 12; ++i) recent.push_back("/work/doc" + std::to_string(i) + ".lx.png");
    // The two missing paths sit among the first ten. They must be filtered out before the limit
    // applies; otherwise only doc0 to doc7 would be listed.
    recent.insert(recent.begin() + 1, "/work/deleted.png");
    recent.insert(recent.begin() + 2, "/work/folder");
    std::set<std::string> gone = {"/work/deleted.png", "/work/folder"};
    JumpList list = build_jump_list(recent, "/opt/tavorline", [&](const std::string& p) { return !gone.count(p); });
    EXPECT_TRUE(list.has_recent_category);
    ASSERT_EQ(list.recent.size(), 10u);
    EXPECT_EQ(list.recent[0], (JumpListLink{"/opt/tavorline", "\"/work/doc0.lx.png\"", "doc0.lx.png"}));
    EXPECT_EQ(list.recent[9].title, "doc9.lx.png");

    // Every path gone: the category stays, empty.
    JumpList none = build_jump_list({"/x.png"}, "p", [](const std::string&) { return false; });
    EXPECT_TRUE(none.has_recent_category);
    EXPECT_TRUE(none.recent.empty());
}

TEST(JumpList, TitlesShowMalformedBytesEscaped) {
    // Only the title is escaped. The argument keeps the raw byte, since it has to name the actual
    // file.
    JumpList list = build_jump_list({"/work/bad\xff.png", "/"}, "p", [](const std::string&) { return true; });
    ASSERT_EQ(list.recent.size(), 2u);
    EXPECT_EQ(list.recent[0].title, "bad\\xff.png");
    EXPECT_EQ(list.recent[0].arguments, "\"/work/bad\xff.png\"");
    EXPECT_EQ(list.recent[1].title, "/");  // no file name: the whole path
}

TEST(DesktopOpen, TargetIsOneArgumentNeverAnOption) {
    EXPECT_EQ(desktop_open_command("/tmp/a b&c.html"), (std::vector<std::string>{"xdg-open", "/tmp/a b&c.html"}));
    // The "./" prefix keeps the same file but stops xdg-open from reading a leading dash as an
    // option. Spaces and "&" need no quoting because the target is a separate vector element.
    EXPECT_EQ(desktop_open_command("-x.html"), (std::vector<std::string>{"xdg-open", "./-x.html"}));
    EXPECT_EQ(desktop_open_command("https://example.org/?a=1&b=2"),
              (std::vector<std::string>{"xdg-open", "https://example.org/?a=1&b=2"}));
}
