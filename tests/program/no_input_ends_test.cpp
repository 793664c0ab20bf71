// Inputs and limits that used to end the process: each role reports and
// exits with 1 instead.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "../support/fake_program.h"
#include "../support/run_program.h"
#include "platform/process.h"

using tavorline::ProcessOutput;
using tavorline::testing::TemporaryFolder;
using tavorline::testing::write_file;

namespace {

// A shell line around the program, for limits set with ulimit.
ProcessOutput run_limited(const std::string& limit, const std::vector<std::string>& args) {
    // The shell takes the executable as $0 and the arguments as $@, so quoting both passes paths
    // with spaces through unchanged. The limit is set first and exec then replaces the shell, so
    // the program inherits it and its own exit status is the one reported.
    std::string line = limit + "; exec \"$0\" \"$@\"";
    std::vector<std::string> argv = {"sh", "-c", line, TAVORLINE_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    tavorline::ProcessOptions options;
    options.timeout = std::chrono::seconds(60);
    auto result = tavorline::run_process(argv, options);
    EXPECT_TRUE(result.ok());
    // A run that could not be started is recorded as a failure above, and the caller then compares
    // against an empty result instead of dereferencing a missing one.
    return result.ok() ? *result : ProcessOutput{};
}

// Most significant byte first, the order PNG uses for its integers: 16384 is 0x4000 and becomes
// the bytes 00 00 40 00.
std::string be32(std::uint32_t value) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
    return out;
}

// The length field counts the data alone, while the checksum covers type and data. An empty IEND
// chunk therefore has length 0 but still a checksum over its four type letters.
std::string png_chunk(const std::string& type, const std::string& data) {
    std::string body = type + data;
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char c : body) {
        crc ^= c;
        // Subtracting the low bit from zero gives all ones or all zeros, so the polynomial is
        // mixed in just when the bit shifted out was 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return be32(static_cast<std::uint32_t>(data.size())) + body + be32(~crc);
}

}  // namespace

TEST(NoInputEndsTheProcess, DamagedJpegIsAnImageError) {
    TemporaryFolder folder;
    // The 70-byte JPEG whose decoder failure once aborted every role.
    const unsigned char jpeg[] = {
        0xff, 0xd8, 0xff, 0xe0, 0x00, 0x2d, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f,
        0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f,
        0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f, 0x4f,
        0x4f, 0xff, 0xc2, 0x00, 0x11, 0x08, 0x00, 0x14, 0x00, 0x18, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11,
        0x01, 0x03, 0x11, 0x01, 0xff, 0xc4};
    // Guards the table against a lost or added byte, which could make the decoder fail in some
    // other place.
    static_assert(sizeof jpeg == 70);
    std::string path = folder.file("abort.jpg");
    // The length is passed explicitly because the data contains zero bytes, which would cut short
    // a string built from a bare pointer.
    write_file(path, std::string(reinterpret_cast<const char*>(jpeg), sizeof jpeg));
    ProcessOutput info = tavorline::testing::run_tavorline({"info", path});
    EXPECT_EQ(info.exit_code, 1);
    EXPECT_TRUE(info.standard_error.starts_with("tavorline info: Could not read the image: ")) << info.standard_error;
    ProcessOutput convert = tavorline::testing::run_tavorline({"convert", path, folder.file("out.png")});
    EXPECT_EQ(convert.exit_code, 1);
    EXPECT_TRUE(convert.standard_error.starts_with("tavorline convert: Could not read the image: "));
    // The server answers before and after the file that fails to open.
    ProcessOutput served = tavorline::testing::run_tavorline({"mcp", path}, R"({"jsonrpc":"2.0","id":1,"method":"ping"})" "\n");
    // A file that cannot be opened does not fail the server: it answers the ping and exits with 0
    // when its input ends.
    EXPECT_EQ(served.exit_code, 0);
    EXPECT_EQ(served.standard_output, R"({"jsonrpc":"2.0","id":1,"result":{}})" "\n");
}

// A 65-byte PNG whose header promises 16384 × 16384 pixels, under an address
// space too small for them.
TEST(NoInputEndsTheProcess, PictureBeyondTheMemoryLimit) {
    TemporaryFolder folder;
    // The explicit 5 keeps the trailing zero bytes, giving 4 + 4 + 5 = 13 header bytes.
    std::string header = be32(16384) + be32(16384) + std::string("\x08\x06\0\0\0", 5);
    // Each chunk adds 12 bytes to its data, so the file is 8 + 25 + 20 + 12 = 65 bytes with
    // correct checksums, and nothing but the promised size stands out.
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", header) +
                      png_chunk("IDAT", std::string("\x78\x9c\x03\0\0\0\0\x01", 8)) + png_chunk("IEND", "");
    std::string path = folder.file("huge.png");
    write_file(path, png);
    // The shell counts this limit in KiB, so it is about 684 MiB, while 16384 × 16384 pixels at
    // four bytes each need 1024 MiB.
    ProcessOutput info = run_limited("ulimit -v 700000", {"info", path});
    EXPECT_EQ(info.exit_code, 1) << info.standard_error;
    EXPECT_EQ(info.standard_error,
              "tavorline info: Could not read the image: Not enough memory for a picture of 16384×16384 pixels\n");
}

// A file size limit fails the save with its reason and leaves no temporary
// file; the old file stays.
TEST(NoInputEndsTheProcess, FileSizeLimitFailsTheSave) {
    TemporaryFolder folder;
    std::string target = folder.file("out.png");
    write_file(target, "old");
    // The limit counts blocks, not bytes, so 8 is a few kilobytes. A write past it raises SIGXFSZ,
    // which ends a process by default; exit code 1 with the system's reason shows that the write
    // came back as an error instead.
    ProcessOutput exported = run_limited("ulimit -f 8", {"export", "--demo", target});
    EXPECT_EQ(exported.exit_code, 1);
    EXPECT_EQ(exported.standard_error, "tavorline export failed: Could not write the file: File too large\n");
    EXPECT_EQ(tavorline::testing::read_file(target), "old");
    std::size_t files = 0;
    // Each regular file adds 1, so the expected total of 1 is the old target alone.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "a temporary file was left";
}

// Doubling the document under a small address space: the request that runs
// out of memory fails with a message, the server goes on, and the document is
// the one from before that request.
TEST(NoInputEndsTheProcess, DoublingUnderAMemoryLimit) {
    // Each round sends two requests, a doubling with the even id and a count of objects with the
    // odd one, so every doubling can be judged by the reply after it.
    std::string input;
    for (int round = 0; round < 17; ++round) {
        input += fmt::format(R"({{"jsonrpc":"2.0","id":{},"method":"tools/call","params":{{"name":"tavorline.runScript","arguments":{{"script":"edit.selectAll;edit.duplicate"}}}}}})"
                             "\n",
                             round * 2);
        input += fmt::format(R"({{"jsonrpc":"2.0","id":{},"method":"tools/call","params":{{"name":"tavorline.info","arguments":{{}}}}}})" "\n",
                             round * 2 + 1);
    }
    tavorline::ProcessOptions options;
    options.standard_input = input;
    options.timeout = std::chrono::seconds(60);
    auto run = tavorline::run_process({"sh", "-c", "ulimit -v 400000; exec \"$0\" mcp --demo", TAVORLINE_EXECUTABLE}, options);
    ASSERT_TRUE(run.ok());
    EXPECT_EQ(run->exit_code, 0) << run->standard_error;
    std::vector<nlohmann::json> replies;
    std::istringstream lines(run->standard_output);
    for (std::string line; std::getline(lines, line);) replies.push_back(nlohmann::json::parse(line));
    // Replies are looked up below by position, not by id, so the count of 17 × 2 has to hold
    // before any indexing.
    ASSERT_EQ(replies.size(), 34u);
    std::size_t failures = 0, previous = 0;
    for (std::size_t round = 0; round < 17; ++round) {
        const nlohmann::json& doubling = replies[round * 2]["result"];
        // The tool returns its JSON as text inside the reply, hence the second parse.
        std::size_t objects = nlohmann::json::parse(replies[round * 2 + 1]["result"]["content"][0]["text"].get<std::string>())["objects"];
        if (doubling["isError"]) {
            ++failures;
            EXPECT_EQ(doubling["content"][0]["text"], "Script failed at step 2: Not enough memory for edit.duplicate");
            // A failed step must leave the count of the round before. Selecting is step 1 and
            // duplicating step 2, so the failure is expected in the latter.
            EXPECT_EQ(objects, previous) << "round " << round;
        } else {
            EXPECT_GT(objects, previous) << "round " << round;
        }
        previous = objects;
    }
    // Without this the test would pass on a limit too generous to be reached, having checked no
    // failure at all.
    EXPECT_GT(failures, 0u) << "the limit was never reached";
}
