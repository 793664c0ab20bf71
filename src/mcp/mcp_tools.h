#pragma once

// The seven tools of the MCP server, behind tools/call.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavorline {

struct EditorApp;
struct McpRequest;

// What a tool hands back to the client, and whether it succeeded.
struct ToolText {
    bool ok = true;
    std::string text;
};

// Runs the tool of that exact name with the request's arguments; nothing
// when there is no such tool.
std::optional<ToolText> run_mcp_tool(EditorApp& app, std::string_view name, const McpRequest& request);

// A script step is echoed in a failure only when it looks like a command id
// (letters, digits, ".", "_" and "-", at most 64 characters), so a script
// file's other contents never reach the reply.
bool looks_like_command_id(std::string_view text);

// True when the open file lies on a pseudo-filesystem (process, kernel or
// device tables), whose files are no scripts and may hold secrets.
bool on_pseudo_filesystem(int descriptor);

// The ids of the command catalogue, in catalogue order.
std::vector<std::string> catalog_command_ids();

}  // namespace tavorline
