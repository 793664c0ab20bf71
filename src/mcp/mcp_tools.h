#pragma once

// The seven tools of the MCP server, behind tools/call.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavorline {

struct EditorApp;

// What a tool hands back to the client, and whether it succeeded.
struct ToolText {
    bool ok = true;
    std::string text;
};

// Runs the tool of that exact name with the arguments found in the request;
// nothing when there is no such tool.
std::optional<ToolText> run_mcp_tool(EditorApp& app, std::string_view name, std::string_view request);

// The ids of the command catalogue, in catalogue order.
std::vector<std::string> catalog_command_ids();

}  // namespace tavorline
