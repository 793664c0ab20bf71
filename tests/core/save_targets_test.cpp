// Where a save lands: only on regular files, not through another user's link
// in a shared folder, keeping the replaced file's owner, and cleaning up what
// interrupted saves of the same target left.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "../support/states.h"
#include "app/editor_app.h"
#include "app/workspace/workspace_hooks.h"
#include "files_fixture.h"
#include "formats/file_service.h"
#include "platform/atomic_file.h"
#include "platform/path_walk.h"

using namespace tavorline;
using namespace tavorline::testing;
namespace fs = std::filesystem;

namespace {

const std::vector<std::uint8_t> kBytes = {'n', 'e', 'w'};

Result<void> save(const std::string& path) { return write_file_bytes(path, kBytes); }

// Whether the folder or one above it is world-writable and sticky.
bool below_shared_folder(const fs::path& folder) {
    for (fs::path at = fs::absolute(folder);; at = at.parent_path()) {
        struct stat info {};
        if (::stat(at.c_str(), &info) == 0 && (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH)) return true;
        if (at == at.parent_path()) return false;
    }
}

}  // namespace

TEST(SaveTargets, OnlyRegularFilesAreReplaced) {
    ScratchFolder folder;
    std::string fifo = folder.file("pipe.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string socket_path = folder.file("socket.png");
    int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::vector<std::string> targets = {fifo, socket_path};
    // A device of our own (as root), and a link to it: the link is followed
    // and the device is still refused.
    std::string device = folder.file("device.png");
    if (::geteuid() == 0 && ::mknod(device.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0) {
        fs::create_symlink(device, folder.file("to-device.png"));
        targets.push_back(device);
        targets.push_back(folder.file("to-device.png"));
    }
    for (const std::string& target : targets) {
        auto saved = save(target);
        ASSERT_FALSE(saved.ok()) << target;
        EXPECT_EQ(saved.error(), "Could not write the file: not a regular file") << target;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_socket(socket_path));
    if (targets.size() > 2) {
        EXPECT_TRUE(fs::is_character_file(device));
    }
    ::close(listener);
    for (const auto& entry : fs::directory_iterator(folder.path)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".tavorline-save.")) << "a temporary file was left";
    }
}

// The kernel's protected-symlinks rule, for the link a save follows itself.
TEST(SaveTargets, LinksPlantedInSharedFoldersAreNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
    ScratchFolder folder;
    fs::path shared = folder.path / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    std::string victim = folder.file("victim.txt");
    write_bytes_to(victim, {'v'});
    fs::path planted = shared / "planted.png";
    fs::create_symlink(victim, planted);
    ASSERT_EQ(::lchown(planted.c_str(), 12345, 12345), 0);
    auto refused = save(planted.string());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Could not write the file: " + planted.string() +
                                   " is a link in a shared folder that belongs to another user");
    EXPECT_EQ(read_bytes(victim), (std::vector<std::uint8_t>{'v'}));
    EXPECT_TRUE(fs::is_symlink(planted));

    // The user's own link there, and another user's link in a folder that is
    // neither shared nor below a shared folder (as the system's temporary
    // folder is), are followed as ever.
    fs::path own = shared / "own.png";
    fs::create_symlink(victim, own);
    ASSERT_TRUE(save(own.string()).ok());
    EXPECT_EQ(read_bytes(victim), kBytes);
    if (below_shared_folder(fs::current_path())) return;
    ScratchFolder unshared(fs::current_path());
    fs::path private_link = unshared.path / "private.png";
    fs::create_symlink(victim, private_link);
    ASSERT_EQ(::lchown(private_link.c_str(), 12345, 12345), 0);
    write_bytes_to(victim, {'v'});
    EXPECT_TRUE(save(private_link.string()).ok());
    EXPECT_EQ(read_bytes(victim), kBytes);
}

// The same rule for every link on the way to the target's folder: another
// user's link to a folder, planted in a shared folder, is not walked
// through, wherever it stands in the path and however it was reached.
TEST(SaveTargets, FolderLinksPlantedInSharedFoldersAreNotWalked) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
    ScratchFolder folder;
    fs::path shared = folder.path / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    fs::path home = folder.path / "victim";
    fs::create_directories(home / "docs");
    std::string secret = (home / "secret.png").string();
    write_bytes_to(secret, {'v'});
    write_bytes_to(home / "docs" / "secret.png", {'v'});
    fs::path planted = shared / "dirlink";
    fs::create_symlink(home, planted);
    ASSERT_EQ(::lchown(planted.c_str(), 12345, 12345), 0);
    // The user's own link to the shared folder, which holds the planted one.
    fs::path own = folder.path / "own";
    fs::create_symlink("shared", own);

    struct Case {
        std::string path;
        std::string link;
    };
    const Case cases[] = {
        {(planted / "secret.png").string(), planted.string()},
        {(planted / "docs" / "secret.png").string(), planted.string()},
        {(planted / "docs" / ".." / "secret.png").string(), planted.string()},
        {(own / "dirlink" / "secret.png").string(), (shared / "dirlink").string()},
    };
    for (const Case& c : cases) {
        auto refused = save(c.path);
        ASSERT_FALSE(refused.ok()) << c.path;
        EXPECT_EQ(refused.error(),
                  "Could not write the file: " + c.link + " is a link in a shared folder that belongs to another user")
            << c.path;
    }
    EXPECT_EQ(read_bytes(secret), (std::vector<std::uint8_t>{'v'}));
    EXPECT_EQ(read_bytes((home / "docs" / "secret.png").string()), (std::vector<std::uint8_t>{'v'}));
    for (const auto& entry : fs::recursive_directory_iterator(home)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".tavorline-save.")) << entry.path();
    }

    // The user's own folder link in the shared folder is walked as ever.
    fs::path mine = shared / "mine";
    fs::create_symlink(home, mine);
    ASSERT_TRUE(save((mine / "docs" / "secret.png").string()).ok());
    EXPECT_EQ(read_bytes((home / "docs" / "secret.png").string()), kBytes);
}

// Below a shared folder, whoever made a folder may have been anyone: a link
// there is followed only when this user or root owns it, however deep it
// stands, whether the walk starts above the shared folder or below it, and
// for the folders the window makes for its own files too.
TEST(SaveTargets, LinksBelowASharedFolderAreNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
    ScratchFolder folder;
    const uid_t other = 12345;
    fs::path shared = folder.path / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    fs::path real = shared / "real";
    fs::create_directory(real);
    ASSERT_EQ(::chown(real.c_str(), other, other), 0);
    fs::path victim = folder.path / "victim";
    fs::create_directory(victim);
    ASSERT_EQ(::chown(victim.c_str(), 23456, 23456), 0);
    const fs::path secret = victim / "secret.png";
    write_bytes_to(secret, {'v'});
    auto plant = [&](const fs::path& to, const fs::path& link) {
        fs::create_symlink(to, link);
        ASSERT_EQ(::lchown(link.c_str(), other, other), 0);
    };
    plant(victim, real / "l2");
    plant(secret, real / "flink.png");

    const std::string refusal = " is a link in a shared folder that belongs to another user";
    for (const fs::path& link : {real / "l2", real / "flink.png"}) {
        fs::path target = link.filename() == "l2" ? link / "secret.png" : link;
        auto refused = save(target.string());
        ASSERT_FALSE(refused.ok()) << target;
        EXPECT_EQ(refused.error(), "Could not write the file: " + link.string() + refusal);
    }
    // Started inside the folder another user made: the walk has passed the
    // shared folder all the same.
    const fs::path start = fs::current_path();
    fs::current_path(real);
    auto relative = save("l2/secret.png");
    fs::current_path(start);
    ASSERT_FALSE(relative.ok());
    EXPECT_EQ(relative.error(), "Could not write the file: l2" + refusal);

    // The folders the window makes for its own files, under such a link.
    const char* appdata = std::getenv("APPDATA");
    const std::optional<std::string> saved_appdata = appdata ? std::optional<std::string>(appdata) : std::nullopt;
    ::setenv("APPDATA", (real / "l2").c_str(), 1);
    EditorApp app = test_app_state();
    autosave_workspace(app);
    if (saved_appdata) ::setenv("APPDATA", saved_appdata->c_str(), 1);
    else ::unsetenv("APPDATA");
    EXPECT_EQ(app.status, "Auto-save failed: Could not create config directory: " + (real / "l2").string() + refusal);
    auto made = make_folders((real / "l2" / "Tavorline").string());
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error(), (real / "l2").string() + refusal);
    EXPECT_EQ(read_bytes(secret), (std::vector<std::uint8_t>{'v'}));
    EXPECT_FALSE(fs::exists(victim / "Tavorline"));
    for (const auto& entry : fs::directory_iterator(victim)) {
        EXPECT_EQ(entry.path().filename(), "secret.png") << "nothing new in the victim's folder";
    }

    // Root's own link there is followed as ever.
    fs::create_symlink(victim, real / "roots");
    ASSERT_TRUE(save((real / "roots" / "secret.png").string()).ok());
    EXPECT_EQ(read_bytes(secret), kBytes);
    ASSERT_TRUE(make_folders((real / "roots" / "made" / "deeper").string()).ok());
    EXPECT_TRUE(fs::is_directory(victim / "made" / "deeper"));
}

TEST(SaveTargets, ReplacedFilesKeepOwnerGroupAndPermissions) {
    ScratchFolder folder;
    std::string target = folder.file("theirs.png");
    write_bytes_to(target, {'o'});
    ::chmod(target.c_str(), 0640);
    bool other_owner = ::geteuid() == 0 && ::chown(target.c_str(), 12345, 12346) == 0;
    ASSERT_TRUE(save(target).ok());
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (other_owner) {
        EXPECT_EQ(info.st_uid, 12345u);
        EXPECT_EQ(info.st_gid, 12346u);
    }
    EXPECT_EQ(read_bytes(target), kBytes);
}

// What an interrupted save left: removed at the next save of the same target
// once no writer holds its lock, also when the process id in its name now
// belongs to another live process; a file being written, others' files and
// those of other targets stay. Names of the older form, without the writer's
// process id, go by age.
TEST(SaveTargets, StaleTemporaryFilesOfTheTargetAreRemoved) {
    ScratchFolder folder;
    std::string target = folder.file("doc.png");
    auto temporary = [&](const std::string& for_target, const std::string& tail, long age_seconds = 0) {
        fs::path path = folder.path / (save_temporary_prefix(for_target) + tail);
        write_bytes_to(path, std::vector<std::uint8_t>(1000, 'x'));
        utimbuf times{std::time(nullptr) - age_seconds, std::time(nullptr) - age_seconds};
        ::utime(path.c_str(), &times);
        return path;
    };
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getpid());

    fs::path killed_writer = temporary(target, dead + ".AAAAAAAA");
    fs::path held = temporary(target, dead + ".BBBBBBBB");
    int held_fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held_fd, LOCK_EX), 0);
    fs::path reused_id = temporary(target, alive + ".CCCCCCCC");
    fs::path other_target = temporary(folder.file("other.png"), dead + ".DDDDDDDD");
    fs::path old_stale = temporary(target, "EEEEEE", kStaleTemporarySeconds + 60);
    fs::path old_fresh = temporary(target, "FFFFFF", 5);
    std::optional<fs::path> someone_elses;
    if (::geteuid() == 0) {
        someone_elses = temporary(target, dead + ".GGGGGGGG");
        ::chown(someone_elses->c_str(), 12345, 12345);
    }
    ASSERT_TRUE(save(target).ok());
    EXPECT_FALSE(fs::exists(killed_writer));
    EXPECT_FALSE(fs::exists(old_stale));
    EXPECT_FALSE(fs::exists(reused_id));
    for (const fs::path& kept : {held, other_target, old_fresh}) {
        EXPECT_TRUE(fs::exists(kept)) << kept;
    }
    if (someone_elses) {
        EXPECT_TRUE(fs::exists(*someone_elses));
    }
    ::close(held_fd);
    EXPECT_NE(save_temporary_prefix(target), save_temporary_prefix(folder.file("other.png")));
    // The save's own temporary file is gone once it is in place.
    std::size_t temporaries = 0;
    for (const auto& entry : fs::directory_iterator(folder.path)) {
        temporaries += entry.path().filename().string().starts_with(save_temporary_prefix(target));
    }
    EXPECT_EQ(temporaries, 2u + (someone_elses ? 1u : 0u));
}

TEST(SaveTargets, NewFilesAreNeverWrittenOver) {
    ScratchFolder folder;
    std::string target = folder.file("taken.png");
    write_bytes_to(target, {'o'});
    auto refused = write_new_file_atomically(target, kBytes);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "File exists");
    EXPECT_EQ(read_bytes(target), (std::vector<std::uint8_t>{'o'}));
    ASSERT_TRUE(write_new_file_atomically(folder.file("free.png"), kBytes).ok());
    EXPECT_EQ(read_bytes(folder.file("free.png")), kBytes);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(folder.path)) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);
}

// Reads go by the same walk: another user's link in or below a shared folder
// is refused, wherever it stands in the path, and nothing it leads to is
// opened; this user's and root's links, and links outside shared folders,
// are read as ever. What is no regular file is not opened at all (a FIFO
// with no writer would wait).
TEST(SaveTargets, ReadsFollowTheLinksWritesFollow) {
    ScratchFolder folder;
    fs::path fifo = folder.path / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto from_fifo = read_whole_file(fifo.string());
    ASSERT_FALSE(from_fifo.ok());
    EXPECT_EQ(from_fifo.error(), "Not a regular file");
    if (::geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";

    fs::path shared = folder.path / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    fs::path theirs = shared / "theirs";
    fs::create_directory(theirs);
    ASSERT_EQ(::chown(theirs.c_str(), 12345, 12345), 0);
    fs::path secret_folder = folder.path / "private";
    fs::create_directory(secret_folder);
    write_bytes_to(secret_folder / "secret.png", {'s'});
    auto plant = [](const fs::path& to, const fs::path& link) {
        fs::create_symlink(to, link);
        ASSERT_EQ(::lchown(link.c_str(), 12345, 12345), 0);
    };
    plant(secret_folder / "secret.png", shared / "in-shared.png");
    plant(secret_folder / "secret.png", theirs / "below-shared.png");
    plant(secret_folder, theirs / "folder");
    fs::create_symlink(secret_folder / "secret.png", theirs / "roots.png");

    const std::string refusal = " is a link in a shared folder that belongs to another user";
    struct Case {
        fs::path path;
        std::string error;  // empty: read whole
    };
    const Case cases[] = {
        {shared / "in-shared.png", (shared / "in-shared.png").string() + refusal},
        {theirs / "below-shared.png", (theirs / "below-shared.png").string() + refusal},
        {theirs / "folder" / "secret.png", (theirs / "folder").string() + refusal},
        {theirs / "roots.png", ""},
    };
    for (const Case& c : cases) {
        auto read = read_whole_file(c.path.string());
        EXPECT_EQ(read.ok() ? *read : read.error(), c.error.empty() ? "s" : c.error) << c.path;
    }
}
