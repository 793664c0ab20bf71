#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "../support/fake_program.h"
#include "../support/run_program.h"
#include "app/commands.h"
#include "platform/process.h"

using nlohmann::json;
using tavorline::ProcessOptions;
using tavorline::ProcessOutput;
using tavorline::testing::TemporaryFolder;
using tavorline::testing::read_file;
using tavorline::testing::write_file;

namespace {

ProcessOutput run(const std::vector<std::string>& args, const std::string& input = "") {
    return tavorline::testing::run_tavorline(args, input);
}

void expect_failure(const ProcessOutput& output, const std::string& error) {
    EXPECT_EQ(output.exit_code, 1);
    EXPECT_EQ(output.standard_output, "");
    EXPECT_EQ(output.standard_error, error + "\n");
}

const char* kUsage =
    "Tavorline v0.3.14 \xE2\x80\x94 Desktop GUI, Headless CLI & MCP Server\n"
    "Usage:\n"
    "  tavorline [--demo] [--screenshot <out.png>]     Launch Desktop GUI\n"
    "  tavorline info <file>                           Print document JSON summary\n"
    "  tavorline export <in> <out.(png|jpg|gif|webp|tiff|bmp|ico|svg|html)>\n"
    "  tavorline convert <in> <out>                    Convert between formats\n"
    "  tavorline batch <dir> --format <ext> [--out <dir>]\n"
    "  tavorline apply <command-id> [--out <out-file>] Run a catalog command headless\n"
    "  tavorline list-commands                         List all 68 catalog commands\n"
    "  tavorline mcp [file]                            Start MCP JSON-RPC 2.0 stdio server\n"
    "  tavorline --version                             Print version\n";

}  // namespace

TEST(CommandLine, DocumentationRoles) {
    for (const char* word : {"-h", "--help", "help"}) {
        ProcessOutput output = run({word, "surplus"});
        EXPECT_EQ(output.exit_code, 0);
        EXPECT_EQ(output.standard_output, kUsage) << word;
        EXPECT_EQ(output.standard_error, "");
    }
    for (const char* word : {"-V", "--version", "version"}) {
        ProcessOutput output = run({word});
        EXPECT_EQ(output.exit_code, 0);
        EXPECT_EQ(output.standard_output,
                  "Tavorline 0.3.14 \xE2\x80\x94 Open Source Raster and Vector Graphics Editor\n");
    }

    ProcessOutput listing = run({"list-commands"});
    EXPECT_EQ(listing.exit_code, 0);
    std::string expected;
    for (const auto& entry : tavorline::COMMAND_CATALOG) {
        expected += fmt::format("{:<30} {}\n", entry.id, entry.description);
    }
    EXPECT_EQ(listing.standard_output, expected);
    EXPECT_EQ(std::count(listing.standard_output.begin(), listing.standard_output.end(), '\n'), 68);
    EXPECT_TRUE(listing.standard_output.starts_with("document.new                   Create"));
}

// File names are bytes: the headless roles open and write them as given,
// and print them with control characters and stray bytes escaped, so a name
// can neither add lines nor reach the terminal as a command.
TEST(CommandLine, NamesAreBytesPrintedEscaped) {
    TemporaryFolder folder;
    const std::string not_utf8 = folder.file("bad\xFF" "name.lx.png");
    ProcessOutput exported = run({"export", "--demo", not_utf8});
    EXPECT_EQ(exported.exit_code, 0) << exported.standard_error;
    EXPECT_EQ(exported.standard_output, "Exported --demo -> " + folder.file("bad\\xffname.lx.png") + "\n");
    ProcessOutput summary = run({"info", not_utf8});
    ASSERT_EQ(summary.exit_code, 0) << summary.standard_error;
    EXPECT_EQ(json::parse(summary.standard_output)["objects"],
              json::parse(run({"info", "--demo"}).standard_output)["objects"])
        << "the layered document is kept under a name that is not UTF-8";

    const std::string forged = folder.file("x\ntavorline: forged line\x1b[2J\t.svg");
    ProcessOutput converted = run({"convert", not_utf8, forged});
    EXPECT_EQ(converted.exit_code, 0) << converted.standard_error;
    EXPECT_EQ(converted.standard_output, "Exported " + folder.file("bad\\xffname.lx.png") + " -> " +
                                             folder.file("x\\ntavorline: forged line\\x1b[2J\\t.svg") + "\n");
    // A picture opened from a Latin-1 name is written as a layered file,
    // also under such a name, and named by its escaped bytes.
    const std::string latin1 = folder.file("caf\xe9.png");
    ASSERT_EQ(run({"export", "--demo", latin1}).exit_code, 0);
    ProcessOutput layered = run({"convert", latin1, folder.file("caf\xe9.lx.png")});
    EXPECT_EQ(layered.exit_code, 0) << layered.standard_error;
    ProcessOutput layered_summary = run({"info", folder.file("caf\xe9.lx.png")});
    ASSERT_EQ(layered_summary.exit_code, 0) << layered_summary.standard_error;
    EXPECT_EQ(json::parse(layered_summary.standard_output)["name"], "caf\\xe9.lx.png");

    expect_failure(run({"batch", folder.file("no\x1b]0;title\x07" "dir\n")}),
                   "tavorline batch: cannot read " + folder.file("no\\x1b]0;title\\x07dir\\n") + ": not a directory");
}

TEST(CommandLine, InfoSummarisesTheDemoOrAFile) {
    ProcessOutput plain = run({"info"});
    ProcessOutput demo = run({"info", "--demo"});
    EXPECT_EQ(plain.exit_code, 0);
    EXPECT_EQ(plain.standard_output, demo.standard_output);
    ASSERT_TRUE(demo.standard_output.ends_with("}\n"));
    json summary = json::parse(demo.standard_output);
    EXPECT_EQ(summary["width"], 1920);
    EXPECT_EQ(summary["height"], 1080);
    EXPECT_EQ(summary["pages"], 1);

    ProcessOutput missing = run({"info", "/no/such/file.lx.png"});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_TRUE(missing.standard_error.starts_with("tavorline info: ")) << missing.standard_error;
}

TEST(CommandLine, ApplyRunsOneCommandOnTheDemo) {
    TemporaryFolder folder;
    std::string out = folder.file("grouped.lx.png");
    ProcessOutput grouped = run({"apply", "edit.selectAll", "--out", out});
    EXPECT_EQ(grouped.exit_code, 0);
    EXPECT_EQ(grouped.standard_error, "");
    EXPECT_TRUE(grouped.standard_output.ends_with("\n"));
    EXPECT_NE(grouped.standard_output, "\n");

    ProcessOutput read_back = run({"info", out});
    EXPECT_EQ(read_back.exit_code, 0) << read_back.standard_error;
    EXPECT_EQ(json::parse(read_back.standard_output)["objects"],
              json::parse(run({"info", "--demo"}).standard_output)["objects"]);

    // The demo's loading is itself an undo step: undoing it writes the blank page.
    std::string undone = folder.file("undone.lx.png");
    ProcessOutput undo = run({"apply", "edit.undo", "--out", undone});
    EXPECT_EQ(undo.standard_output, "Undo: Load Demo Showcase\n");
    EXPECT_EQ(json::parse(run({"info", undone}).standard_output)["objects"], 0);

    ProcessOutput trailing = run({"apply", "view.toggleGrid", "--out"});
    EXPECT_EQ(trailing.exit_code, 0);

    expect_failure(run({"apply", "no.such"}), "tavorline apply: Unknown command: no.such");
    // A command that finds nothing to act on fails, and nothing is written.
    std::string refused_out = folder.file("refused.lx.png");
    expect_failure(run({"apply", "edit.duplicate", "--out", refused_out}),
                   "tavorline apply: edit.duplicate refused: nothing to act on");
    expect_failure(run({"apply", "edit.redo"}), "tavorline apply: Nothing to redo");
    expect_failure(run({"apply", "filter.sepia"}), "tavorline apply: Select an object first");
    EXPECT_FALSE(std::filesystem::exists(refused_out));
    expect_failure(run({"apply"}), "usage: tavorline apply <command-id> [--out <out-file>]");
    ProcessOutput unwritable = run({"apply", "view.toggleGrid", "--out", "/no/such/folder/x.lx.png"});
    EXPECT_EQ(unwritable.exit_code, 1);
    EXPECT_EQ(unwritable.standard_output, "");
    EXPECT_TRUE(unwritable.standard_error.starts_with("tavorline apply save failed: ")) << unwritable.standard_error;
}

TEST(CommandLine, ExportAndConvert) {
    TemporaryFolder folder;
    std::string svg = folder.file("demo.svg");
    ProcessOutput exported = run({"export", "--demo", svg});
    EXPECT_EQ(exported.exit_code, 0) << exported.standard_error;
    EXPECT_EQ(exported.standard_output, "Exported --demo -> " + svg + "\n");
    EXPECT_NE(read_file(svg).find("<svg"), std::string::npos);

    std::string png = folder.file("demo.png");
    ASSERT_EQ(run({"convert", "--demo", png}).exit_code, 0);
    EXPECT_TRUE(read_file(png).starts_with("\x89PNG"));

    std::string jpg = folder.file("again.jpg");
    EXPECT_EQ(run({"convert", png, jpg}).standard_output, "Exported " + png + " -> " + jpg + "\n");

    expect_failure(run({"export", "only-one"}), "usage: tavorline export <input|--demo> <output>");
    expect_failure(run({"convert"}), "usage: tavorline convert <input|--demo> <output>");
    ProcessOutput missing = run({"convert", "/no/such.png", jpg});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_TRUE(missing.standard_error.starts_with("tavorline convert: ")) << missing.standard_error;
    ProcessOutput unwritable = run({"export", "--demo", "/no/such/folder/x.png"});
    EXPECT_EQ(unwritable.exit_code, 1);
    EXPECT_TRUE(unwritable.standard_error.starts_with("tavorline export failed: ")) << unwritable.standard_error;
}

TEST(CommandLine, BatchConvertsAFolder) {
    TemporaryFolder folder;
    std::string in = folder.file("in");
    std::filesystem::create_directory(in);
    for (const char* name : {"one.png", "two.png"}) ASSERT_EQ(run({"export", "--demo", in + "/" + name}).exit_code, 0);
    write_file(in + "/notes.txt", "not an image");
    std::filesystem::create_directory(in + "/sub");

    ProcessOutput jpg = run({"batch", in, "--format", ".JPG"});
    EXPECT_EQ(jpg.exit_code, 0) << jpg.standard_error;
    EXPECT_EQ(jpg.standard_output, "Batch processed 2 file(s) into " + in + "\n");
    EXPECT_TRUE(std::filesystem::exists(in + "/one.jpg"));
    EXPECT_TRUE(std::filesystem::exists(in + "/two.jpg"));

    // Into its own folder with its own extension: nothing is converted onto
    // itself, and the jpg files' outputs would replace the png files there.
    ProcessOutput same = run({"batch", in, "--out"});
    EXPECT_EQ(same.standard_output, "Batch processed 0 file(s) into " + in + "\n");

    // one.png and one.jpg both make one.webp: the first one in wins.
    std::string out = folder.file("out/deeper");
    ProcessOutput elsewhere = run({"batch", in, "--format", "webp", "--out", out});
    EXPECT_EQ(elsewhere.exit_code, 0);
    EXPECT_EQ(elsewhere.standard_output, "Batch processed 2 file(s) into " + out + "\n");
    EXPECT_FALSE(std::filesystem::exists(in + "/one.webp"));

    expect_failure(run({"batch"}), "usage: tavorline batch <dir> [--format <png|jpg|webp|svg|html>] [--out <out-dir>]");
    expect_failure(run({"batch", in + "/notes.txt"}), "tavorline batch: cannot read " + in + "/notes.txt: not a directory");
    for (const char* format : {"../png", "sub/png", "a\\b", ".."}) {
        ProcessOutput refused = run({"batch", in, "--format", format});
        EXPECT_EQ(refused.exit_code, 1) << format;
        EXPECT_TRUE(refused.standard_error.starts_with("tavorline batch: --format takes an extension")) << format;
    }
    ProcessOutput blocked = run({"batch", in, "--out", in + "/notes.txt/inner"});
    EXPECT_EQ(blocked.exit_code, 1);
    EXPECT_TRUE(blocked.standard_error.starts_with("tavorline batch: cannot create " + in + "/notes.txt/inner: "))
        << blocked.standard_error;
}
