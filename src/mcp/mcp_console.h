#pragma once

// The MCP console's requests: a preset or the typed request handed to the
// MCP request handler with the running editor's state, and the reply kept
// for showing and copying.

#include <array>
#include <cstddef>
#include <string_view>

namespace tavorline {

struct EditorApp;

struct McpConsolePreset {
    std::string_view label;
    std::string_view request;
};

inline constexpr std::array<McpConsolePreset, 4> kMcpConsolePresets = {{
    {"tools/list", R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})"},
    {"tavorline.info", R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"tavorline.info"}})"},
    {"tavorline.apply (Demo)",
     R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"tavorline.apply","arguments":{"command":"document.demoShowcase"}}})"},
    {"resources/read", R"({"jsonrpc":"2.0","id":4,"method":"resources/read","params":{"uri":"document://current"}})"},
}};

// The command lines shown for scripts: this build's executable is
// `tavorline`, with no file extension.
inline constexpr std::string_view kHeadlessCommandLines =
    "tavorline info --demo\n"
    "tavorline export --demo out.svg\n"
    "tavorline batch ./folder --format webp --out ./converted\n"
    "tavorline list-commands\n"
    "tavorline mcp --demo";

inline constexpr std::string_view kNoReplyText = "(notification - no reply)";

// A preset button: the preset becomes the request and is answered at once;
// no reply leaves the reply empty.
void run_mcp_console_preset(EditorApp& app, std::size_t preset);

// "Dispatch JSON-RPC Request": answers the typed request; no reply (an empty
// request, a notification) shows "(notification - no reply)".
void dispatch_mcp_console(EditorApp& app);

// "Copy Reply": the reply as it stands, also when empty.
void copy_mcp_reply(EditorApp& app);

}  // namespace tavorline
