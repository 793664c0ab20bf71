// What the command line reads below a shared folder: only through links this
// user or root owns, as its writes; and what a batch finds that is no file to
// read is named, never opened.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "../support/fake_program.h"
#include "../support/run_program.h"

using tavorline::ProcessOutput;
using tavorline::testing::TemporaryFolder;
using tavorline::testing::read_file;
using tavorline::testing::run_tavorline;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kOtherUser = 4242;
const std::string kRefusal = " is a link in a shared folder that belongs to another user";

// A link made by another user.
void plant(const fs::path& to, const fs::path& link) {
    fs::create_symlink(to, link);
    ASSERT_EQ(::lchown(link.c_str(), kOtherUser, kOtherUser), 0) << link;
}

bool has_line(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// A private folder of root's with a private picture in it, and a shared
// sticky folder holding another user's folder.
struct SharedFolders {
    TemporaryFolder scratch;
    fs::path private_folder = scratch.path() / "private";
    fs::path secret = private_folder / "secret.png";
    fs::path user_folder = scratch.path() / "shared" / "user";

    SharedFolders() {
        fs::create_directories(private_folder);
        ::chmod(private_folder.c_str(), 0700);
        EXPECT_EQ(run_tavorline({"export", "--demo", secret.string()}).exit_code, 0);
        ::chmod(secret.c_str(), 0600);
        fs::create_directories(user_folder);
        ::chmod(user_folder.parent_path().c_str(), 01777);
        EXPECT_EQ(::chown(user_folder.c_str(), kOtherUser, kOtherUser), 0);
    }
};

}  // namespace

// As root, a batch over another user's folder in a shared folder reads none
// of root's files through that user's links: not through a file link, not
// through the folder given, and writes nothing through a planted --out;
// root's own link there is read as ever.
TEST(SharedFolderReads, BatchReadsNoLinkAnotherUserPlanted) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
    SharedFolders folders;
    const fs::path& user = folders.user_folder;
    plant(folders.secret, user / "leak.png");
    fs::create_symlink(folders.secret, user / "own.png");

    ProcessOutput batch = run_tavorline({"batch", user.string(), "--format", "jpg"});
    EXPECT_EQ(batch.exit_code, 0);
    EXPECT_EQ(batch.standard_output, "Batch processed 1 file(s) into " + user.string() + "\n");
    EXPECT_TRUE(has_line(batch.standard_error, fmt::format("tavorline batch: skipped {}: {}{}", (user / "leak.png").string(),
                                                           (user / "leak.png").string(), kRefusal)))
        << batch.standard_error;
    EXPECT_FALSE(fs::exists(user / "leak.jpg"));
    EXPECT_TRUE(fs::exists(user / "own.jpg"));

    // The folder given, or the one to write into, is another user's link.
    plant(folders.private_folder, user / "in");
    const fs::path elsewhere = folders.scratch.path() / "elsewhere";
    fs::create_directories(elsewhere);
    plant(elsewhere, user / "out");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"batch", (user / "in").string(), "--out", (folders.scratch.path() / "copies").string()},
         fmt::format("tavorline batch: cannot read {0}: {0}{1}\n", (user / "in").string(), kRefusal)},
        {{"batch", folders.private_folder.string(), "--out", (user / "out" / "copies").string()},
         fmt::format("tavorline batch: cannot create {}: {}{}\n", (user / "out" / "copies").string(),
                     (user / "out").string(), kRefusal)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        ProcessOutput refused = run_tavorline(c.args);
        EXPECT_EQ(refused.exit_code, 1);
        EXPECT_EQ(refused.standard_output, "");
        EXPECT_EQ(refused.standard_error, c.error);
    }
    EXPECT_FALSE(fs::exists(folders.scratch.path() / "copies"));
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(fs::status(folders.secret).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// The roles that read one file, and the server's file reads, refuse the
// same link; root's own link beside it is read.
TEST(SharedFolderReads, SingleFileRolesReadNoLinkAnotherUserPlanted) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
    SharedFolders folders;
    const std::string leak = (folders.user_folder / "leak.png").string();
    plant(folders.secret, leak);
    const std::string own = (folders.user_folder / "own.png").string();
    fs::create_symlink(folders.secret, own);
    const std::string copy = (folders.scratch.path() / "copy.png").string();

    for (const std::string role : {"info", "convert", "export"}) {
        SCOPED_TRACE(role);
        std::vector<std::string> args = {role, leak};
        if (role != "info") args.push_back(copy);
        ProcessOutput refused = run_tavorline(args);
        EXPECT_EQ(refused.exit_code, 1);
        EXPECT_EQ(refused.standard_output, "");
        EXPECT_EQ(refused.standard_error, fmt::format("tavorline {}: Could not read the file: {}{}\n", role, leak, kRefusal));
        EXPECT_FALSE(fs::exists(copy));
    }
    // A planted link to a private SVG too large to open tells nothing of it,
    // not even its size.
    const fs::path big_svg = folders.private_folder / "big.svg";
    { std::ofstream(big_svg) << "<svg/>"; }
    fs::resize_file(big_svg, 300ull << 20);  // sparse: no disk taken
    const std::string svg_leak = (folders.user_folder / "leak.svg").string();
    plant(big_svg, svg_leak);
    ProcessOutput svg = run_tavorline({"info", svg_leak});
    EXPECT_EQ(svg.exit_code, 1);
    EXPECT_EQ(svg.standard_error, fmt::format("tavorline info: Could not read the file: {}{}\n", svg_leak, kRefusal));

    ProcessOutput info = run_tavorline({"info", own});
    EXPECT_EQ(info.exit_code, 0) << info.standard_error;
    EXPECT_GT(nlohmann::json::parse(info.standard_output)["objects"].get<int>(), 0) << info.standard_output;

    // The server opens the blank document instead, and reads no script there.
    const std::string request = nlohmann::json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/call"},
                                               {"params", {{"name", "tavorline.runScript"}, {"arguments", {{"path", leak}}}}}}
                                    .dump();
    ProcessOutput served = run_tavorline({"mcp", leak}, request + "\n");
    EXPECT_EQ(served.exit_code, 0);
    nlohmann::json reply = nlohmann::json::parse(served.standard_output);
    EXPECT_TRUE(reply["result"]["isError"]);
    EXPECT_EQ(reply["result"]["content"][0]["text"], fmt::format("Failed to read {}: {}{}", leak, leak, kRefusal));
}

// A batch names everything in its folder that is no file to read, with
// why, and opens none of it (a FIFO opened to be read would wait for a
// writer); folders, and links to them, are passed by unnamed.
TEST(SharedFolderReads, BatchNamesWhatIsNoFileToRead) {
    TemporaryFolder folder;
    const fs::path in = folder.path() / "in";
    fs::create_directories(in / "sub");
    ASSERT_EQ(run_tavorline({"export", "--demo", (in / "picture.png").string()}).exit_code, 0);
    ASSERT_EQ(::mkfifo((in / "pipe.png").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", in / "null.png");
    fs::create_symlink("loop-b.png", in / "loop-a.png");
    fs::create_symlink("loop-a.png", in / "loop-b.png");
    fs::create_symlink("missing.png", in / "dangling.png");
    fs::create_symlink("sub", in / "to-sub");
    fs::create_symlink("picture.png", in / "own-link.png");
    struct Skipped {
        std::string name;
        std::string why;
    };
    std::vector<Skipped> skipped = {
        {"pipe.png", "not a regular file"}, {"null.png", "not a regular file"}, {"loop-a.png", "a link loop"},
        {"loop-b.png", "a link loop"},      {"dangling.png", "a link to nothing"},
    };
    if (::geteuid() == 0 && ::mknod((in / "device.png").c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0) {
        skipped.push_back({"device.png", "not a regular file"});
    }

    const fs::path out = folder.path() / "out";
    ProcessOutput batch = run_tavorline({"batch", in.string(), "--format", "jpg", "--out", out.string()});
    EXPECT_EQ(batch.exit_code, 0);
    // picture.png and own-link.png both give picture.jpg and own-link.jpg.
    EXPECT_EQ(batch.standard_output, "Batch processed 2 file(s) into " + out.string() + "\n");
    for (const Skipped& s : skipped) {
        EXPECT_TRUE(has_line(batch.standard_error, fmt::format("tavorline batch: skipped {}: {}", (in / s.name).string(), s.why)))
            << s.name << "\n" << batch.standard_error;
    }
    std::size_t lines = 0;
    for (char c : batch.standard_error) lines += c == '\n';
    EXPECT_EQ(lines, skipped.size()) << "folders are passed by unnamed:\n" << batch.standard_error;
    EXPECT_TRUE(fs::is_fifo(in / "pipe.png"));
    EXPECT_TRUE(fs::exists(out / "picture.jpg"));
    EXPECT_TRUE(fs::exists(out / "own-link.jpg"));
}
