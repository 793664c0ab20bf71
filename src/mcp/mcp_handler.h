#pragma once

// The MCP server's protocol layer: one JSON-RPC request line in, one reply
// line out (or none). The line is read as strict JSON (see mcp_request.h);
// every text placed into a reply is escaped in full, so each reply is valid
// JSON on one line whatever the document or the request holds. A batch (an
// array of requests) is not served: it gets one "Invalid Request" error.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// Answers one request against the state; nothing for an empty line or a
// notification (a request without an id, which still runs).
std::optional<std::string> handle_mcp_request(EditorApp& app, std::string_view request);

// One-line JSON summary of a document (its current page's counts); refused
// when the page's size is not a whole number of pixels it can give
// (check_page_size).
Result<std::string> document_info_json(const Document& doc);

// A JSON-RPC error reply; `id` is inserted as it stands, the message escaped.
std::string mcp_error_reply(std::string_view id, int code, std::string_view message);

// Tool results: `id` is inserted as it stands (already a JSON value), the
// text is escaped.
std::string mcp_tool_ok(std::string_view id, std::string_view text);
std::string mcp_tool_error(std::string_view id, std::string_view text);

// The one resource the server offers.
inline constexpr const char* kCurrentDocumentUri = "document://current";

// Largest script file that tavorline.runScript reads.
inline constexpr std::size_t kScriptFileLimit = 1u << 20;

}  // namespace tavorline
