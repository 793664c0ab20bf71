// Where a save lands: only on regular files, not through another user's link
// in a shared folder, keeping the replaced file's owner, and cleaning up what
// interrupted saves of the same target left.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "files_fixture.h"
#include "formats/file_service.h"
#include "platform/atomic_file.h"

using namespace tavorline;
using namespace tavorline::testing;
namespace fs = std::filesystem;

namespace {

const std::vector<std::uint8_t> kBytes = {'n', 'e', 'w'};

Result<void> save(const std::string& path) { return write_file_bytes(path, kBytes); }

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
    // not shared, are followed as ever.
    fs::path own = shared / "own.png";
    fs::create_symlink(victim, own);
    ASSERT_TRUE(save(own.string()).ok());
    EXPECT_EQ(read_bytes(victim), kBytes);
    fs::path private_link = folder.path / "private.png";
    fs::create_symlink(victim, private_link);
    ASSERT_EQ(::lchown(private_link.c_str(), 12345, 12345), 0);
    write_bytes_to(victim, {'v'});
    EXPECT_TRUE(save(private_link.string()).ok());
    EXPECT_EQ(read_bytes(victim), kBytes);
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
// once it is a few minutes old and this user's; others' and fresh ones stay.
TEST(SaveTargets, StaleTemporaryFilesOfTheTargetAreRemoved) {
    ScratchFolder folder;
    std::string target = folder.file("doc.png");
    auto temporary = [&](const std::string& for_target, const std::string& tail, long age_seconds) {
        fs::path path = folder.path / (save_temporary_prefix(for_target) + tail);
        write_bytes_to(path, std::vector<std::uint8_t>(1000, 'x'));
        utimbuf times{std::time(nullptr) - age_seconds, std::time(nullptr) - age_seconds};
        ::utime(path.c_str(), &times);
        return path;
    };
    fs::path stale = temporary(target, "AAAAAA", kStaleTemporarySeconds + 60);
    fs::path fresh = temporary(target, "BBBBBB", 5);
    fs::path other = temporary(folder.file("other.png"), "CCCCCC", kStaleTemporarySeconds + 60);
    std::optional<fs::path> someone_elses;
    if (::geteuid() == 0) {
        someone_elses = temporary(target, "DDDDDD", kStaleTemporarySeconds + 60);
        ::chown(someone_elses->c_str(), 12345, 12345);
    }
    ASSERT_TRUE(save(target).ok());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(other));
    if (someone_elses) {
        EXPECT_TRUE(fs::exists(*someone_elses));
    }
    EXPECT_NE(save_temporary_prefix(target), save_temporary_prefix(folder.file("other.png")));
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
