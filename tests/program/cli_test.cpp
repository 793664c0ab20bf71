/*
 * Drives the command line from outside: tests hand an argument list to run, get back the exit
 * code, standard output and standard error, and compare these with the exact texts or prefixes the
 * program promises. Input files are made on the spot in a TemporaryFolder, either by an earlier
 * run of the program or in this process with the library's own encoders and serializer, which lets
 * a test plant a value the program would not write itself. Results are then checked by reading the
 * written file or by handing it to another run, usually the info role, whose JSON gives the size
 * and the object count. Runs share no state except the files they leave, so the order matters
 * inside a test wherever one run reads what an earlier one wrote. The help tests also hold the
 * README, the command catalogue and --help against each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "../support/damaged_jpegs.h"
#include "../support/fake_program.h"
#include "../support/run_program.h"
#include "app/commands.h"
#include "doc/document.h"
#include "doc/document_json.h"
#include "formats/image_decode.h"
#include "formats/image_encode.h"
#include "formats/layered_png.h"
#include "formats/svg_reader.h"
#include "platform/process.h"

using nlohmann::json;
using tavorline::ProcessOptions;
using tavorline::ProcessOutput;
using tavorline::testing::TemporaryFolder;
using tavorline::testing::read_file;
using tavorline::testing::write_file;

namespace {

// `input` is what the program reads on standard input. Only the mcp tests give one, a single
// JSON-RPC request ending in a line break; the other runs get an empty input.
ProcessOutput run(const std::vector<std::string>& args, const std::string& input = "") {
    return tavorline::testing::run_tavorline(args, input);
}

// Pass `error` without its line break, which is added here. Standard error is compared whole, so
// this suits failures that print this one message; those that add a usage line are compared in
// their own tests. The checks are EXPECTs, so the calling test goes on after a mismatch.
void expect_failure(const ProcessOutput& output, const std::string& error) {
    EXPECT_EQ(output.exit_code, 1);
    EXPECT_EQ(output.standard_output, "");
    EXPECT_EQ(output.standard_error, error + "\n");
}

std::string help_text() { return run({"--help"}).standard_output; }

// The README's section on the roles: what it says the program takes.
std::string readme_roles() {
    std::string readme = read_file(TAVORLINE_README);
    std::size_t start = readme.find("## Roles");
    // The space after the two hashes keeps a "### " subheading from ending the section. If Roles
    // is the last section, `end` is npos and the length below is larger than what is left, which
    // substr cuts to the end of the text.
    std::size_t end = readme.find("\n## ", start + 1);
    // An EXPECT, because ASSERT macros return without a value and cannot stand in a function that
    // returns a string.
    EXPECT_NE(start, std::string::npos);
    return readme.substr(start, end - start);
}

// Whether `word` stands in `text` on its own, not as part of a longer option.
bool names(const std::string& text, const std::string& word) {
    // A hyphen counts as part of a word, so "-h" is not found inside "--help": the character
    // before it is another hyphen. The cast is needed because isalnum is undefined for negative
    // values, which bytes from 0x80 up have where char is signed.
    auto is_word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
    // A hit inside a longer word does not end the search. It goes on one character further, so a
    // later place where the word stands alone still counts.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        std::size_t after = at + word.size();
        if ((at == 0 || !is_word(text[at - 1])) && (after == text.size() || !is_word(text[after]))) return true;
    }
    return false;
}

// The backquoted spans of a Markdown text, line breaks inside them dropped.
std::vector<std::string> code_spans(const std::string& text) {
    std::vector<std::string> spans;
    for (std::size_t open = text.find('`'); open != std::string::npos; open = text.find('`', open + 1)) {
        std::size_t close = text.find('`', open + 1);
        // A backquote without a partner ends the search, and the text after it gives no span.
        if (close == std::string::npos) break;
        std::string span = text.substr(open + 1, close - open - 1);
        span.erase(std::remove(span.begin(), span.end(), '\n'), span.end());
        spans.push_back(span);
        // Moves to the closing backquote so that the next search starts behind it. Otherwise the
        // closing mark would be taken as an opening one and the prose between two spans would be
        // returned as a span.
        open = close;
    }
    return spans;
}

}  // namespace

TEST(CommandLine, HelpAndVersion) {
    const std::string help = help_text();
    // The escapes are the UTF-8 bytes of the long dash, spelled out so that the expected bytes do
    // not depend on how this source is encoded.
    EXPECT_TRUE(help.starts_with(fmt::format("Tavorline v{} \xE2\x80\x94 Desktop GUI, Headless CLI & MCP Server\nUsage:\n",
                                             TAVORLINE_PROJECT_VERSION)))
        << help;
    EXPECT_TRUE(names(help, fmt::format("List all {} catalogue commands", tavorline::COMMAND_CATALOG.size()))) << help;
    for (const char* word : {"-h", "--help", "help"}) {
        // The extra argument shows that the help words ignore what follows them.
        ProcessOutput output = run({word, "surplus"});
        EXPECT_EQ(output.exit_code, 0);
        EXPECT_EQ(output.standard_output, help) << word;
        EXPECT_EQ(output.standard_error, "");
    }
    // The version the build was configured with, not a copy of it.
    for (const char* word : {"-V", "--version", "version"}) {
        ProcessOutput output = run({word});
        EXPECT_EQ(output.exit_code, 0);
        EXPECT_EQ(output.standard_output, fmt::format("Tavorline {} \xE2\x80\x94 Open Source Raster and Vector Graphics Editor\n",
                                                      TAVORLINE_PROJECT_VERSION));
    }

    ProcessOutput listing = run({"list-commands"});
    EXPECT_EQ(listing.exit_code, 0);
    std::string expected;
    for (const auto& entry : tavorline::COMMAND_CATALOG) {
        // The id is padded to 30 columns and one more space follows: document.new has 12
        // characters, so 18 spaces of padding and the separator make 19 before its description. A
        // longer id would not be cut.
        expected += fmt::format("{:<30} {}\n", entry.id, entry.description);
    }
    EXPECT_EQ(listing.standard_output, expected);
    // A fixed number beside the text built from the catalogue. The comparison above follows the
    // catalogue by itself, so this is the line that fails when a command is added or removed, and
    // it has to be changed along with it.
    EXPECT_EQ(std::count(listing.standard_output.begin(), listing.standard_output.end(), '\n'), 68);
    EXPECT_TRUE(listing.standard_output.starts_with("document.new                   Create"));
}

// Every option, synopsis, window state and output kind the README names is
// in --help as the README writes it.
TEST(CommandLine, HelpListsWhatTheReadmeNames) {
    const std::string help = help_text();
    const std::string roles = readme_roles();

    // A set, so that an option the README repeats is checked once and the minimum below counts
    // different names.
    std::set<std::string> options;
    // A letter must follow the two hyphens, so a Markdown rule or table line such as "---" is not
    // taken for an option.
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(roles.begin(), roles.end(), option); it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    // Guards against a test that passes because it found nothing: with an empty set the loop below
    // would check nothing. The minimum number of synopses further down does the same for that
    // loop.
    EXPECT_GE(options.size(), 12u) << "the README's options were not found";
    for (const std::string& name : options) EXPECT_TRUE(names(help, name)) << name;

    std::size_t synopses = 0;
    for (const std::string& span : code_spans(roles)) {
        // "tavorline {command}: {error}" is a message, not a synopsis.
        if (span.starts_with("tavorline ") && span.find('{') == std::string::npos) {
            // The line break and two spaces tie the match to the start of a help row. Only the
            // beginning of the row has to agree, so a description may follow the synopsis.
            EXPECT_NE(help.find("\n  " + span), std::string::npos) << span;
            ++synopses;
        }
        if (span.starts_with("--state ")) {
            // "--state " is 8 characters long. What follows is a list such as "menu | flyout",
            // which becomes "menu|flyout" without its spaces and is then split at the bars, each
            // value being looked up in the help as a whole word.
            std::string values = span.substr(8);
            values.erase(std::remove(values.begin(), values.end(), ' '), values.end());
            std::stringstream list(values);
            for (std::string value; std::getline(list, value, '|');) EXPECT_TRUE(names(help, value)) << value;
        }
    }
    EXPECT_GE(synopses, 8u);

    std::smatch kinds;
    // An ASSERT, since the first group is read next. The match holds iterators into `roles`, which
    // therefore has to outlive it. The group runs to the first closing parenthesis, across line
    // breaks too.
    ASSERT_TRUE(std::regex_search(roles, kinds, std::regex(R"(convert by extension\s*\(([^)]*)\))")));
    // The README may wrap the list over several lines while the help has it on one, so each run of
    // white space becomes a single space before the comparison.
    const std::string listed = std::regex_replace(kinds[1].str(), std::regex(R"(\s+)"), " ");
    EXPECT_NE(help.find("\nOutput kinds, by extension: " + listed + "\n"), std::string::npos) << listed;
}

// A role called without its operands prints its own line of --help.
TEST(CommandLine, UsageErrorsAreTheHelpRows) {
    const std::string help = help_text();
    // Only the first element names its type. The loop's list type is deduced from it, and the
    // brace lists after it are converted to the same vector type.
    for (std::vector<std::string> args : {std::vector<std::string>{"apply"}, {"export", "only-one"}, {"convert"}, {"batch"}}) {
        ProcessOutput output = run(args);
        EXPECT_EQ(output.exit_code, 1) << args[0];
        EXPECT_EQ(output.standard_output, "");
        ASSERT_TRUE(output.standard_error.starts_with("usage: tavorline " + args[0] + " ")) << output.standard_error;
        // Cuts the 7 characters of "usage: " from the front and the line break from the end, hence
        // the size less 8. What remains must be the beginning of a help row.
        std::string synopsis = output.standard_error.substr(7, output.standard_error.size() - 8);
        EXPECT_NE(help.find("\n  " + synopsis), std::string::npos) << synopsis;
    }
}

// Each role's row of --help tells what it does without operands: a role whose
// first operand is required prints its usage line, one whose operands are
// all optional runs.
TEST(CommandLine, HelpRowsTellWhichOperandsAreNeeded) {
    const std::string help = help_text();
    // Group 1 is the role and group 2, if there is one, its first operand with the space before
    // it: a row "tavorline apply <command-id>" gives "apply" and " <command-id>". A row whose
    // first operand is in brackets right after the program's name has no role and does not match,
    // so no window is started from here.
    const std::regex row(R"(\n  tavorline ([a-z-]+)( [^ \n]+)?)");
    std::size_t rows = 0;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), row); it != std::sregex_iterator(); ++it, ++rows) {
        const std::string role = (*it)[1];
        // An angle bracket marks a required operand and a square one an optional one. A role with
        // nothing after its name counts as needing none.
        const bool needs_operand = (*it)[2].matched && (*it)[2].str().starts_with(" <");
        ProcessOutput output = run({role});
        EXPECT_EQ(output.exit_code, needs_operand ? 1 : 0) << role << ": " << output.standard_error;
        // Compares two truth values, so it fails both when a role that needs an operand prints no
        // usage line and when one that needs none prints it.
        EXPECT_EQ(output.standard_error.starts_with("usage: tavorline " + role + " "), needs_operand) << role;
    }
    EXPECT_GE(rows, 5u) << help;
    // Covers what an exit code of 0 leaves open: without operands, info takes the demo document.
    EXPECT_EQ(run({"info"}).standard_output, run({"info", "--demo"}).standard_output);
}

// An option the window does not know, or a value it cannot read, is named
// with the usage line before any window opens.
TEST(CommandLine, TheWindowRefusesUnknownOptionsAndUnreadableValues) {
    // The whole usage line, line break included. It comes after the error in each case, so a new
    // window option has to be added here as well.
    const std::string usage =
        "usage: tavorline [--demo] [--new] [--size <W>x<H>] [--tab <N>] [--state <name>] [--about] [--splash] "
        "[--screenshot <out.png>] [file]\n";
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The cases are an unknown option, a value that cannot be parsed behind a valid option, a
    // value outside a fixed list, where the message names all the choices, and an option that ends
    // the arguments without its value.
    const Case cases[] = {
        {{"--bogus"}, "tavorline: unknown option '--bogus'"},
        {{"--demo", "--size", "abc"}, "tavorline: --size takes <W>x<H> such as 1360x860, not 'abc'"},
        {{"--state", "nosuch"},
         "tavorline: unknown --state 'nosuch' (one of menu, flyout, find-replace, tools-floating, file-dialog, "
         "command-palette, mcp-console, saved-commands, ai-chat, ai-settings, updates)"},
        {{"--tab"}, "tavorline: --tab needs a value"},
    };
    for (const Case& test : cases) {
        ProcessOutput output = run(test.args);
        EXPECT_EQ(output.exit_code, 1) << test.error;
        EXPECT_EQ(output.standard_output, "");
        EXPECT_EQ(output.standard_error, test.error + "\n" + usage);
    }
}

// File names are bytes: the headless roles open and write them as given,
// and print them with control characters and stray bytes escaped, so a name
// can neither add lines nor reach the terminal as a command.
TEST(CommandLine, NamesAreBytesPrintedEscaped) {
    TemporaryFolder folder;
    // The byte 0xFF never occurs in UTF-8, so this name cannot be taken for valid text. The file
    // has to exist under the raw byte, while the messages show the four characters \xff instead.
    const std::string not_utf8 = folder.file("bad\xFF" "name.lx.png");
    ProcessOutput exported = run({"export", "--demo", not_utf8});
    EXPECT_EQ(exported.exit_code, 0) << exported.standard_error;
    EXPECT_EQ(exported.standard_output, "Exported --demo -> " + folder.file("bad\\xffname.lx.png") + "\n");
    ProcessOutput summary = run({"info", not_utf8});
    ASSERT_EQ(summary.exit_code, 0) << summary.standard_error;
    // Compares the object count with the demo's own count instead of a number, so changing the
    // demo does not break the test.
    EXPECT_EQ(json::parse(summary.standard_output)["objects"],
              json::parse(run({"info", "--demo"}).standard_output)["objects"])
        << "the layered document is kept under a name that is not UTF-8";

    // The name holds a line break that would start a false message line, the terminal sequence
    // that clears the screen, and a tab. In the output the line break and the tab become \n and
    // \t, and the escape byte becomes \x1b.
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
    // This is the value after JSON parsing, so the name really contains a backslash, an x, an e
    // and a 9 where the file name has one byte.
    EXPECT_EQ(json::parse(layered_summary.standard_output)["name"], "caf\\xe9.lx.png");

    // The sequence from the escape byte to 0x07 would set a terminal's window title. The literal
    // is split before "dir" because a hex escape takes in every hex digit after it, and the d
    // would become part of it. The final line break of the name must be escaped too, which leaves
    // the message on one line.
    expect_failure(run({"batch", folder.file("no\x1b]0;title\x07" "dir\n")}),
                   "tavorline batch: cannot read " + folder.file("no\\x1b]0;title\\x07dir\\n") + ": not a directory");
}

// The summary is JSON for any file name: control characters come escaped as
// JSON escapes, never as the terminal escapes of the other lines.
TEST(CommandLine, InfoPrintsValidJsonForAnyName) {
    TemporaryFolder folder;
    // `shown` is the name after the JSON is parsed, so names that are valid UTF-8 come back
    // unchanged, control characters included. One stray byte switches the whole name to the
    // escaped form: 0x7f stays as it is in the first row but turns into \x7f in the fourth. The
    // second literal is split because the 2 would otherwise be read as part of the hex escape.
    const struct {
        std::string name;
        std::string shown;  // the name in the summary
    } cases[] = {
        {"d\x7f.png", "d\x7f.png"},
        {"csi\xc2\x9b" "2J.png", "csi\xc2\x9b" "2J.png"},
        {"esc\x1b[2J\t.png", "esc\x1b[2J\t.png"},
        {"caf\xe9\x7f.png", "caf\\xe9\\x7f.png"},  // a name that is not UTF-8 is named escaped
        {"back\\slash.lx.png", "back\\slash.lx.png"},  // only "/" separates
    };
    for (const auto& c : cases) {
        const std::string path = folder.file(c.name);
        ASSERT_EQ(run({"export", "--demo", path}).exit_code, 0) << c.shown;
        ProcessOutput summary = run({"info", path});
        ASSERT_EQ(summary.exit_code, 0) << summary.standard_error;
        ASSERT_TRUE(summary.standard_output.ends_with("}\n")) << summary.standard_output;
        // The last argument turns exceptions off. Bad JSON then gives a discarded value, and the
        // next check can print the text that failed.
        json parsed = json::parse(summary.standard_output, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << summary.standard_output;
        EXPECT_EQ(parsed["name"], c.shown);
        // Leaves out the final line break and allows no other control byte, which also means that
        // the summary is a single line. The cast is needed because UTF-8 bytes from 0x80 up may be
        // negative as char and would then count as below 0x20.
        for (char byte : summary.standard_output.substr(0, summary.standard_output.size() - 1)) {
            EXPECT_TRUE(static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7f) << summary.standard_output;
        }
    }
}

TEST(CommandLine, InfoSummarisesTheDemoOrAFile) {
    ProcessOutput plain = run({"info"});
    ProcessOutput demo = run({"info", "--demo"});
    EXPECT_EQ(plain.exit_code, 0);
    // Compared as text, so the two ways to ask for the demo must agree in every byte, not only in
    // the fields checked below.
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
    // Selecting changes no object, so the saved file must have as many objects as the demo. The
    // command's own message is only required to be more than an empty line.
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

    expect_failure(run({"apply", "no.such"}), "tavorline apply: Unknown command: no.such");
    // A command that finds nothing to act on fails, and nothing is written.
    std::string refused_out = folder.file("refused.lx.png");
    // Each run starts again from the demo, so the selection made by the first run does not exist
    // here, and neither does the undo that edit.redo would need. That is why these commands find
    // nothing to act on.
    expect_failure(run({"apply", "edit.duplicate", "--out", refused_out}),
                   "tavorline apply: edit.duplicate refused: nothing to act on");
    expect_failure(run({"apply", "edit.redo"}), "tavorline apply: Nothing to redo");
    expect_failure(run({"apply", "filter.sepia"}), "tavorline apply: Select an object first");
    EXPECT_FALSE(std::filesystem::exists(refused_out));
    ProcessOutput unwritable = run({"apply", "view.toggleGrid", "--out", "/no/such/folder/x.lx.png"});
    EXPECT_EQ(unwritable.exit_code, 1);
    // The command itself succeeds, but its message is held back when the save fails, so a script
    // never sees a success line for a file that was not written.
    EXPECT_EQ(unwritable.standard_output, "");
    EXPECT_TRUE(unwritable.standard_error.starts_with("tavorline apply save failed: ")) << unwritable.standard_error;
}

// apply reads no file: one handed to it is refused before the command runs,
// so an --out naming that file does not write the demo over it.
TEST(CommandLine, ApplyRefusesWhatItDoesNotUse) {
    TemporaryFolder folder;
    const std::string mine = folder.file("mine.lx.png");
    ASSERT_EQ(run({"convert", "--demo", mine}).exit_code, 0);
    // The bytes before the refused runs. Comparing them after every case shows that `mine` was
    // neither replaced nor written again.
    const std::string before = read_file(mine);
    const std::string other = folder.file("other.lx.png");
    const std::string usage = "usage: tavorline apply <command-id> [--out <out.ext>]\n";
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Several rows hold two mistakes and fix which one is named. With "no.such" and a surplus
    // "extra", the surplus is reported, so the arguments are checked before the command id is
    // looked up. A second --out right after the first is a repetition, not a file name, and "--"
    // is no file name either.
    const Case cases[] = {
        {{"apply", "document.new", mine, "--out", mine},
         "tavorline apply: " + mine + " is not read: apply runs its command on the demo document"},
        {{"apply", "edit.selectAll", "--out", mine, mine},
         "tavorline apply: " + mine + " is not read: apply runs its command on the demo document"},
        {{"apply", "edit.selectAll", "-", "--out", other},
         "tavorline apply: - is not read: apply runs its command on the demo document"},
        {{"apply", "edit.selectAll", "--force", "--out", mine}, "tavorline apply: unknown option '--force'"},
        {{"apply", "edit.selectAll", "--out", other, "--out", mine}, "tavorline apply: --out is given more than once"},
        {{"apply", "no.such", "--out", mine, "extra"},
         "tavorline apply: extra is not read: apply runs its command on the demo document"},
        {{"apply", "edit.selectAll", "--out", "--out"}, "tavorline apply: --out is given more than once"},
        {{"apply", "edit.selectAll", "--out", "--out", other}, "tavorline apply: --out is given more than once"},
        {{"apply", "edit.selectAll", "--out", "--"}, "tavorline apply: --out needs a file name"},
        {{"apply", "edit.selectAll", "--out", "--", other}, "tavorline apply: --out needs a file name"},
        {{"apply", "edit.selectAll", "--out", ""}, "tavorline apply: --out needs a file name"},
        {{"apply", "page.add", "--out"}, "tavorline apply: --out needs a file name"},
        {{"apply", "edit.selectAll", "--out", other, "--out"}, "tavorline apply: --out is given more than once"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{}", fmt::join(c.args, " ")));
        ProcessOutput output = run(c.args);
        EXPECT_EQ(output.exit_code, 1);
        EXPECT_EQ(output.standard_output, "");
        EXPECT_EQ(output.standard_error, c.error + "\n" + usage);
        EXPECT_EQ(read_file(mine), before);
        // No case may create `other`, so the check stays valid from one row to the next without
        // deleting anything.
        EXPECT_FALSE(std::filesystem::exists(other));
    }

    // A name that starts with dashes is still a name.
    const std::filesystem::path started_in = std::filesystem::current_path();
    // The name must start with dashes, which a full path never does, so the program is run from
    // inside the folder with a bare name. The old directory is restored right after the run,
    // before the checks, since it belongs to the whole test process.
    std::filesystem::current_path(folder.path());
    ProcessOutput dashed = run({"apply", "view.toggleGrid", "--out", "--bogus.lx.png"});
    std::filesystem::current_path(started_in);
    EXPECT_EQ(dashed.exit_code, 0) << dashed.standard_error;
    // The first four bytes of every PNG file.
    EXPECT_TRUE(read_file(folder.file("--bogus.lx.png")).starts_with("\x89PNG"));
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

    // The failing input is named before anything is written. Errors in reading start with
    // "tavorline convert: ", while the failed save below has the word "failed" before its colon.
    ProcessOutput missing = run({"convert", "/no/such.png", jpg});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_TRUE(missing.standard_error.starts_with("tavorline convert: ")) << missing.standard_error;
    ProcessOutput unwritable = run({"export", "--demo", "/no/such/folder/x.png"});
    EXPECT_EQ(unwritable.exit_code, 1);
    EXPECT_TRUE(unwritable.standard_error.starts_with("tavorline export failed: ")) << unwritable.standard_error;
}

// A file read only in part goes on with what was read, and standard error
// says what was not, as the window's status does; the exit code stays 0. A
// JPEG whose data cannot hold the size its header claims is refused.
TEST(CommandLine, FilesReadInPartSayWhatWasNotRead) {
    TemporaryFolder folder;
    std::string cut = folder.file("cut.jpg");
    tavorline::FileBytes cut_bytes = tavorline::testing::cut_jpeg();
    write_file(cut, std::string(cut_bytes.begin(), cut_bytes.end()));
    std::string svg = folder.file("icon.svg");
    // Two paths are skipped, so the message counts 2 but names the kind once. The circle is kept
    // without its style and is the single object that info reports below.
    write_file(svg, R"(<svg width="24" height="24"><path d="M0 0h9"/><path style="fill:red" d="M1 1h2"/>)"
                    R"(<circle r="3" style="fill:red"/></svg>)");
    const std::pair<std::string, std::string> inputs[] = {
        {cut, "Premature end of JPEG file"},
        {svg, "2 elements skipped (path); attributes not applied: style"},
    };
    for (const auto& [input, unread] : inputs) {
        for (const char* role : {"info", "convert", "export"}) {
            SCOPED_TRACE(input + " " + role);
            std::string output = folder.file(std::string(role) + ".png");
            // info takes no output name. `role` is a char pointer, so one side is made a string to
            // compare the text and not the addresses.
            ProcessOutput ran = role == std::string("info") ? run({role, input}) : run({role, input, output});
            EXPECT_EQ(ran.exit_code, 0);
            EXPECT_EQ(ran.standard_error, fmt::format("tavorline {}: {}: only partly read: {}\n", role, input, unread));
            if (role == std::string("info")) {
                EXPECT_EQ(json::parse(ran.standard_output)["objects"], 1);
            } else {
                EXPECT_EQ(ran.standard_output, "Exported " + input + " -> " + output + "\n");
                EXPECT_TRUE(read_file(output).starts_with("\x89PNG"));
            }
        }
    }
    std::string out = folder.file("out");
    ProcessOutput batch = run({"batch", folder.path().string(), "--out", out});
    EXPECT_EQ(batch.exit_code, 0);
    // Searched for instead of compared whole, because the folder also holds icon.svg and the
    // pictures written above, which may have messages of their own.
    EXPECT_NE(batch.standard_error.find("tavorline batch: " + cut + ": only partly read: Premature end of JPEG file\n"),
              std::string::npos)
        << batch.standard_error;

    std::string claim = folder.file("claim.jpg");
    // 16384 × 16384 is 268435456 pixels, exactly what a page may hold, so the size alone is not a
    // reason to refuse it. The refusal comes from weighing the claimed size against the few bytes
    // of data, whose number the message states.
    tavorline::FileBytes claim_bytes = tavorline::testing::jpeg_claiming(16384, 16384);
    write_file(claim, std::string(claim_bytes.begin(), claim_bytes.end()));
    const std::string refusal = fmt::format("Could not read the image: the JPEG data of {} bytes cannot hold a picture "
                                            "of 16384×16384 pixels",
                                            claim_bytes.size());
    expect_failure(run({"info", claim}), "tavorline info: " + refusal);
    expect_failure(run({"convert", claim, folder.file("claim.png")}), "tavorline convert: " + refusal);
    EXPECT_FALSE(std::filesystem::exists(folder.file("claim.png")));
}

// A picture as wide as a side may be is written as PNG and as the layered
// file, and each reads back with every pixel.
TEST(CommandLine, TheWidestPictureIsWrittenAndReadBack) {
    TemporaryFolder folder;
    const std::uint32_t width = tavorline::kMaxDecodedSide;
    // One row is enough to reach the largest width and keeps the picture at four bytes times that
    // width.
    tavorline::RgbaImage picture{width, 1, {}};
    picture.pixels.resize(std::size_t{width} * 4);
    // Multiplying by 7 gives a pattern that repeats every 256 bytes, and the second term raises it
    // by 1 every 4096 bytes: byte 0 and byte 256 are both 0, but byte 4096 is 1. A piece of the
    // row that lands 4096 bytes off is therefore noticed.
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
    // Byte 3 of every four is alpha. With all pixels opaque, no step has transparency to blend or
    // scale the colours with, so exact equality can be demanded.
    for (std::size_t i = 3; i < picture.pixels.size(); i += 4) picture.pixels[i] = 255;
    const std::string tiff = folder.file("wide.tiff");
    auto tiff_bytes = tavorline::encode_tiff(picture).value();
    write_file(tiff, std::string(tiff_bytes.begin(), tiff_bytes.end()));

    const std::string png = folder.file("wide.png");
    const std::string layered = folder.file("wide.lx.png");
    const std::string again = folder.file("again.png");
    // A chain in which each run reads the file of the one before: TIFF to PNG, PNG to layered
    // file, layered file to PNG. A failed step therefore ends the test.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"convert", tiff, png},
                                                 {"convert", png, layered}, {"export", layered, again}}) {
        ProcessOutput output = run(args);
        ASSERT_EQ(output.exit_code, 0) << args[2] << ": " << output.standard_error;
        const std::string text = read_file(args[2]);
        // The layered file goes through the same decoder, since it is a PNG with the document
        // embedded. This checks the picture it carries, while info below opens it as the program
        // does. The decoder gets a view into `text`, which has to stay alive during the call.
        auto decoded = tavorline::decode_image({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        ASSERT_TRUE(decoded.ok()) << args[2] << ": " << decoded.error();
        EXPECT_EQ(decoded->width, width);
        EXPECT_EQ(decoded->height, 1u);
        // Compared as a truth value, so a failure prints the file name and not the pixels.
        EXPECT_TRUE(decoded->pixels == picture.pixels) << args[2];
        json summary = json::parse(run({"info", args[2]}).standard_output);
        EXPECT_EQ(summary["width"], width) << args[2];
    }
}

// A page size from a file that no whole number of pixels gives (not a
// number) is refused when the file is opened, by every role, and nothing is
// written; the server goes on with a blank document.
TEST(CommandLine, PageSizesWithoutAWholePixelCountAreRefused) {
    TemporaryFolder folder;
    // Swaps the width in the serialized text instead of setting it on the document, so the reader
    // gets exactly the characters passed in. The search text must match the serializer's output to
    // the letter, "100.0" included. The 1 × 1 picture only carries the document.
    auto layered_with_page_width = [&](const std::string& name, const std::string& width) {
        std::string text = tavorline::serialize_document(tavorline::new_default_document(100, 80)).value();
        const std::string page_width = R"("pages":[{"name":"Page 1","width":100.0)";
        std::size_t at = text.find(page_width);
        EXPECT_NE(at, std::string::npos) << text.substr(0, 200);
        text.replace(at, page_width.size(), R"("pages":[{"name":"Page 1","width":)" + width);
        tavorline::RgbaImage picture{1, 1, {255, 255, 255, 255}};
        auto png = tavorline::encode_png(picture).value();
        auto bytes = tavorline::embed_document_chunk(png, text).value();
        std::string path = folder.file(name);
        write_file(path, std::string(bytes.begin(), bytes.end()));
        return path;
    };
    // No save could draw such a page, so the file is refused when it is
    // opened, as a page past the picture limits is.
    const std::string not_finite =
        "The document has a page whose size is not a finite number of pixels; it was not opened";
    // JSON has no way to write a value that is not a number, so null stands in the width's place.
    const std::string file = layered_with_page_width("huge.lx.png", "null");
    expect_failure(run({"info", file}), "tavorline info: " + not_finite);
    for (const char* extension : {"png", "svg"}) {
        std::string out = folder.file(std::string("out.") + extension);
        expect_failure(run({"export", file, out}), "tavorline export: " + not_finite);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    ProcessOutput served = run({"mcp", file}, R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"tavorline.info","arguments":{}}})" "\n");
    EXPECT_EQ(served.standard_error, "tavorline mcp: " + file + ": " + not_finite + "; serving a blank document\n");
    json reply = json::parse(served.standard_output);
    EXPECT_EQ(reply["result"]["isError"], false);
    // Parsed a second time because the tool's result is a string that itself holds JSON. No
    // objects means that the blank document answered.
    EXPECT_EQ(json::parse(reply["result"]["content"][0]["text"].get<std::string>())["objects"], 0);
}

// A page no save could draw (past the picture limits: more pixels than
// 16384 × 16384, or a side past 1048576) is refused when the file is opened,
// by every role, naming the limit; any page of the document counts, and the
// document's own size when it has no page. The largest pages that fit still
// open (no bitmaps, so nothing of their size is allocated).
TEST(CommandLine, PagesPastThePictureLimitAreRefusedOnOpen) {
    TemporaryFolder folder;
    auto layered = [&](const std::string& name, tavorline::Document doc) {
        auto png = tavorline::encode_png(tavorline::RgbaImage{1, 1, {255, 255, 255, 255}}).value();
        auto bytes = tavorline::embed_document_chunk(png, tavorline::serialize_document(doc).value()).value();
        std::string path = folder.file(name);
        write_file(path, std::string(bytes.begin(), bytes.end()));
        return path;
    };
    auto page_of = [](float width, float height) { return tavorline::new_default_document(width, height); };
    // The first page fits, so this file is refused only if the check goes on to the later pages.
    tavorline::Document second_page = page_of(100, 80);
    second_page.pages.push_back(tavorline::new_page("Page 2", 16385, 16385));
    tavorline::Document no_page = page_of(16385, 16385);
    // With the pages gone, only the document's own width and height are left to be over the limit.
    no_page.pages.clear();
    const std::string pixels = "pixels, more than the 268435456 pixels a page may hold; it was not opened";
    const std::string side = "pixels, more than the 1048576 pixels a page side may have; it was not opened";
    struct Case {
        std::string file;
        std::string message;
    };
    // 16385 × 16385 is 268468225 and 65536 × 4097 is 268500992, both just over 268435456, with
    // sides well within the side limit. 2000000 × 80 is only 160000000 pixels, so it is refused
    // for its side alone and must give the other message.
    const Case refused[] = {
        {layered("square.lx.png", page_of(16385, 16385)), "The document has a page of 16385×16385 " + pixels},
        {layered("long.lx.png", page_of(65536, 4097)), "The document has a page of 65536×4097 " + pixels},
        {layered("wide.lx.png", page_of(2000000, 80)), "The document has a page of 2000000×80 " + side},
        {layered("second.lx.png", second_page), "The document has a page of 16385×16385 " + pixels},
        {layered("no-page.lx.png", no_page), "The document has a page of 16385×16385 " + pixels},
    };
    const std::string info_request =
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"tavorline.info","arguments":{}}})" "\n";
    for (const Case& c : refused) {
        SCOPED_TRACE(c.file);
        expect_failure(run({"info", c.file}), "tavorline info: " + c.message);
        const std::string out = folder.file("out.png");
        expect_failure(run({"convert", c.file, out}), "tavorline convert: " + c.message);
        EXPECT_FALSE(std::filesystem::exists(out));
        // The server says so and serves the blank document instead.
        ProcessOutput served = run({"mcp", c.file}, info_request);
        EXPECT_EQ(served.standard_error, "tavorline mcp: " + c.file + ": " + c.message + "; serving a blank document\n");
        EXPECT_EQ(json::parse(json::parse(served.standard_output)["result"]["content"][0]["text"].get<std::string>())["objects"], 0);
    }
    // A batch skips such a file, saying why.
    const std::filesystem::path in = folder.path() / "in";
    std::filesystem::create_directory(in);
    std::filesystem::copy_file(refused[0].file, in / "square.lx.png");
    ProcessOutput batch = run({"batch", in.string()});
    // A skipped file does not make the batch fail; the only sign of it is the line on standard
    // error.
    EXPECT_EQ(batch.exit_code, 0);
    EXPECT_EQ(batch.standard_error, "tavorline batch: skipped " + (in / "square.lx.png").string() + ": " + refused[0].message + "\n");

    // Both products are exactly 268435456, so the limit itself is still allowed. The second pair
    // shows that this does not depend on the page being square.
    for (auto [width, height] : {std::pair{16384, 16384}, std::pair{65536, 4096}}) {
        std::string file = layered(fmt::format("fits-{}.lx.png", width), page_of(width, height));
        ProcessOutput info = run({"info", file});
        ASSERT_EQ(info.exit_code, 0) << info.standard_error;
        EXPECT_EQ(info.standard_error, "");
        EXPECT_EQ(json::parse(info.standard_output)["width"], width);
        EXPECT_EQ(json::parse(info.standard_output)["height"], height);
    }
}

// A size in a layered file that no 32-bit float holds is refused by the
// reader, naming the field: the roles say so and go on with the file's
// picture, never with a value that would be written back as null.
TEST(CommandLine, NumbersBeyondTheFloatRangeAreRefusedNamingTheField) {
    TemporaryFolder folder;
    tavorline::Document doc = tavorline::new_default_document(100, 80);
    tavorline::Obj glowing = tavorline::new_object(tavorline::Rect{{10, 10}, {50, 40}, 0, true}, tavorline::Rgba{9, 9, 9, 255}, std::nullopt);
    // The glow is there to give the document a radius nested under an object's effects, which the
    // second case replaces.
    glowing.effects = {tavorline::Glow{4.0f, {255, 0, 0, 255}, false, true}};
    tavorline::current_page_mut(doc).layers[0].objects.push_back(glowing);
    tavorline::sync_current_state(tavorline::current_page_mut(doc));
    const std::string text = tavorline::serialize_document(doc).value();
    struct Case {
        std::string written;
        std::string edited;
        std::string field;
    };
    // 1e308 fits a 64-bit number but is far beyond the largest 32-bit float, about 3.4e38. The
    // field is named by its path through the document, without list positions.
    const Case cases[] = {
        {R"("name":"Page 1","width":100.0)", R"("name":"Page 1","width":1e308)", "pages.width"},
        {R"({"Glow":{"radius":4.0)", R"({"Glow":{"radius":1e308)", "pages.layers.objects.effects.radius"},
        {R"("max":{"x":50.0)", R"("max":{"x":-1e308)", "pages.layers.objects.kind.max.x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::string edited = text;
        const std::size_t at = edited.find(c.written);
        ASSERT_NE(at, std::string::npos);
        edited.replace(at, c.written.size(), c.edited);
        // The picture is 3 pixels wide and the document 100, so the width that info reports tells
        // which of the two was opened.
        tavorline::RgbaImage picture{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 200)};
        auto bytes = tavorline::embed_document_chunk(tavorline::encode_png(picture).value(), edited).value();
        const std::string path = folder.file("beyond.lx.png");
        write_file(path, std::string(bytes.begin(), bytes.end()));
        // Takes the number from behind the last colon of the edited text, giving "1e308" or
        // "-1e308", since the message repeats it as written. The text stops after "f32", so what
        // the reader adds after it is not checked.
        const std::string refusal = "(invalid value: floating point `" + c.edited.substr(c.edited.rfind(':') + 1) +
                                    "` in `" + c.field + "`, expected f32";

        ProcessOutput summary = run({"info", path});
        ASSERT_EQ(summary.exit_code, 0) << summary.standard_error;
        EXPECT_TRUE(summary.standard_error.starts_with("tavorline info: could not read the document data in " + path +
                                                       " " + refusal))
            << summary.standard_error;
        json read = json::parse(summary.standard_output);
        EXPECT_EQ(read["width"], 3) << "the file's picture, not the document";

        const std::string out = folder.file("again.lx.png");
        ProcessOutput converted = run({"convert", path, out});
        EXPECT_EQ(converted.exit_code, 0) << converted.standard_error;
        EXPECT_NE(converted.standard_error.find(refusal), std::string::npos) << converted.standard_error;
        ProcessOutput written = run({"info", out});
        // Nothing on standard error means that the new file's document can be read, so the number
        // that was refused has not been carried into it.
        EXPECT_EQ(written.standard_error, "");
        EXPECT_EQ(json::parse(written.standard_output)["width"], 3);
    }
}

// The SVG written from a page of as many objects as an SVG may bring in
// opens again, its background as the page's colour.
TEST(CommandLine, TheSvgOfTheLargestPageReadsBack) {
    TemporaryFolder folder;
    // The background rectangle comes on top of the full number of shapes, so the file opens only
    // if the background is not counted as one of them.
    std::string source = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080">)" "\n"
                         R"(<rect width="100%" height="100%" fill="#FAFAF0"/>)" "\n";
    for (std::size_t i = 0; i < tavorline::kMaxSvgShapes; ++i) {
        // Places 1900 rectangles side by side and starts the next row 3 lower: shape 1900 is at x
        // 0, y 3. The remainders keep x below 1900 and y below 1070, so all of them lie on the
        // page. The colour's remainder is at most fffffe and so fits its six digits.
        source += fmt::format(R"(<rect x="{}" y="{}" width="3" height="2" fill="#{:06x}"/>)" "\n", i % 1900, i / 1900 * 3 % 1070,
                              i * 2654435761u % 0xffffff);
    }
    source += "</svg>\n";
    const std::string in = folder.file("in.svg");
    write_file(in, source);
    const std::string layered = folder.file("page.lx.png");
    ASSERT_EQ(run({"convert", in, layered}).exit_code, 0);
    const std::string written = folder.file("written.svg");
    ProcessOutput exported = run({"export", layered, written});
    ASSERT_EQ(exported.exit_code, 0) << exported.standard_error;
    ASSERT_NE(read_file(written).find(R"(<rect width="100%" height="100%")"), std::string::npos);

    ProcessOutput summary = run({"info", written});
    ASSERT_EQ(summary.exit_code, 0) << summary.standard_error;
    // Exactly the maximum: had the background come back as an object, the count would be one
    // higher.
    EXPECT_EQ(json::parse(summary.standard_output)["objects"], tavorline::kMaxSvgShapes);
    const std::string again = folder.file("again.svg");
    ProcessOutput reopened = run({"convert", written, again});
    EXPECT_EQ(reopened.exit_code, 0) << reopened.standard_error;
    // The first export may differ from the source, but writing what was read back must give the
    // same bytes, so nothing drifts from one round to the next.
    EXPECT_EQ(read_file(again), read_file(written));
}

TEST(CommandLine, BatchConvertsAFolder) {
    TemporaryFolder folder;
    std::string in = folder.file("in");
    std::filesystem::create_directory(in);
    for (const char* name : {"one.png", "two.png"}) ASSERT_EQ(run({"export", "--demo", in + "/" + name}).exit_code, 0);
    // The text file and the subfolder below must be passed over without failing the batch; the
    // count of 2 covers the pictures alone.
    write_file(in + "/notes.txt", "not an image");
    std::filesystem::create_directory(in + "/sub");

    // The dot and the capitals are dropped, so the results are one.jpg and two.jpg. Without --out
    // they are written beside their sources.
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

    expect_failure(run({"batch", in + "/notes.txt"}), "tavorline batch: cannot read " + in + "/notes.txt: not a directory");
    // A format is added to a file name, so one with a separator or ".." could lead to another
    // folder. The backslash is refused as well, although elsewhere it is an ordinary character in
    // a name.
    for (const char* format : {"../png", "sub/png", "a\\b", ".."}) {
        ProcessOutput refused = run({"batch", in, "--format", format});
        EXPECT_EQ(refused.exit_code, 1) << format;
        EXPECT_TRUE(refused.standard_error.starts_with("tavorline batch: --format takes an extension")) << format;
    }
    // A kind it cannot write is refused once, up front, and nothing is read.
    const std::pair<const char*, const char*> unwritable[] = {
        {"xyz", "tavorline batch: Unsupported output extension: .xyz\n"},
        {"avif", "tavorline batch: Tavorline cannot write AVIF directly. Choose PNG, JPEG, WebP, TIFF, GIF, BMP, "
                 "ICO, SVG or HTML.\n"},
    };
    for (const auto& [format, said] : unwritable) {
        ProcessOutput refused = run({"batch", in, "--format", format, "--out", folder.file("never")});
        EXPECT_EQ(refused.exit_code, 1) << format;
        EXPECT_EQ(refused.standard_error, said);
        EXPECT_EQ(refused.standard_output, "");
        // The output folder must not exist either, so the format is checked before the folder is
        // created.
        EXPECT_FALSE(std::filesystem::exists(folder.file("never"))) << format;
    }
    // notes.txt is a file, so no folder can be made beneath it. What follows the path in the
    // message is not compared.
    ProcessOutput blocked = run({"batch", in, "--out", in + "/notes.txt/inner"});
    EXPECT_EQ(blocked.exit_code, 1);
    EXPECT_TRUE(blocked.standard_error.starts_with("tavorline batch: cannot create " + in + "/notes.txt/inner: "))
        << blocked.standard_error;
}
