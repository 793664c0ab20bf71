/*
 * Sends JSON-RPC request text to the MCP handler and checks the reply text together with the
 * effect on the editor state. Most tests start from the demo document and go through two helpers:
 * one builds a tools/call request, the other takes the text and the error flag out of the reply.
 * Protocol failures arrive as an "error" member with a code, while a tool that fails still gives a
 * "result" whose isError is true. Requests sent to one app share its document, history and status,
 * so the order of calls inside a test matters.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "../support/fake_program.h"
#include "app/commands.h"
#include "app/editor_app.h"
#include "app/demo.h"
#include "app/files/document_files.h"
#include "base/version.h"
#include "doc/document.h"
#include "mcp/mcp_handler.h"
#include "platform/theme_probe.h"
#include "../support/states.h"

using namespace tavorline;
using nlohmann::json;
using tavorline::testing::TemporaryFolder;
using tavorline::testing::write_file;

namespace {

EditorApp demo_state() {
    EditorApp app = test_app_state();
    build_demo_showcase(app);
    return app;
}

// For requests that must be answered. A missing reply is recorded as a failure and replaced by an
// empty string, so a caller that parses the reply as JSON then throws.
std::string call(EditorApp& app, const std::string& request) {
    std::optional<std::string> reply = handle_mcp_request(app, request);
    EXPECT_TRUE(reply.has_value()) << request;
    return reply.value_or("");
}

// Splices both texts in unescaped: arguments must already be valid JSON and the tool name must
// need no escaping. The id is always 5, so there is no notification here.
std::string tool_call(const std::string& tool, const std::string& arguments = "{}") {
    return R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":")" + tool + R"(","arguments":)" +
           arguments + "}}";
}

// The decoded text of a tool result, and whether it failed.
std::pair<std::string, bool> tool_result(const std::string& reply) {
    // Fits tool results only. On a protocol error there is no "result", the lookups yield null,
    // and get() throws a type error instead of returning a wrong text.
    json parsed = json::parse(reply);
    return {parsed["result"]["content"][0]["text"].get<std::string>(), parsed["result"]["isError"].get<bool>()};
}

}  // namespace

TEST(McpHandler, AnswersTheProtocolMethodsFromTemplates) {
    EditorApp app = demo_state();
    EXPECT_EQ(call(app, R"({"jsonrpc":"2.0","id":1,"method":"ping"})"), R"({"jsonrpc":"2.0","id":1,"result":{}})");
    // An unknown protocol version is not an error: the server answers with 2025-06-18, the newest
    // of the revisions tried below. Spaces around the request are accepted.
    EXPECT_EQ(call(app, R"(  {"jsonrpc":"2.0","id":2,"method":"initialize","params":{"protocolVersion":"1999"}} )"),
              R"({"jsonrpc":"2.0","id":2,"result":{"protocolVersion":"2025-06-18","capabilities":{"tools":{},)"
              R"("resources":{}},"serverInfo":{"name":"tavorline","version":")" + std::string(kProgramVersion) +
                  R"("}}})");
    // A revision the server speaks is answered with that revision.
    for (const char* version : {"2024-11-05", "2025-03-26", "2025-06-18"}) {
        // fmt reads doubled braces as literal ones, so only the single {} takes the version.
        json reply = json::parse(call(app, fmt::format(R"({{"id":2,"method":"initialize","params":{{"protocolVersion":"{}"}}}})", version)));
        EXPECT_EQ(reply["result"]["protocolVersion"], version);
    }
    EXPECT_EQ(call(app, R"({"id":3,"method":"resources/list"})"),
              R"({"jsonrpc":"2.0","id":3,"result":{"resources":[{"uri":"document://current","name":"Current document",)"
              R"("mimeType":"application/json"}]}})");
    // Method names are matched with their case, so "Ping" is not "ping".
    EXPECT_EQ(call(app, R"({"id":4,"method":"Ping"})"),
              R"({"jsonrpc":"2.0","id":4,"error":{"code":-32601,"message":"Unknown method: Ping"}})");
    EXPECT_EQ(call(app, "this is not json"), R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})");
    EXPECT_EQ(call(app, R"({"id":5,"params":{}})"),
              R"({"jsonrpc":"2.0","id":5,"error":{"code":-32600,"message":"Missing method"}})");
    // A "method" inside params does not count as the request's own. Without one the message is no
    // notification either, so it is answered, with a null id.
    EXPECT_EQ(call(app, R"({"params":{"method":"ping"}})"),
              R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Missing method"}})");
    EXPECT_EQ(call(app, R"({"id":6,"method":"tools/call","params":{}})"),
              R"({"jsonrpc":"2.0","id":6,"error":{"code":-32602,"message":"Unknown tool: "}})");

    // The full list is compared, which fixes the order of the tools as well as their names;
    // tools[6] and tools[1] below rely on it.
    json tools = json::parse(call(app, R"({"id":7,"method":"tools/list"})"))["result"]["tools"];
    ASSERT_EQ(tools.size(), 7u);
    std::vector<std::string> names;
    for (const json& tool : tools) names.push_back(tool["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"tavorline.info", "tavorline.apply", "tavorline.runScript",
                                               "tavorline.export", "tavorline.undo", "tavorline.redo",
                                               "tavorline.listCommands"}));
    // The count in this text has to agree with the list the tool returns, which a later test
    // checks as 67 line feeds between 68 ids.
    EXPECT_EQ(tools[6]["description"], "List all 68 registered command IDs.");
    EXPECT_EQ(tools[1]["inputSchema"]["required"][0], "command");
}

// A request without an id is a notification: it runs and gets no reply,
// whatever its method; one with an id always gets one.
TEST(McpHandler, NotificationsAreRequestsWithoutAnId) {
    EditorApp app = demo_state();
    // Blank input is treated like a notification and gets no reply, not a parse error. An unknown
    // method without an id is silent too.
    for (const char* request : {"", "   \t ", R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
                                R"({"jsonrpc":"2.0","method":"notifications/cancelled","params":{"requestId":3}})",
                                R"({"method":"ping"})", R"({"method":"no/such/method"})"}) {
        EXPECT_FALSE(handle_mcp_request(app, request).has_value()) << request;
    }
    std::size_t layers = current_page_ref(app.doc).layers.size();
    // With no reply to inspect, the layer count before and after is the only evidence that the
    // command ran.
    EXPECT_FALSE(handle_mcp_request(app, R"({"method":"tools/call","params":{"name":"tavorline.apply","arguments":{"command":"layer.add"}}})"));
    EXPECT_EQ(current_page_ref(app.doc).layers.size(), layers + 1) << "the notification ran";

    // "notifications/" inside a request's arguments is just text.
    auto [text, failed] = tool_result(call(app, R"({"id":1,"method":"tools/call","params":{"name":"tavorline.runScript",)"
                                                R"("arguments":{"script":"\"notifications/x"}}})"));
    EXPECT_TRUE(failed);
    // The script is a single step that begins with a quote character. The message gives its number
    // but does not repeat its text, unlike the one for "no.such" further down.
    EXPECT_EQ(text, "Script failed at step 1: Unknown command");
    // With an id the same method name is an ordinary request, and an unknown one.
    EXPECT_EQ(json::parse(call(app, R"({"id":2,"method":"notifications/initialized"})"))["error"]["code"], -32601);
}

// The reply carries a string or number id as written, any other id as null;
// of a repeated id, the first.
TEST(McpHandler, EchoesTheIdAsWritten) {
    struct Case {
        const char* request;
        const char* id;
    };
    // Numbers are echoed as text, so 1e3 does not turn into 1000, and string escapes stay
    // undecoded. The first id decides even when its type is refused: true followed by 2 gives
    // null, not 2. An id of null is still an id, so that request is answered.
    const Case cases[] = {
        {R"({"id": 7,"method":"ping"})", "7"},
        {R"({"id":"a-1","method":"ping"})", R"("a-1")"},
        {R"({"id":-3,"method":"ping"})", "-3"},
        {R"({"id":12.5,"method":"ping"})", "12.5"},
        {R"({"id":1e3,"method":"ping"})", "1e3"},
        {R"({"id":null,"method":"ping"})", "null"},
        {R"({"id":true,"method":"ping"})", "null"},
        {R"({"id":false,"method":"ping"})", "null"},
        {R"({"id":{ "k" : [1, "a b"] },"method":"ping"})", "null"},
        {R"({"id":[1],"method":"ping"})", "null"},
        {R"({"id":[],"method":"ping"})", "null"},
        {R"({"params":{"id":9},"id":1,"method":"ping"})", "1"},
        {R"({"method":"ping","params":{"arguments":{"id":"x"}},"id":"real"})", R"("real")"},
        {R"({"id":"a\u0041\n","method":"ping"})", R"("a\u0041\n")"},
        {R"({"id":"\ud83d\ude00","method":"ping"})", R"("\ud83d\ude00")"},
        {R"({"id":1,"id":2,"method":"ping"})", "1"},
        {R"({"id":"first","method":"ping","id":"second"})", R"("first")"},
        {R"({"id":true,"id":2,"method":"ping"})", "null"},
        {R"({"id":null,"id":2,"method":"ping"})", "null"},
    };
    EditorApp app = demo_state();
    for (const Case& c : cases) {
        std::string reply = call(app, c.request);
        EXPECT_EQ(reply, fmt::format(R"({{"jsonrpc":"2.0","id":{},"result":{{}}}})", c.id)) << c.request;
        EXPECT_TRUE(json::accept(reply)) << reply;
    }
}

// Text that is not one JSON value (or not UTF-8) is a parse error; a JSON
// value that is no request object, an invalid request. Neither ends anything.
TEST(McpHandler, RefusesTextThatIsNotARequest) {
    const std::string parse_error = R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})";
    EditorApp app = demo_state();
    // The rows break JSON in different ways: malformed numbers, an unknown escape, a raw tab
    // inside a string, text after the value, a trailing comma, bytes that are not UTF-8 and
    // missing closers. The last one opens 300 arrays and closes 299, so deep nesting must not hide
    // the missing bracket.
    for (const std::string& request : {
             std::string(R"({"id":--1,"method":"ping"})"), std::string(R"({"id":1-2,"method":"ping"})"),
             std::string(R"({"id":007,"method":"ping"})"), std::string(R"({"id":"x\q","method":"ping"})"),
             std::string("{\"id\":\"tab\there\",\"method\":\"ping\"}"), std::string(R"({"id":1,"method":"ping"} x)"),
             std::string(R"({"id":1,"method":"ping",})"), std::string("{\"id\":1,\"method\":\"p\xFFing\"}"),
             std::string("\xFF\xFE"), std::string(R"({"id":1,"method":"ping")"),
             std::string(300, '[') + std::string(299, ']')}) {
        EXPECT_EQ(call(app, request), parse_error) << request;
    }
    // An array is taken for a batch whatever it holds, even when empty, and gets one refusal with
    // a null id instead of a reply per element.
    EXPECT_EQ(call(app, R"([{"jsonrpc":"2.0","id":1,"method":"ping"},{"jsonrpc":"2.0","id":2,"method":"ping"}])"),
              R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Batch requests are not supported"}})");
    EXPECT_EQ(call(app, "[]"),
              R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Batch requests are not supported"}})");
    // These are valid JSON but not objects, so the code is -32600 and not the -32700 of a parse
    // error.
    for (const char* request : {"5", R"("ping")", "null"}) {
        EXPECT_EQ(call(app, request), R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"Invalid Request"}})")
            << request;
    }
    // The same app has taken all the refused texts by now and must still answer normally.
    EXPECT_EQ(call(app, R"({"id":1,"method":"ping"})"), R"({"jsonrpc":"2.0","id":1,"result":{}})");
}

// A request nested deeper than the reader follows is answered as a request
// refused, with its id where the id can be read (before or after the deep
// member), and the server goes on.
TEST(McpHandler, DeeplyNestedRequestsKeepTheirId) {
    EditorApp app = demo_state();
    const std::string deep = std::string(130, '[') + std::string(130, ']');
    // Placed as a value inside request, params and arguments, these 126 objects reach a depth of
    // 129, while the array variant reaches 131 inside the request object. Both object and array
    // nesting thus go past the limit.
    const std::string deep_object = [] {
        std::string text;
        for (int i = 0; i < 126; ++i) text += R"({"a":)";
        return text + "1" + std::string(126, '}');
    }();
    struct Case {
        std::string request;
        std::string id;
    };
    // The id rules are the same as for shallow requests: echoed as written, the first one wins,
    // and other types become null. One difference shows in the third row: a deep request without
    // an id is answered with a null id rather than treated as a notification.
    const Case cases[] = {
        {R"({"jsonrpc":"2.0","id":7,"method":"ping","params":)" + deep + "}", "7"},
        {R"({"jsonrpc":"2.0","method":"tools/call","params":{"name":"tavorline.info","arguments":{"x":)" + deep_object +
             R"(}},"id" : "k\"9"})",
         R"("k\"9")"},
        {R"({"jsonrpc":"2.0","method":"ping","params":)" + deep + "}", "null"},
        {R"({"jsonrpc":"2.0","id":{"no":1},"method":"ping","params":)" + deep + "}", "null"},
        {R"({"jsonrpc":"2.0","id":true,"method":"ping","params":)" + deep + R"(,"id":3})", "null"},
        {R"({"jsonrpc":"2.0","id":1,"method":"ping","params":)" + deep + R"(,"id":2})", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call(app, c.request),
                  R"({"jsonrpc":"2.0","id":)" + c.id + R"(,"error":{"code":-32600,"message":"Request nested too deeply"}})")
            << c.request;
    }
    EXPECT_EQ(call(app, R"({"id":1,"method":"ping"})"), R"({"jsonrpc":"2.0","id":1,"result":{}})");
}

// Nesting past the reader's limit is no parse error while the text is JSON,
// whatever value it is; a deep text that is not JSON is one.
TEST(McpHandler, DeepTextIsJudgedWhole) {
    EditorApp app = demo_state();
    // The expected refusal for a given id; the id is pasted in as JSON text, so a string would
    // need its own quotes.
    auto refused = [](std::string_view id) {
        return fmt::format(
            R"({{"jsonrpc":"2.0","id":{},"error":{{"code":-32600,"message":"Request nested too deeply"}}}})", id);
    };
    const std::string parse_error = R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})";
    const std::string open(300, '['), close(300, ']');
    // Objects and arrays in turn, with keys, strings that hold brackets and
    // empty members along the way.
    auto mixed = [](std::string_view innermost) {
        // Each round opens an object and an array, so 100 rounds nest 200 levels. The string "x]}"
        // holds closing brackets that must not be counted, which a plain bracket counter would get
        // wrong.
        std::string text;
        for (int i = 0; i < 100; ++i) text += R"({ "a" : [ 1, "x]}", {}, [],)";
        text += innermost;
        for (int i = 0; i < 100; ++i) text += "] }";
        return text;
    };
    struct Case {
        std::string request;
        std::string reply;
    };
    // The first four rows are complete JSON and only too deep. The others have an error at or
    // below the deepest level or after the end, such as a missing colon, a cut-off literal or one
    // bracket too many, so the text has to be checked to its end before the choice between the two
    // replies is made.
    const Case cases[] = {
        {open + close, refused("null")},
        {" " + open + "1" + close + " ", refused("null")},
        {mixed("true"), refused("null")},
        {R"({"id":5,"params":)" + open + close + "}", refused("5")},
        {open + std::string(299, ']'), parse_error},
        {open + close + "]", parse_error},
        {open + "1," + close, parse_error},
        {mixed(R"({"k" 1})"), parse_error},
        {mixed("tru"), parse_error},
        {R"({"id":5,"params":)" + open + close + "}}", parse_error},
    };
    // The failure message shows just the first 60 characters, as the requests run to hundreds of
    // brackets.
    for (const Case& c : cases) EXPECT_EQ(call(app, c.request), c.reply) << c.request.substr(0, 60);
}

// Members are taken from their places and their escapes decoded.
TEST(McpHandler, ReadsMembersFromTheirPlaces) {
    EditorApp app = demo_state();
    // The tool is params.name, not the first "name" anywhere.
    std::size_t layers = current_page_ref(app.doc).layers.size();
    // The arguments come first and hold a "name" of their own. If that one were taken, undo would
    // run and the layer count could not rise by one.
    auto [added, add_failed] = tool_result(call(app, R"({"id":1,"method":"tools/call","params":{"arguments":)"
                                                     R"({"name":"tavorline.undo","command":"layer.add"},"name":"tavorline.apply"}})"));
    EXPECT_FALSE(add_failed);
    EXPECT_EQ(current_page_ref(app.doc).layers.size(), layers + 1) << added;
    // An argument that reads "id" or "method" is only an argument.
    json reply = json::parse(call(app, R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"tavorline.apply","arguments":{"command":"id"}}})"));
    // The argument value "id" must not be mistaken for a key, and the reply keeps the request's
    // own id.
    EXPECT_EQ(reply["id"], 2);
    EXPECT_EQ(reply["result"]["content"][0]["text"], "Unknown command: id");
    // Escapes are decoded: a line feed separates steps; a non-string argument counts as absent.
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.runScript", R"({"script":"layer.add\nlayer.add"})"))).first,
              "Executed 2 script command(s)");
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.apply", R"({"command":"lay\u0065r.add"})"))).second, false);
    // The number 5 is not turned into text: the command is treated as empty, and nothing follows
    // the colon in the message. A tool name that is not a string behaves the same way below.
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.apply", R"({"command":5})"))).first, "Unknown command: ");
    EXPECT_EQ(json::parse(call(app, R"({"id":3,"method":"tools/call","params":{"name":5}})"))["error"]["message"],
              "Unknown tool: ");
    EXPECT_EQ(json::parse(call(app, R"({"id":4,"method":"p\u0069ng"})")), json::parse(R"({"jsonrpc":"2.0","id":4,"result":{}})"));
}

TEST(McpHandler, ReadsOnlyTheCurrentDocumentResource) {
    EditorApp app = demo_state();
    json read = json::parse(call(app, R"({"id":1,"method":"resources/read","params":{"uri":"document://current"}})"));
    EXPECT_EQ(read["result"]["contents"][0]["uri"], "document://current");
    EXPECT_EQ(read["result"]["contents"][0]["text"], document_info_json(app.doc).value());
    // A URI other than the document's is refused with its own code and repeated in the message.
    // Leaving out the uri altogether is a parameter error instead.
    json other = json::parse(call(app, R"({"id":2,"method":"resources/read","params":{"uri":"file:///etc/passwd"}})"));
    EXPECT_EQ(other["error"]["code"], -32002);
    EXPECT_EQ(other["error"]["message"], "Resource not found: file:///etc/passwd");
    json missing = json::parse(call(app, R"({"id":3,"method":"resources/read"})"));
    EXPECT_EQ(missing["error"]["code"], -32602);
    EXPECT_EQ(missing["error"]["message"], "resources/read requires a uri");
}

TEST(McpHandler, SummarisesTheCurrentPage) {
    EditorApp app = demo_state();
    Document& doc = app.doc;
    std::string summary = document_info_json(doc).value();
    json parsed = json::parse(summary);
    EXPECT_EQ(parsed["name"], doc.name);
    EXPECT_EQ(parsed["width"], 1920);
    EXPECT_EQ(parsed["objects"], 21 + 1);  // the showcase and its web slice
    EXPECT_EQ(parsed["slices"], 1);
    EXPECT_EQ(parsed["exportFormat"], doc.optimize.format);
    // Checked on the raw text because a parsed json object sorts its keys and no longer shows
    // which came first.
    EXPECT_EQ(summary.substr(0, 9), R"({"name":")");

    // info and resources/read hand back exactly that text.
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.info"))).first, summary);
    EXPECT_EQ(json::parse(call(app, R"({"id":1,"method":"resources/read","params":{"uri":"document://current"}})"))["result"]["contents"][0]["text"],
              summary);

    doc.pages.push_back(new_page("Page 2", 800.4f, 600.6f));
    doc.pages.push_back(new_page("Page 3", 800.0f, 300.0f));
    // With three pages, index 7 falls back to the last one. The expected height of 300 tells Page
    // 3 from Page 2, whose height is about 600; the widths would not.
    doc.current_page = 7;
    parsed = json::parse(document_info_json(doc).value());
    EXPECT_EQ(parsed["pages"], 3);
    EXPECT_EQ(parsed["width"], 800);
    EXPECT_EQ(parsed["height"], 300);
}

TEST(McpHandler, RepliesStayValidJsonWhateverTheTextsHold) {
    EditorApp app = demo_state();
    // Holds a quote, a backslash, a line feed, a tab and two other control characters, all of
    // which JSON requires to be escaped inside strings.
    const std::string hostile = "Q\"uote\\back\nline\ttab\x01\x1F end";
    app.doc.name = hostile;
    app.doc.optimize.format = hostile;
    json summary = json::parse(document_info_json(app.doc).value());
    EXPECT_EQ(summary["name"], hostile);
    EXPECT_EQ(summary["exportFormat"], hostile);

    auto [info, failed] = tool_result(call(app, tool_call("tavorline.info")));
    EXPECT_FALSE(failed);
    EXPECT_EQ(json::parse(info)["name"], hostile);

    app.status = hostile;
    // Building the showcase has left steps to undo, so this call succeeds and its reply starts
    // with the undo text, not with the status planted above.
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.undo"))).first.substr(0, 6), "Undo: ");
    // With nothing left to undo the reply says so, as an error, instead of
    // repeating the status.
    app.undo_stack.clear();
    app.status = hostile;
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.undo"))), std::make_pair(std::string("Nothing to undo"), true));
    app.redo_stack.clear();
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.redo"))), std::make_pair(std::string("Nothing to redo"), true));

    // These requests put decoded backslashes, quotes and control characters into a method, a tool
    // name, a command, a script and a path. Each can come back inside an error message, which has
    // to escape them again.
    for (const std::string& request : {
             std::string(R"({"id":1,"method":"no\\such\u0001\"method"})"),
             std::string(R"({"id":1,"method":"tools/call","params":{"name":"bad\\tool\u0007"}})"),
             tool_call("tavorline.apply", R"({"command":"x\\y\u0000\t"})"),
             tool_call("tavorline.runScript", R"({"script":"object.group; \"ab\\c"})"),
             tool_call("tavorline.runScript", R"({"path":"/no/such\\dir\u0001"})"),
         }) {
        std::string reply = call(app, request);
        // A reply has to stay on one line, so a line feed in its content may appear only as an
        // escape.
        EXPECT_EQ(reply.find('\n'), std::string::npos);
        EXPECT_TRUE(json::accept(reply)) << reply;
    }
    // The method holds one backslash after decoding. Finding exactly one in the parsed message
    // shows that it was escaped once, neither dropped nor doubled.
    json unknown = json::parse(call(app, R"({"id":1,"method":"no\\such"})"));
    EXPECT_EQ(unknown["error"]["message"], "Unknown method: no\\such");
}

TEST(McpHandler, ToolsRunCommandsScriptsAndHistory) {
    EditorApp app = demo_state();
    // The steps up to redo build on each other: selecting all fills the selection, grouping uses
    // it, and undo and redo then act on that group.
    auto [selected, select_failed] = tool_result(call(app, tool_call("tavorline.apply", R"({"command":"edit.selectAll"})")));
    EXPECT_FALSE(select_failed);
    EXPECT_EQ(selected, app.status);
    EXPECT_FALSE(app.selection.empty());
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.apply"))), std::make_pair(std::string("Unknown command: "), true));

    std::size_t objects = current_page_ref(app.doc).layers[app.active_layer].objects.size();
    auto [grouped, group_failed] = tool_result(call(app, tool_call("tavorline.apply", R"({"command":"object.group"})")));
    EXPECT_FALSE(group_failed);
    EXPECT_EQ(grouped, app.status);
    // The whole layer was selected, so a single object, the group, is left; undo brings back the
    // earlier count.
    EXPECT_EQ(current_page_ref(app.doc).layers[app.active_layer].objects.size(), 1u);
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.undo"))).first, "Undo: Group");
    EXPECT_EQ(current_page_ref(app.doc).layers[app.active_layer].objects.size(), objects);
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.redo"))).first, "Redo: Group");

    bool grid = app.show_grid;
    // Semicolons split the steps, and the # and // notes end at the next semicolon, so the
    // commands after them still run. Empty steps and notes are not counted, which leaves 3, and
    // three toggles flip the grid.
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.runScript",
                                                R"({"script":"view.toggleGrid; # note;; // c ;view.toggleGrid;view.toggleGrid"})"))),
              std::make_pair(std::string("Executed 3 script command(s)"), false));
    EXPECT_EQ(app.show_grid, !grid);
    // Step 3 fails after two toggles, which cancel each other out. The fourth step would flip the
    // grid again if the script went on past the failure.
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.runScript", R"({"script":"view.toggleGrid;view.toggleGrid;no.such;view.toggleGrid"})"))),
              std::make_pair(std::string("Script failed at step 3: Unknown command: no.such"), true));
    EXPECT_EQ(app.show_grid, !grid);  // the steps before stay applied, the one after never ran
    // A line feed, written as its escape, separates steps like a semicolon.
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.runScript", R"({"script":"view.toggleGrid\nview.toggleGrid"})"))).first,
              "Executed 2 script command(s)");
    // An empty script counts as given and runs nothing without an error, whereas a path of blanks
    // only counts as not given.
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.runScript", R"({"script":""})"))).first,
              "Executed 0 script command(s)");
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.runScript", R"({"path":"  "})"))),
              std::make_pair(std::string("tavorline.runScript requires a path or script argument"), true));

    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.export", R"({"path":""})"))),
              std::make_pair(std::string("tavorline.export requires a path argument"), true));
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.export"))).first, "tavorline.export requires a path argument");
    auto [unsupported, unsupported_failed] = tool_result(call(app, tool_call("tavorline.export", R"({"path":"/tmp/x.psd"})")));
    EXPECT_TRUE(unsupported_failed);
    EXPECT_TRUE(unsupported.starts_with("PSD export is not supported yet")) << unsupported;

    // A decoded NUL would cut the path the system sees: refused.
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.export", R"({"path":"/tmp/x.svg\u0000.png"})"))),
              std::make_pair(std::string("Could not write the file: the path holds a NUL character"), true));

    // Takes the list once; the checks below fix its form: one id per line, the first from the
    // start of the catalog, with no line feed after the last.
    auto [listed, list_failed] = tool_result(call(app, tool_call("tavorline.listCommands")));
    EXPECT_FALSE(list_failed);
    // 67 line feeds separate 68 ids.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 67);
    EXPECT_TRUE(listed.starts_with(std::string(COMMAND_CATALOG[0].id) + "\n"));
    EXPECT_FALSE(listed.ends_with("\n"));
}

TEST(McpHandler, ScriptFilesAreRegularFilesWithinTheLimit) {
    EditorApp app = demo_state();
    TemporaryFolder folder;
    // Mixes CRLF and LF line ends with a heading, a blank line and a semicolon. Three commands are
    // left, so the carriage returns must not end up in the command names.
    write_file(folder.file("ok.txt"), "# heading\r\nview.toggleGrid\r\n\r\nview.toggleGrid;view.toggleGrid\n");
    // One byte over the limit, and made of empty steps only, so size is the only reason to refuse
    // it.
    write_file(folder.file("big.txt"), std::string(kScriptFileLimit + 1, ';'));
    ::mkfifo(folder.file("pipe").c_str(), 0600);
    // The path goes into the JSON unescaped, so it must not hold quotes or backslashes.
    auto run = [&](const std::string& path) {
        return tool_result(call(app, tool_call("tavorline.runScript", R"({"path":")" + path + R"("})")));
    };
    EXPECT_EQ(run(folder.file("ok.txt")), std::make_pair(std::string("Executed 3 script command(s)"), false));
    // Opening a pipe for reading normally waits for a writer, and none exists here, so a reader
    // that simply opened the path would hang the test.
    EXPECT_EQ(run(folder.file("pipe")).first, "Failed to read " + folder.file("pipe") + ": not a regular file");
    // This device never ends, so reading until the end of file would not return.
    EXPECT_EQ(run("/dev/zero").first, "Failed to read /dev/zero: not a regular file");
    EXPECT_EQ(run(folder.path().string()).first, "Failed to read " + folder.path().string() + ": not a regular file");
    EXPECT_EQ(run(folder.file("big.txt")).first,
              fmt::format("Failed to read {}: larger than the {}-byte script limit", folder.file("big.txt"), kScriptFileLimit));
    EXPECT_EQ(run(folder.file("missing")).first, "Failed to read " + folder.file("missing") + ": No such file or directory");

    // Kernel tables are no scripts (the environment holds the AI key).
    for (const char* table : {"/proc/self/environ", "/proc/self/status", "/sys/devices/system/cpu/online"}) {
        // Tables that do not exist on the running system are skipped. Those under /proc present
        // themselves as regular files, so the check for file type alone would let them through.
        if (!std::filesystem::exists(table)) continue;
        EXPECT_EQ(run(table), std::make_pair("Failed to read " + std::string(table) + ": it lies on a kernel pseudo-filesystem", true));
    }
    // A failed step read from a file is never echoed, however much it looks
    // like a command id: the file may hold a key, a host name or a password.
    struct Secret {
        const char* text;
        int step;
    };
    const Secret secrets[] = {
        {"root:$6$salt$hash:19000:0:99999:7:::\n", 1},
        {"hf_AbCdEfGhIjKlMnOpQrStUvWxYz0123456789\n", 1},
        {"sk-proj-Abc_DEF-1234567890\n", 1},
        {"4f1c9e0b7d2a4c6e8f0a1b2c3d4e5f60\n", 1},
        {"build-host-07\n", 1},
        {"view.toggleGrid\nhunter2-Pa55word\n", 2},
        {"view.toggleGrid\nview.toggle_Grid-2\n", 2},
    };
    // The same file is rewritten for each row. In the last two rows the first line is a valid
    // command and runs, so the failure is reported at step 2.
    for (const Secret& secret : secrets) {
        write_file(folder.file("secret.txt"), secret.text);
        auto [text, failed] = run(folder.file("secret.txt"));
        EXPECT_TRUE(failed) << secret.text;
        EXPECT_EQ(text, fmt::format("Script failed at step {}: Unknown command", secret.step)) << secret.text;
    }
    // A step typed in the request itself is the client's own text: echoed.
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.runScript", R"({"script":"view.toggleGrid;view.toggle_Grid-2"})"))),
              std::make_pair(std::string("Script failed at step 2: Unknown command: view.toggle_Grid-2"), true));
    // The NUL is added as a one-character std::string, because a literal converted from a C string
    // would end at it. The message repeats the whole decoded path, the part after the NUL
    // included.
    EXPECT_EQ(tool_result(call(app, tool_call("tavorline.runScript", R"({"path":"a\u0000b"})"))).first,
              "Failed to read a" + std::string(1, '\0') + "b: the path holds a NUL character");
}

// The server started on a file it could not open serves a blank document in
// its place. A file that was there stays guarded, export after export; one
// that was not there (or is gone by the export) is written, and from then
// on holds only the server's own work, so later exports to it go on.
TEST(McpHandler, ExportsOntoTheFileTheServerCouldNotOpen) {
    struct Case {
        const char* name;
        std::optional<std::string> bytes_at_start;
        bool removed_before_exports;
        bool exports_go_on;
    };
    // Opening fails in all three rows, so what decides is whether a file exists at the time of the
    // export: only the one that was there and stays is guarded.
    const Case cases[] = {
        {"new.lx.png", std::nullopt, false, true},
        {"cut.lx.png", std::string("not a picture at all"), false, false},
        {"gone.lx.png", std::string("not a picture at all"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string file = folder.file(c.name);
        if (c.bytes_at_start) write_file(file, *c.bytes_at_start);
        EditorApp app = test_app_state();
        ASSERT_FALSE(open_document_path(app, file).ok());
        // Set by hand, as no server is started here; it marks this path as the one that could not
        // be opened.
        app.unopened_file = file;
        // Removed after the failed open and before the first export, so the file existed at the
        // start but no longer does when it is written.
        if (c.removed_before_exports) std::filesystem::remove(file);

        // json builds and escapes the arguments, so the path may hold characters that need it.
        const std::string request = tool_call("tavorline.export", json{{"path", file}}.dump());
        // The first round creates the file. Rounds two and three then find it existing and must
        // still write it, while the guarded row has to be refused each time and not just once.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            auto [text, failed] = tool_result(call(app, request));
            if (c.exports_go_on) {
                EXPECT_FALSE(failed) << text;
                EXPECT_EQ(text, "Exported " + file);
            } else {
                EXPECT_TRUE(failed);
                EXPECT_TRUE(text.starts_with(file + " could not be opened when the server started")) << text;
            }
        }
        if (c.exports_go_on) {
            // The exported file opens as a document, so the path that failed at the start is now
            // usable.
            EXPECT_TRUE(open_document_path(app, file).ok()) << app.status;
        } else {
            // bytes_at_start may be dereferenced because the one row that is refused has a value
            // there.
            EXPECT_EQ(tavorline::testing::read_file(file), *c.bytes_at_start) << "the file was written over";
        }
    }
}
