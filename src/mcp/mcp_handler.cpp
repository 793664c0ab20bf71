/*
 * Turns one JSON-RPC line into at most one reply line. The line is trimmed and parsed into a
 * request, malformed shapes are answered with error codes, and the method name then selects the
 * reply; tool calls go on to the tool runner, which may change the editor state. Replies are built
 * from format strings, so text from the document or the client has to pass through json_quote,
 * while ids go in raw because the parser has already reduced them to JSON values. The document
 * summary serves both the resource read here and the info tool.
 */
#include "mcp/mcp_handler.h"

#include <cmath>
#include <new>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "doc/document.h"
#include "formats/export.h"
#include "base/utf8.h"
#include "net/json_text.h"
#include "mcp/mcp_request.h"
#include "mcp/mcp_tools.h"
#include "base/version.h"
#include "mcp/protocol_version.h"

namespace tavorline {

namespace {

// Names and schemas are inserted unescaped, so they have to stay plain literals that are valid
// JSON in place; only the description is quoted. Each name must match one that run_mcp_tool
// compares against, or a listed tool would be answered as unknown.
std::string tools_list_entries() {
    struct Entry {
        const char* name;
        std::string description;
        const char* schema;
    };
    const Entry entries[] = {
        {"tavorline.info", "Summarize the open Tavorline document as JSON.", R"({"type":"object","properties":{}})"},
        {"tavorline.apply", "Apply a registered Tavorline command ID to the active document.",
         R"({"type":"object","properties":{"command":{"type":"string"}},"required":["command"]})"},
        {"tavorline.runScript",
         "Run a Tavorline automation script file (path) or inline semicolon/newline command batch (script).",
         R"({"type":"object","properties":{"path":{"type":"string"},"script":{"type":"string"}}})"},
        {"tavorline.export", "Render and export the active document to a file path.",
         R"({"type":"object","properties":{"path":{"type":"string"}},"required":["path"]})"},
        {"tavorline.undo", "Step back one undo level.", R"({"type":"object","properties":{}})"},
        {"tavorline.redo", "Step forward one redo level.", R"({"type":"object","properties":{}})"},
        {"tavorline.listCommands", fmt::format("List all {} registered command IDs.", catalog_command_ids().size()),
         R"({"type":"object","properties":{}})"},
    };
    std::string out;
    for (const Entry& entry : entries) {
        if (!out.empty()) out += ',';
        // In these format strings doubled braces print as single ones, and a lone {} takes an
        // argument.
        out += fmt::format(R"({{"name":"{}","description":{},"inputSchema":{}}})", entry.name,
                           json_quote(entry.description), entry.schema);
    }
    return out;
}

// A page side for the summary, in whole pixels (checked finite and in
// range first).
std::string whole_pixels(float value) { return fmt::format("{:.0f}", value); }

}  // namespace

std::string mcp_error_reply(std::string_view id, int code, std::string_view message) {
    return fmt::format(R"({{"jsonrpc":"2.0","id":{},"error":{{"code":{},"message":{}}}}})", id, code,
                       json_quote(message));
}

std::string mcp_tool_ok(std::string_view id, std::string_view text) {
    return fmt::format(R"({{"jsonrpc":"2.0","id":{},"result":{{"content":[{{"type":"text","text":{}}}],"isError":false}}}})",
                       id, json_quote(text));
}

std::string mcp_tool_error(std::string_view id, std::string_view text) {
    return fmt::format(R"({{"jsonrpc":"2.0","id":{},"result":{{"content":[{{"type":"text","text":{}}}],"isError":true}}}})",
                       id, json_quote(text));
}

// Page, layer and object figures come from the current page, while the symbol count and export
// format belong to the whole document. Without pages, the document's own size is used and the
// counts stay 0.
Result<std::string> document_info_json(const Document& doc) {
    std::size_t pages = doc.pages.size();
    std::size_t states = 0, layers = 0, objects = 0, slices = 0;
    float width = doc.width, height = doc.height;
    if (!doc.pages.empty()) {
        const Page& page = current_page_ref(doc);
        width = page.width;
        height = page.height;
        states = page.states.size();
        layers = page.layers.size();
        for (const Layer& layer : page.layers) {
            objects += layer.objects.size();
            // A slice counts as an object too: layers of 2 and 3 objects with one slice among them
            // give objects 5 and slices 1.
            for (const Obj& object : layer.objects) slices += std::holds_alternative<Slice>(object.kind) ? 1 : 0;
        }
    }
    // This has to come before the formatting, since whole_pixels prints whatever it is given, and
    // an infinite or NaN size would not be a JSON number.
    if (auto checked = check_page_size(width, height); !checked.ok()) return make_error(checked.error());
    return fmt::format(
        R"({{"name":{},"width":{},"height":{},"dpi":{},"pages":{},"states":{},"layers":{},"objects":{},"slices":{},"symbols":{},"exportFormat":{}}})",
        json_quote(doc.name), whole_pixels(width), whole_pixels(height), doc.dpi, pages, states, layers, objects,
        slices, doc.symbols.size(), json_quote(doc.optimize.format));
}

namespace {

// Returns the entry from the server's own table rather than the client's text, so the reply can
// insert it unescaped and the view does not depend on the request. A missing or unlisted version
// gets the default one.
std::string_view negotiated_protocol_version(const McpRequest& request) {
    if (request.protocol_version) {
        for (const char* version : kMcpProtocolVersions) {
            if (*request.protocol_version == version) return version;
        }
    }
    return kMcpProtocolVersion;
}

// The reply to a request with a method; the id is the request's own text.
std::string answer(EditorApp& app, const McpRequest& request, std::string_view id) {
    // The caller has checked that a method is present; dereferencing an empty optional would be
    // undefined.
    const std::string& method = *request.method;
    if (method == "ping") return fmt::format(R"({{"jsonrpc":"2.0","id":{},"result":{{}}}})", id);
    if (method == "initialize") {
        return fmt::format(
            R"({{"jsonrpc":"2.0","id":{},"result":{{"protocolVersion":"{}","capabilities":{{"tools":{{}},"resources":{{}}}},"serverInfo":{{"name":"tavorline","version":"{}"}}}}}})",
            id, negotiated_protocol_version(request), kProgramVersion);
    }
    if (method == "tools/list") {
        return fmt::format(R"({{"jsonrpc":"2.0","id":{},"result":{{"tools":[{}]}}}})", id, tools_list_entries());
    }
    if (method == "resources/list") {
        return fmt::format(
            R"({{"jsonrpc":"2.0","id":{},"result":{{"resources":[{{"uri":"{}","name":"Current document","mimeType":"application/json"}}]}}}})",
            id, kCurrentDocumentUri);
    }
    if (method == "resources/read") {
        if (!request.uri) return mcp_error_reply(id, -32602, "resources/read requires a uri");
        // The comparison is exact, so another spelling of the address is not found. The client's
        // text is echoed in the message, which mcp_error_reply escapes.
        if (*request.uri != kCurrentDocumentUri) {
            return mcp_error_reply(id, -32002, fmt::format("Resource not found: {}", *request.uri));
        }
        Result<std::string> summary = document_info_json(app.doc);
        // A page size that cannot be summarized is a protocol error here, whereas tavorline.info
        // reports the same refusal as a tool result with isError set.
        if (!summary) return mcp_error_reply(id, -32603, summary.error());
        // The summary travels as a string inside JSON and is therefore encoded twice: {"name":
        // arrives as "{\"name\": and the client parses the text again.
        return fmt::format(
            R"({{"jsonrpc":"2.0","id":{},"result":{{"contents":[{{"uri":"{}","mimeType":"application/json","text":{}}}]}}}})",
            id, kCurrentDocumentUri, json_quote(*summary));
    }
    if (method == "tools/call") {
        // A missing or non-string name becomes empty, matches no tool and ends in the unknown tool
        // error.
        std::string name = request.tool_name.value_or("");
        std::optional<ToolText> result = run_mcp_tool(app, name, request);
        if (!result) return mcp_error_reply(id, -32602, fmt::format("Unknown tool: {}", name));
        // A tool that ran and failed is still a successful JSON-RPC reply, told apart by isError;
        // only an unknown tool gets an error object.
        return result->ok ? mcp_tool_ok(id, result->text) : mcp_tool_error(id, result->text);
    }
    return mcp_error_reply(id, -32601, fmt::format("Unknown method: {}", method));
}

}  // namespace

std::optional<std::string> handle_mcp_request(EditorApp& app, std::string_view line) {
    std::string_view text = trim_white_space(line);
    if (text.empty()) return std::nullopt;
    // Covers parsing, running and building the reply. The request lives inside this block, so the
    // handler below cannot reach its id and answers with null.
    try {
        McpRequest request;
        // Every shape but Request returns from the switch, so the code after it can rely on a
        // filled-in request.
        switch (parse_mcp_request(text, request)) {
            // Nothing usable was read from such a line, so the id is null.
            case McpRequestShape::NotJson: return mcp_error_reply("null", -32700, "Parse error");
            case McpRequestShape::Batch: return mcp_error_reply("null", -32600, "Batch requests are not supported");
            case McpRequestShape::NotObject: return mcp_error_reply("null", -32600, "Invalid Request");
            case McpRequestShape::TooDeep:
                // The parser tries to recover the outer id even from a request it could not read
                // whole, so the client can match the refusal to its call.
                return mcp_error_reply(request.id.value_or("null"), -32600, "Request nested too deeply");
            case McpRequestShape::Request: break;
        }
        // Tested before the notification case, so an object with neither method nor id still gets
        // an error reply, with a null id. A method that is not a string counts as missing.
        if (!request.method) return mcp_error_reply(request.id.value_or("null"), -32600, "Missing method");
        // A request without an id is a notification: it runs, and nobody
        // waits for an answer.
        if (!request.id) {
            (void)answer(app, request, "null");
            return std::nullopt;
        }
        return answer(app, request, *request.id);
    } catch (const std::bad_alloc&) {
        // What the tools changed is put back by the command runner; here the
        // request itself or its reply did not fit.
        return mcp_error_reply("null", -32603, "Not enough memory for the request");
    }
}

}  // namespace tavorline
