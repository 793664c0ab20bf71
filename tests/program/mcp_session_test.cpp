/*
 * Runs the program in its `mcp` role as a child process and checks its replies, its exit code, its
 * standard error and the files it leaves behind. Most tests build the request lines first, pass
 * them in one go and split the output into replies, so a reply is matched to its request by
 * position; notifications and blank lines take no place in that order. Two tests also run `info`
 * on the same file and hold the server's words against what it printed. The last tests need the
 * input open while the output is gone, so they fork the server on pipes of their own.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "../support/damaged_jpegs.h"
#include "../support/fake_program.h"
#include "../support/run_program.h"
#include "mcp/mcp_request.h"
#include "platform/process.h"

using nlohmann::json;
using tavorline::ProcessOptions;
using tavorline::ProcessOutput;
using tavorline::testing::TemporaryFolder;

namespace {

// The text as it stands between the quotes of a JSON string.
std::string json_escaped(const std::string& text) {
    // `dump` adds the outer quotes and the escapes, and the substring drops one character at each
    // end: a"b is dumped as six characters, of which the middle four, a\"b, are kept.
    std::string quoted = json(text).dump();
    return quoted.substr(1, quoted.size() - 2);
}

// The role name goes in front, so `args` holds only what follows it: nothing for the blank
// document, a file name, or `--demo`.
ProcessOutput serve(std::vector<std::string> args, const std::string& input) {
    args.insert(args.begin(), "mcp");
    return tavorline::testing::run_tavorline(args, input);
}

// Every reply line, each parsed by a strict JSON reader.
std::vector<json> reply_lines(const std::string& output) {
    std::vector<json> replies;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded here and the loop is left by hand.
        EXPECT_NE(end, std::string::npos) << "unterminated reply";
        // Without this break, `end + 1` would wrap round from npos to 0 and the loop would start
        // over for ever.
        if (end == std::string::npos) break;
        std::string line = output.substr(start, end - start);
        try {
            replies.push_back(json::parse(line));
        } catch (const json::exception& error) {
            // A broken line is reported but not stored, so the replies after it move down one
            // place; the size checks in the callers catch that.
            ADD_FAILURE() << error.what() << ": " << line;
        }
        start = end + 1;
    }
    return replies;
}

// Only for replies to a tool call that carry a result: a protocol error has no `result` member,
// and subscripting a const object with a missing key is undefined.
std::string text_of(const json& reply) { return reply["result"]["content"][0]["text"]; }

// Taken from the server's own header, so the oversized line below keeps its relation to the limit
// when the limit changes.
std::size_t tavorline_request_limit() { return tavorline::kMcpRequestLimit; }

}  // namespace

// Fifteen lines go in and thirteen replies come out: the notification and the blank line get none,
// while the line that is not JSON gets one. Ids 1 to 11 are therefore at indexes 0 to 10, the
// parse error at 11 and id 12 at 12.
TEST(McpSession, ScriptedExchange) {
    TemporaryFolder folder;
    std::string exported = folder.file("session.svg");
    // The line endings vary on purpose of the check: the ping ends in a carriage return and line
    // feed, and the last request has no line feed at all, yet both must be answered. The export
    // path is pasted in unescaped, so the temporary folder's name must need no JSON escapes.
    std::string input =
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})" "\n"
        R"({"jsonrpc":"2.0","method":"notifications/initialized"})" "\n"
        "\n"
        R"({"jsonrpc":"2.0","id":2,"method":"ping"})" "\r\n"
        R"({"jsonrpc":"2.0","id":3,"method":"tools/list"})" "\n"
        R"({"jsonrpc":"2.0","id":4,"method":"resources/read","params":{"uri":"document://current"}})" "\n"
        R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":"tavorline.apply","arguments":{"command":"layer.add"}}})" "\n"
        R"({"jsonrpc":"2.0","id":6,"method":"tools/call","params":{"name":"tavorline.undo","arguments":{}}})" "\n"
        R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"tavorline.runScript","arguments":{"script":"layer.add; # c; layer.add"}}})" "\n"
        R"({"jsonrpc":"2.0","id":8,"method":"tools/call","params":{"name":"tavorline.runScript","arguments":{"script":"layer.add;bogus.id"}}})" "\n"
        R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":"tavorline.export","arguments":{"path":")" +
        exported + R"("}}})" "\n"
        R"({"jsonrpc":"2.0","id":10,"method":"tools/call","params":{"name":"tavorline.paint","arguments":{}}})" "\n"
        R"({"jsonrpc":"2.0","id":11,"method":"resources/subscribe"})" "\n"
        "definitely not json\n"
        R"({"jsonrpc":"2.0","id":12,"method":"tools/call","params":{"name":"tavorline.info","arguments":{}}})";

    ProcessOutput output = serve({}, input);
    EXPECT_EQ(output.exit_code, 0);
    EXPECT_EQ(output.standard_error, "");
    std::vector<json> replies = reply_lines(output.standard_output);
    ASSERT_EQ(replies.size(), 13u);
    for (const json& reply : replies) EXPECT_EQ(reply["jsonrpc"], "2.0");

    EXPECT_EQ(replies[0]["id"], 1);
    EXPECT_EQ(replies[0]["result"]["protocolVersion"], "2025-06-18");
    EXPECT_EQ(replies[0]["result"]["serverInfo"]["version"], TAVORLINE_PROJECT_VERSION);
    EXPECT_EQ(replies[1], json::parse(R"({"jsonrpc":"2.0","id":2,"result":{}})"));
    EXPECT_EQ(replies[2]["result"]["tools"].size(), 7u);
    json summary = json::parse(replies[3]["result"]["contents"][0]["text"].get<std::string>());
    // Read before the first tool call, this is the base that the later layer numbers are counted
    // from.
    std::size_t layers = summary["layers"];

    EXPECT_EQ(text_of(replies[4]), fmt::format("Added Layer {}", layers + 1));
    EXPECT_FALSE(replies[4]["result"]["isError"]);
    EXPECT_EQ(text_of(replies[5]), "Undo: New Layer");
    // The `# c` between the semicolons counts as no command, and it ends at the next semicolon: if
    // it ran to the end of the line, the count would be 1.
    EXPECT_EQ(text_of(replies[6]), "Executed 2 script command(s)");
    // Step 1 had already added its layer and is not rolled back. The final count depends on this:
    // one layer applied, one undone, two from the first script and one from this one, 1 - 1 + 2 +
    // 1 = 3.
    EXPECT_EQ(text_of(replies[7]), "Script failed at step 2: Unknown command: bogus.id");
    EXPECT_TRUE(replies[7]["result"]["isError"]);
    EXPECT_EQ(text_of(replies[8]), "Exported " + exported);
    EXPECT_TRUE(std::filesystem::exists(exported));
    EXPECT_EQ(replies[9]["error"]["code"], -32602);
    EXPECT_EQ(replies[9]["error"]["message"], "Unknown tool: tavorline.paint");
    EXPECT_EQ(replies[10]["error"]["code"], -32601);
    EXPECT_EQ(replies[10]["error"]["message"], "Unknown method: resources/subscribe");
    // No id can be taken from a line that does not parse, so the error carries null.
    EXPECT_TRUE(replies[11]["id"].is_null());
    EXPECT_EQ(replies[11]["error"]["code"], -32700);
    // State carried across requests: three layers added by the scripts.
    EXPECT_EQ(json::parse(text_of(replies[12]))["layers"], layers + 3);
}

// Without the window nothing reaches a clipboard: Copy CSS still succeeds
// where something is selected, and says truly that nothing was copied.
TEST(McpSession, CopyCssSaysNothingWasCopied) {
    // Doubled braces come out of the formatter as single ones. The command is inserted as it
    // stands, so it must hold nothing that JSON would escape.
    auto apply = [](int id, std::string_view command) {
        return fmt::format(
            R"({{"jsonrpc":"2.0","id":{},"method":"tools/call","params":{{"name":"tavorline.apply","arguments":{{"command":"{}"}}}}}})"
            "\n",
            id, command);
    };
    // The same command is sent before and after the selection, in one session, so only the
    // selection can account for the different answers.
    const std::string input = apply(1, "web.copyCss") + apply(2, "edit.selectAll") + apply(3, "web.copyCss");
    std::vector<json> replies = reply_lines(serve({}, input).standard_output);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(text_of(replies[0]), "web.copyCss refused: nothing to act on");
    EXPECT_TRUE(replies[0]["result"]["isError"]);
    EXPECT_EQ(text_of(replies[2]), "Made CSS3 rules; nothing was copied: there is no clipboard without the window");
    EXPECT_FALSE(replies[2]["result"]["isError"]);
}

// A file the server cannot open leaves it serving the blank document, as
// ever, but it says so on standard error (the name shown as the other roles
// show names, the reason as `info` gives it), and the blank document is
// never exported over that file by any spelling; other names take it.
TEST(McpSession, AFileThatCannotBeOpenedIsNamedAndNeverWrittenOver) {
    TemporaryFolder folder;
    const std::string demo = folder.file("demo.lx.png");
    ASSERT_EQ(tavorline::testing::run_tavorline({"export", "--demo", demo}).exit_code, 0);
    std::string whole = tavorline::testing::read_file(demo);
    // `name` is the file name in its raw bytes, `shown` the form expected on standard error, and
    // `bytes` the content written to the file.
    struct Case {
        std::string name, shown, bytes;
    };
    // The last name holds an escape byte and a byte that is not valid UTF-8; each must be shown as
    // four plain characters, such as \x1b, so a terminal does not act on it.
    const Case cases[] = {
        {"work.lx.png", "work.lx.png", whole.substr(0, whole.size() / 2)},
        {"notes.lx.png", "notes.lx.png", "not a picture at all"},
        {"odd\x1b[2J\xff.lx.png", "odd\\x1b[2J\\xff.lx.png", whole.substr(0, 5000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::string file = folder.file(c.name);
        tavorline::testing::write_file(file, c.bytes);
        ProcessOutput info = tavorline::testing::run_tavorline({"info", file});
        ASSERT_EQ(info.exit_code, 1);
        const std::string reason = info.standard_error.substr(std::string("tavorline info: ").size());
        ProcessOutput served = serve({file}, R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"tavorline.info","arguments":{}}})" "\n");
        EXPECT_EQ(served.exit_code, 0);
        EXPECT_EQ(served.standard_error,
                  "tavorline mcp: " + folder.file(c.shown) + ": " + reason.substr(0, reason.size() - 1) +
                      "; serving a blank document\n");
        json summary = json::parse(text_of(reply_lines(served.standard_output).at(0)));
        // The demo behind two of the cases is not what is served: zero objects marks the blank
        // document.
        EXPECT_EQ(summary["objects"], 0);
        // Comparing inside EXPECT_TRUE keeps the binary content out of the failure message.
        EXPECT_TRUE(tavorline::testing::read_file(file) == c.bytes) << "the file was written over";
    }

    // This is the half file left by the first pass of the loop above, still damaged because that
    // server did not write to it.
    const std::string work = folder.file("work.lx.png");
    const std::string cut = tavorline::testing::read_file(work);
    // The folder has to exist, or the spelling that goes through `x/..` would not resolve to the
    // file.
    std::filesystem::create_directory(folder.path() / "x");
    std::filesystem::create_symlink(work, folder.file("link.lx.png"));
    std::string input;
    // The order matters: all entries but the last name the damaged file, and the last is the one
    // export that must succeed. The loop below stops one short and `back()` picks the exception.
    const std::vector<std::string> spellings = {work, folder.path().string() + "/x/../work.lx.png", folder.file("link.lx.png"),
                                     folder.file("other.lx.png")};
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        input += json{{"jsonrpc", "2.0"}, {"id", i}, {"method", "tools/call"},
                      {"params", {{"name", "tavorline.export"}, {"arguments", {{"path", spellings[i]}}}}}}
                     .dump() +
                 "\n";
    }
    ProcessOutput served = serve({work}, input);
    std::vector<json> replies = reply_lines(served.standard_output);
    ASSERT_EQ(replies.size(), spellings.size());
    // The refusal names the path the server was started with, whichever spelling the request used.
    for (std::size_t i = 0; i + 1 < spellings.size(); ++i) {
        EXPECT_TRUE(replies[i]["result"]["isError"]) << spellings[i];
        EXPECT_EQ(text_of(replies[i]), work + " could not be opened when the server started; the blank document "
                                              "served in its place is not written over it. Export to another name");
    }
    EXPECT_TRUE(tavorline::testing::read_file(work) == cut) << "the file was written over";
    // An export that renamed a new file into place would leave the target's bytes alone but turn
    // the link into a plain file, which the byte comparison would miss.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.lx.png")));
    EXPECT_FALSE(replies.back()["result"]["isError"]) << text_of(replies.back());
    json other = json::parse(tavorline::testing::run_tavorline({"info", spellings.back()}).standard_output);
    EXPECT_EQ(other["objects"], 0) << "the blank document, written where nothing was lost";
}

// Only "/" separates the parts of a path: "d/x.lx.png" is another file than
// "d\x.lx.png", and an export to it leaves the guard on the damaged one.
TEST(McpSession, ABackslashInTheUnopenedFileIsPartOfItsName) {
    TemporaryFolder folder;
    // Needed for the second export, which would otherwise fail for want of a folder and prove
    // nothing about the guard.
    std::filesystem::create_directory(folder.path() / "d");
    const std::string damaged = folder.file("d\\x.lx.png");
    const std::string bytes = "not a picture at all";
    tavorline::testing::write_file(damaged, bytes);
    const std::string other = folder.file("d/x.lx.png");
    // The damaged file is tried on both sides of a successful export, so the third reply shows
    // whether that success lifted the guard.
    const std::vector<std::string> exports = {damaged, other, damaged};
    std::string input;
    for (std::size_t i = 0; i < exports.size(); ++i) {
        input += json{{"jsonrpc", "2.0"}, {"id", i}, {"method", "tools/call"},
                      {"params", {{"name", "tavorline.export"}, {"arguments", {{"path", exports[i]}}}}}}
                     .dump() +
                 "\n";
    }
    ProcessOutput served = serve({damaged}, input);
    EXPECT_EQ(served.exit_code, 0);
    std::vector<json> replies = reply_lines(served.standard_output);
    ASSERT_EQ(replies.size(), exports.size());
    const std::string refusal = damaged + " could not be opened when the server started; the blank document "
                                          "served in its place is not written over it. Export to another name";
    EXPECT_TRUE(replies[0]["result"]["isError"]);
    EXPECT_EQ(text_of(replies[0]), refusal);
    EXPECT_FALSE(replies[1]["result"]["isError"]) << text_of(replies[1]);
    EXPECT_EQ(text_of(replies[1]), "Exported " + other);
    EXPECT_TRUE(replies[2]["result"]["isError"]) << "the guard outlives an export to another file";
    EXPECT_EQ(text_of(replies[2]), refusal);
    EXPECT_TRUE(tavorline::testing::read_file(damaged) == bytes) << "the damaged file was written over";
}

// A file read only in part is served with what was read, and standard error
// says what was not in the words info gives.
TEST(McpSession, AFileReadInPartIsSaidSoAsInfoSaysIt) {
    TemporaryFolder folder;
    const std::string layered = folder.file("doc.lx.png");
    ASSERT_EQ(tavorline::testing::run_tavorline({"export", "--demo", layered}).exit_code, 0);
    std::string bytes = tavorline::testing::read_file(layered);
    // The field is found as plain text within the file. The search must succeed before the
    // replacement, since replacing at npos throws.
    std::size_t field = bytes.find("\"dpi\":144");
    ASSERT_NE(field, std::string::npos);
    // Old and new text are both nine characters, so the bytes after them keep their place; only
    // the value's type changes, from a number to a string.
    bytes.replace(field, 9, "\"dpi\":\"a\"");
    tavorline::testing::write_file(layered, bytes);
    const std::string svg = folder.file("icon.svg");
    tavorline::testing::write_file(svg, R"(<svg width="24" height="24"><path d="M0 0h9"/><rect width="4" height="4"/></svg>)");
    const std::string cut = folder.file("cut.jpg");
    tavorline::FileBytes cut_bytes = tavorline::testing::cut_jpeg();
    tavorline::testing::write_file(cut, std::string(cut_bytes.begin(), cut_bytes.end()));

    // Each file is paired with a phrase that `info` must use about it; the rest of the message is
    // free to vary.
    const std::pair<std::string, std::string> inputs[] = {
        {layered, "could not read the document data in "},
        {svg, "only partly read: "},
        {cut, "only partly read: Premature end of JPEG file"},
    };
    for (const auto& [input, words] : inputs) {
        SCOPED_TRACE(input);
        ProcessOutput info = tavorline::testing::run_tavorline({"info", input});
        // A file read in part still counts as a success for `info`, unlike the unopenable files
        // above, where it exits with 1.
        ASSERT_EQ(info.exit_code, 0);
        const std::string said = info.standard_error.substr(std::string("tavorline info: ").size());
        EXPECT_NE(said.find(words), std::string::npos) << said;
        ProcessOutput served = serve({input}, R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"tavorline.info","arguments":{}}})" "\n");
        EXPECT_EQ(served.exit_code, 0);
        // `said` still has its line feed and is compared whole, so the server may add neither the
        // file name nor the note about a blank document here.
        EXPECT_EQ(served.standard_error, "tavorline mcp: " + said);
        // Both sides are parsed, so the summaries must agree in content while their layout may
        // differ.
        EXPECT_EQ(json::parse(text_of(reply_lines(served.standard_output).at(0))),
                  json::parse(info.standard_output))
            << "what was read is served";
    }
}

TEST(McpSession, RepliesStayValidJsonForHostileNamesAndStatuses) {
    TemporaryFolder folder;
    // The name holds a quote, a tab, a line feed, DEL and a C1 control; the
    // path also a backslash.
    std::string odd = folder.file("back\\slash we\"ird\tname\nx\x7f\xc2\x9b.png");
    ASSERT_EQ(tavorline::run_process({TAVORLINE_EXECUTABLE, "export", "--demo", odd})->exit_code, 0);
    // None of these requests has a `jsonrpc` member, and they are answered all the same. The last
    // one has a quote in its id, and its command decodes to a backslash, a quote and the control
    // character U+0001.
    std::string input =
        R"({"id":1,"method":"tools/call","params":{"name":"tavorline.info"}})" "\n"
        R"({"id":2,"method":"resources/read","params":{"uri":"document://current"}})" "\n"
        R"({"id":3,"method":"tools/call","params":{"name":"tavorline.export","arguments":{"path":")" +
        json_escaped(folder.file("back\\slash we\"ird\tname\nx.svg")) + R"("}}})" "\n"
        R"({"id":4,"method":"tools/call","params":{"name":"tavorline.export","arguments":{"path":"/no/such/dir/x\".svg"}}})" "\n"
        R"({"id":"k\"","method":"tools/call","params":{"name":"tavorline.apply","arguments":{"command":"\\\"\u0001"}}})" "\n";
    ProcessOutput output = serve({odd}, input);
    EXPECT_EQ(output.exit_code, 0);
    std::vector<json> replies = reply_lines(output.standard_output);
    // Much of the check lies in the strict parse and this count: a line feed from the file name
    // left unescaped in a reply would split it into two lines that are not JSON. The fifth reply
    // is tested in no other way.
    ASSERT_EQ(replies.size(), 5u);
    json summary = json::parse(text_of(replies[0]));
    EXPECT_EQ(summary["name"], "back\\slash we\"ird\tname\nx\x7f\xc2\x9b.png");
    EXPECT_EQ(replies[1]["result"]["contents"][0]["text"], text_of(replies[0]));
    EXPECT_FALSE(replies[2]["result"]["isError"]) << replies[2];
    EXPECT_NE(text_of(replies[2]).find("back\\slash we\"ird\tname\nx"), std::string::npos);  // the export's path
    EXPECT_TRUE(replies[3]["result"]["isError"]);
}

// The server answers a string or number id as written, any other id with
// null, and a repeated id with its first value.
TEST(McpSession, RepliesCarryTheIdByItsKind) {
    // `id_members` is pasted into the request as raw text, which allows repeated members; `id` is
    // the exact text expected in the reply.
    struct Case {
        std::string id_members;
        std::string id;
    };
    // The number forms show that the text of the id is kept: reading 1.50 or 2e3 as a number and
    // printing it again could give 1.5 or 2000. With `{}` first and 5 second the answer is null,
    // since the first value decides even when it is of no use.
    const Case cases[] = {
        {R"("id":{"k":1})", "null"},       {R"("id":true)", "null"},       {R"("id":false)", "null"},
        {R"("id":[1,2])", "null"},         {R"("id":null)", "null"},       {R"("id":1,"id":2)", "1"},
        {R"("id":"a","id":"b")", R"("a")"}, {R"("id":{},"id":5)", "null"},  {R"("id":"x\"y")", R"("x\"y")"},
        {R"("id":-7)", "-7"},              {R"("id":1.50)", "1.50"},       {R"("id":2e3)", "2e3"},
    };
    std::string input;
    for (const Case& c : cases) input += "{\"jsonrpc\":\"2.0\"," + c.id_members + ",\"method\":\"ping\"}\n";
    ProcessOutput output = serve({"--demo"}, input);
    EXPECT_EQ(output.exit_code, 0);
    std::string expected;
    for (const Case& c : cases) expected += R"({"jsonrpc":"2.0","id":)" + c.id + R"(,"result":{}})" "\n";
    // Compared as text, because a JSON comparison would take 1.50 and 1.5 for the same id.
    EXPECT_EQ(output.standard_output, expected);
}

// A line that is not UTF-8 (or not JSON) gets a parse error and the server
// goes on with the next line, its document and history intact.
TEST(McpSession, GoesOnAfterInputThatIsNotUtf8) {
    // The layer is added before the bad line and undone after it, so the last reply can name that
    // step only if the history survived.
    ProcessOutput output = serve({"--demo"}, "{\"id\":1,\"method\":\"tools/call\",\"params\":{\"name\":\"tavorline.apply\",\"arguments\":{\"command\":\"layer.add\"}}}\n"
                                             "\xFF\xFE\n{\"id\":2,\"method\":\"tools/call\",\"params\":{\"name\":\"tavorline.undo\"}}\n");
    EXPECT_EQ(output.exit_code, 0);
    std::vector<json> replies = reply_lines(output.standard_output);
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[1], json::parse(R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})"));
    EXPECT_EQ(text_of(replies[2]), "Undo: New Layer");
}

// A line past the request limit is skipped whole with one error.
TEST(McpSession, OversizedLinesAreRefused) {
    // The id alone is ten characters past the limit, so the line is too long whatever surrounds
    // it. The short ping after it has no line feed and must still be answered.
    std::string input = "{\"id\":\"" + std::string(tavorline_request_limit() + 10, 'a') + "\",\"method\":\"ping\"}\n"
                        "{\"id\":2,\"method\":\"ping\"}";
    ProcessOutput output = serve({"--demo"}, input);
    EXPECT_EQ(output.exit_code, 0);
    // The exact text rules out a second error for the tail of the long line, and the id is null
    // although the request had one.
    EXPECT_EQ(output.standard_output,
              "{\"jsonrpc\":\"2.0\",\"id\":null,\"error\":{\"code\":-32600,\"message\":\"Request too large\"}}\n"
              "{\"jsonrpc\":\"2.0\",\"id\":2,\"result\":{}}\n");
}

namespace {

// A server run on pipes: its input, and its output unless closed from the
// start.
struct ServerOnPipes {
    pid_t child = -1;
    int input = -1;   // the server's standard input, to write requests to
    int output = -1;  // its standard output, to read replies from (-1 when closed)
    int errors = -1;  // its standard error

    explicit ServerOnPipes(bool output_closed) {
        int in[2], out[2], err[2];
        // Close-on-exec applies to the pipe ends themselves but not to the copies `dup2` makes, so
        // the server keeps only its standard streams. Otherwise it would hold a read end of its
        // own output pipe, and its writes would not fail once the test closes the other.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        child = ::fork();
        // The child only rearranges descriptors and runs the program. If that fails, `_exit`
        // leaves without running the test process's exit handlers, and code 127 fails the checks
        // on the exit code.
        if (child == 0) {
            ::dup2(in[0], STDIN_FILENO);
            // A closed descriptor and a pipe without a reader fail differently on writing: the
            // first as a bad file descriptor, the second as a broken pipe.
            if (output_closed) ::close(STDOUT_FILENO);
            else ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            ::execl(TAVORLINE_EXECUTABLE, TAVORLINE_EXECUTABLE, "mcp", "--demo", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        // The server's ends are closed in this process by now. If the write end of the error pipe
        // stayed open here, the read loop in `ended` would not see end of file.
        input = in[1];
        errors = err[0];
        // With the output closed from the start, `output` stays -1, which tells `ended` that there
        // is nothing to close.
        if (output_closed) ::close(out[0]);
        else output = out[0];
    }

    // Expects a single write to take everything, so it suits short requests. The assertion leaves
    // only this method; the calling test goes on.
    void send(const std::string& requests) const {
        ASSERT_EQ(::write(input, requests.data(), requests.size()), static_cast<ssize_t>(requests.size()));
    }

    // One reply line, read byte by byte so nothing after it is taken.
    std::string reply() const {
        // Blocks until a line is complete. The line feed is dropped, and at end of file or on an
        // error the part read so far is returned.
        std::string line;
        char c = 0;
        while (::read(output, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }

    // This is the last read end of the pipe, so from here on the server's writes to it fail.
    // Setting -1 keeps `ended` from closing the descriptor twice.
    void close_output() {
        ::close(output);
        output = -1;
    }

    // Waits for the server to end with its input still open (only a failed
    // reply can end it), then reads its standard error.
    std::pair<int, std::string> ended() {
        int status = 0;
        pid_t done = 0;
        // WNOHANG returns 0 while the server is running, so this polls every 10 milliseconds for
        // about a minute: 6000 times 10 ms is 60 seconds.
        for (int wait = 0; wait < 6000 && done == 0; ++wait) {
            done = ::waitpid(child, &status, WNOHANG);
            if (done == 0) ::usleep(10'000);
        }
        // A server that is still running is killed and then reaped, so the test ends and the error
        // pipe reaches its end of file below.
        if (done == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "the server went on with its reader gone";
        }
        ::close(input);
        if (output >= 0) ::close(output);
        std::string error_text;
        char buffer[4096];
        // Reads until end of file, which comes because the server has ended and no write end is
        // left in this process.
        for (ssize_t n; (n = ::read(errors, buffer, sizeof buffer)) > 0;) error_text.append(buffer, n);
        ::close(errors);
        EXPECT_TRUE(WIFEXITED(status));
        // An end by signal gives -1, which no exit code can equal.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, error_text};
    }
};

// The path is escaped for JSON before it is inserted; braces in it would do no harm, since the
// formatter does not read its arguments as a pattern.
std::string export_request(int id, const std::string& path) {
    return fmt::format(R"({{"jsonrpc":"2.0","id":{},"method":"tools/call","params":{{"name":"tavorline.export","arguments":{{"path":"{}"}}}}}})" "\n",
                       id, json_escaped(path));
}

}  // namespace

// A server whose reader has gone (its standard output closed, or a pipe no
// one reads) stops at the first reply it cannot write, with its input still
// open: the export asked for after that request never runs.
TEST(McpSession, AReplyThatCannotBeWrittenEndsTheServer) {
    // Ignoring the signal makes a write to a broken pipe return an error instead of ending the
    // process. It covers `send` in this process, and an ignored signal stays ignored across fork
    // and exec, so the server starts that way too. The setting remains after the test.
    std::signal(SIGPIPE, SIG_IGN);
    for (const bool output_closed : {true, false}) {
        SCOPED_TRACE(output_closed ? "standard output closed" : "no reader on the pipe");
        TemporaryFolder folder;
        const std::string exported = folder.file("late.svg");
        ServerOnPipes server(output_closed);
        if (!output_closed) server.close_output();
        // Both requests go in one write, so the export is already in the pipe when the ping's
        // reply fails, and the server cannot end between two sends.
        server.send(R"({"jsonrpc":"2.0","id":1,"method":"ping"})" "\n" + export_request(2, exported));
        auto [code, error_text] = server.ended();
        EXPECT_EQ(code, 1);
        EXPECT_EQ(error_text, fmt::format("tavorline mcp: could not write a reply: {}\n",
                                          output_closed ? "Bad file descriptor" : "Broken pipe"));
        EXPECT_FALSE(std::filesystem::exists(exported)) << "a request after the failed reply ran";
    }
}

// No request runs whose reply could not be written: not the first one when
// the output is closed from the start or its reader has gone before it, and
// not the one after the reader goes.
TEST(McpSession, NoRequestRunsForAGoneReader) {
    std::signal(SIGPIPE, SIG_IGN);
    // The trace below prints these as 0, 1 and 2, in this order.
    enum class Gone { OutputClosedFromTheStart, ReaderGoneBeforeTheFirst, ReaderGoneAfterOneReply };
    for (const Gone gone : {Gone::OutputClosedFromTheStart, Gone::ReaderGoneBeforeTheFirst, Gone::ReaderGoneAfterOneReply}) {
        SCOPED_TRACE(static_cast<int>(gone));
        TemporaryFolder folder;
        const std::string exported = folder.file("unread.svg");
        ServerOnPipes server(gone == Gone::OutputClosedFromTheStart);
        // The reader must be gone before anything is sent, or the server could answer while the
        // pipe still had one.
        if (gone == Gone::ReaderGoneBeforeTheFirst) server.close_output();
        if (gone == Gone::ReaderGoneAfterOneReply) {
            server.send(R"({"jsonrpc":"2.0","id":1,"method":"ping"})" "\n");
            // Waiting for the reply makes sure that the ping was answered before the pipe is
            // closed, so the export is the first request to meet a missing reader.
            EXPECT_EQ(server.reply(), R"({"jsonrpc":"2.0","id":1,"result":{}})");
            server.close_output();
        }
        // In the test above a ping fails first and shields the export. Here the export itself is
        // the next request, so the server has to notice the missing reader before running it, not
        // when writing its reply.
        server.send(export_request(2, exported));
        auto [code, error_text] = server.ended();
        EXPECT_EQ(code, 1);
        EXPECT_EQ(error_text, fmt::format("tavorline mcp: could not write a reply: {}\n",
                                          gone == Gone::OutputClosedFromTheStart ? "Bad file descriptor" : "Broken pipe"));
        EXPECT_FALSE(std::filesystem::exists(exported)) << "the export ran with no one to read its reply";
    }
}
