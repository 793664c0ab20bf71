#include "mcp/mcp_console.h"

#include "app/editor_app.h"
#include "mcp/mcp_handler.h"

namespace tavorline {

void run_mcp_console_preset(EditorApp& app, std::size_t preset) {
    if (preset >= kMcpConsolePresets.size()) return;
    app.mcp_request = kMcpConsolePresets[preset].request;
    const std::string request = app.mcp_request;
    app.mcp_reply = handle_mcp_request(app, request).value_or("");
}

void dispatch_mcp_console(EditorApp& app) {
    // The request text is copied: a tool may change the state it lives in.
    const std::string request = app.mcp_request;
    app.mcp_reply = handle_mcp_request(app, request).value_or(std::string(kNoReplyText));
}

void copy_mcp_reply(EditorApp& app) { app.window_requests.copy_text = app.mcp_reply; }

}  // namespace tavorline
