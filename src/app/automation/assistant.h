#pragma once

// What the AI Chat window, the Intelligence tab and the endpoint window do
// besides drawing, and the request's validation and poll. The request
// itself is src/net/ai_request.h.

#include <string_view>

#include "app/layout/window_flags.h"
#include "app/options.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// What an MCP client is given to start the program's server.
inline constexpr std::string_view kMcpClientConfig =
    R"({"mcpServers":{"tavorline":{"command":"tavorline","args":["mcp"]}}})";

inline constexpr Vec2f kAiChatSize{470.0f, 560.0f};
inline constexpr Vec2f kAiChatOffset{140.0f, -40.0f};

inline constexpr std::size_t kAiTranscriptLimit = 40;

// Validates, appends the question to the transcript and starts the worker;
// every refusal and the start are reported in `ai_status`.
void send_ai_request(EditorApp& app);

void clear_ai_transcript(EditorApp& app);

// The text summary of the editor state for the chosen scope.
std::string ai_editor_context(const EditorApp& app, AiContextScope scope);

enum class AiPoll { Idle, Waiting, Received };

// Takes a finished result into the transcript without ever blocking. While it
// answers Waiting the caller asks for a repaint in 120 ms.
AiPoll poll_ai_reply(EditorApp& app);

// "Selection", "Page", "Document".
std::string_view ai_scope_label(AiContextScope scope);

// A key is available (typed or from the environment) and a model is named.
bool ai_configured(const EditorApp& app);

// "Send" is enabled: configured, nothing in flight and a question typed.
bool ai_send_enabled(const EditorApp& app);

// Puts the client configuration on the clipboard and reports it.
void copy_mcp_client_config(EditorApp& app);

// The endpoint window's key field lost the focus: a blank key with the key
// variable set says that the variable is used.
void ai_key_field_left(EditorApp& app);

// Where AI Chat first opens: right of the centre; moved just inside the
// usable area when it would reach past it there, so its Send row and
// context row stay on screen.
Vec2f ai_chat_position(const UsableArea& area);

}  // namespace tavorline
