#include "mcp/mcp_handler.h"

#include <cmath>

#include <fmt/format.h>

#include "app/editor_app.h"
#include "doc/document.h"
#include "base/utf8.h"
#include "mcp/json_text.h"
#include "mcp/mcp_tools.h"
#include "mcp/version.h"

namespace tavorline {

namespace {

// The hexadecimal value of the \uXXXX escape at raw[pos], if there is one.
std::optional<unsigned> unicode_escape_at(std::string_view raw, std::size_t pos) {
    if (pos + 6 > raw.size() || raw[pos] != '\\' || raw[pos + 1] != 'u') return std::nullopt;
    unsigned value = 0;
    for (std::size_t k = pos + 2; k < pos + 6; ++k) {
        int digit = hex_digit_value(raw[k]);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

// A string id found by text search, made a valid JSON string literal while
// keeping the client's own escapes, so that the client matches its reply.
// A backslash that starts no valid escape is escaped itself.
std::string string_id_literal(std::string_view raw) {
    std::string out = "\"";
    for (std::size_t i = 0; i < raw.size();) {
        if (raw[i] != '\\') {
            std::size_t next = i + 1;
            while (next < raw.size() && raw[next] != '\\') ++next;
            append_json_escaped(out, raw.substr(i, next - i));
            i = next;
            continue;
        }
        char escaped = i + 1 < raw.size() ? raw[i + 1] : '\0';
        if (escaped != '\0' && std::string_view("\"\\/bfnrt").find(escaped) != std::string_view::npos) {
            out.append(raw.substr(i, 2));
            i += 2;
            continue;
        }
        if (auto unit = unicode_escape_at(raw, i)) {
            bool high = *unit >= 0xD800 && *unit <= 0xDBFF;
            bool low = *unit >= 0xDC00 && *unit <= 0xDFFF;
            if (!high && !low) {
                out.append(raw.substr(i, 6));
                i += 6;
                continue;
            }
            auto pair = high ? unicode_escape_at(raw, i + 6) : std::nullopt;
            if (pair && *pair >= 0xDC00 && *pair <= 0xDFFF) {
                out.append(raw.substr(i, 12));
                i += 12;
                continue;
            }
        }
        out += "\\\\";
        ++i;
    }
    out += '"';
    return out;
}

// A run of digits and minus signs is echoed only when it is a JSON integer.
bool is_json_integer(std::string_view run) {
    if (!run.empty() && run[0] == '-') run.remove_prefix(1);
    if (run.empty()) return false;
    if (run[0] == '0') return run.size() == 1;
    return run.find('-') == std::string_view::npos;
}

std::string escaped(std::string_view text) {
    std::string out;
    append_json_escaped(out, text);
    return out;
}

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
        out += fmt::format(R"({{"name":"{}","description":"{}","inputSchema":{}}})", entry.name,
                           escaped(entry.description), entry.schema);
    }
    return out;
}

// A page side for the summary: whole pixels, and 0 for a value that JSON
// cannot carry.
std::string whole_pixels(float value) {
    if (!std::isfinite(value)) return "0";
    return fmt::format("{:.0f}", value);
}

}  // namespace

std::string mcp_request_id(std::string_view request) {
    std::size_t key = request.find("\"id\"");
    if (key == std::string_view::npos) return "null";
    std::size_t colon = request.find(':', key + 4);
    if (colon == std::string_view::npos) return "null";
    std::size_t pos = colon + 1;
    while (std::size_t length = white_space_length(request, pos)) pos += length;
    if (pos >= request.size()) return "null";
    if (request[pos] == '"') {
        std::size_t close = request.find('"', pos + 1);
        if (close == std::string_view::npos) return "null";
        return string_id_literal(request.substr(pos + 1, close - pos - 1));
    }
    std::size_t end = pos;
    while (end < request.size() && ((request[end] >= '0' && request[end] <= '9') || request[end] == '-')) ++end;
    std::string_view run = request.substr(pos, end - pos);
    return is_json_integer(run) ? std::string(run) : "null";
}

std::string mcp_tool_ok(std::string_view id, std::string_view text) {
    return fmt::format(R"({{"jsonrpc":"2.0","id":{},"result":{{"content":[{{"type":"text","text":"{}"}}],"isError":false}}}})",
                       id, escaped(text));
}

std::string mcp_tool_error(std::string_view id, std::string_view text) {
    return fmt::format(R"({{"jsonrpc":"2.0","id":{},"result":{{"content":[{{"type":"text","text":"{}"}}],"isError":true}}}})",
                       id, escaped(text));
}

std::string document_info_json(const Document& doc) {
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
            for (const Obj& object : layer.objects) slices += std::holds_alternative<Slice>(object.kind) ? 1 : 0;
        }
    }
    return fmt::format(
        R"({{"name":"{}","width":{},"height":{},"dpi":{},"pages":{},"states":{},"layers":{},"objects":{},"slices":{},"symbols":{},"exportFormat":"{}"}})",
        escaped(doc.name), whole_pixels(width), whole_pixels(height), doc.dpi, pages, states, layers, objects,
        slices, doc.symbols.size(), escaped(doc.optimize.format));
}

std::optional<std::string> handle_mcp_request(EditorApp& app, std::string_view line) {
    std::string_view request = trim_white_space(line);
    if (request.empty()) return std::nullopt;
    if (request.find("\"notifications/") != std::string_view::npos) return std::nullopt;

    std::string id = mcp_request_id(request);
    std::optional<std::string> method = json_string_field(request, "method");
    if (!method) {
        return fmt::format(R"({{"jsonrpc":"2.0","id":{},"error":{{"code":-32600,"message":"Missing method"}}}})", id);
    }

    if (*method == "ping") return fmt::format(R"({{"jsonrpc":"2.0","id":{},"result":{{}}}})", id);
    if (*method == "initialize") {
        return fmt::format(
            R"({{"jsonrpc":"2.0","id":{},"result":{{"protocolVersion":"{}","capabilities":{{"tools":{{}},"resources":{{}}}},"serverInfo":{{"name":"tavorline","version":"{}"}}}}}})",
            id, kMcpProtocolVersion, kProgramVersion);
    }
    if (*method == "tools/list") {
        return fmt::format(R"({{"jsonrpc":"2.0","id":{},"result":{{"tools":[{}]}}}})", id, tools_list_entries());
    }
    if (*method == "resources/list") {
        return fmt::format(
            R"({{"jsonrpc":"2.0","id":{},"result":{{"resources":[{{"uri":"document://current","name":"Current document","mimeType":"application/json"}}]}}}})",
            id);
    }
    if (*method == "resources/read") {
        return fmt::format(
            R"({{"jsonrpc":"2.0","id":{},"result":{{"contents":[{{"uri":"document://current","mimeType":"application/json","text":"{}"}}]}}}})",
            id, escaped(document_info_json(app.doc)));
    }
    if (*method == "tools/call") {
        std::string name = json_string_field(request, "name").value_or("");
        std::optional<ToolText> result = run_mcp_tool(app, name, request);
        if (!result) {
            return fmt::format(R"({{"jsonrpc":"2.0","id":{},"error":{{"code":-32602,"message":"Unknown tool: {}"}}}})",
                               id, escaped(name));
        }
        return result->ok ? mcp_tool_ok(id, result->text) : mcp_tool_error(id, result->text);
    }
    return fmt::format(R"({{"jsonrpc":"2.0","id":{},"error":{{"code":-32601,"message":"Unknown method: {}"}}}})", id,
                       escaped(*method));
}

}  // namespace tavorline
