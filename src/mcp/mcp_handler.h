#pragma once

// The MCP server's protocol layer: one JSON-RPC request line in, one reply
// line out (or none). Ids, methods and arguments are found by text search;
// every text placed into a reply is escaped in full, so each reply is valid
// JSON on one line whatever the document or the request holds.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// Answers one request against the state; nothing for an empty line or a
// notification.
std::optional<std::string> handle_mcp_request(EditorApp& app, std::string_view request);

// One-line JSON summary of a document (its current page's counts).
std::string document_info_json(const Document& doc);

// Tool results: `id` is inserted as it stands (already a JSON value), the
// text is escaped.
std::string mcp_tool_ok(std::string_view id, std::string_view text);
std::string mcp_tool_error(std::string_view id, std::string_view text);

// The id of a request as it goes into the reply: a string literal, an
// integer, or null.
std::string mcp_request_id(std::string_view request);

// Largest script file that tavorline.runScript reads.
inline constexpr std::size_t kScriptFileLimit = 1u << 20;

}  // namespace tavorline
