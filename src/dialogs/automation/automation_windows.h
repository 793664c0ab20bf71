#pragma once

// The bodies of the automation windows: Manage Saved Commands, AI Chat, AI
// Assistant — Endpoint & Key, Command Palette, the MCP & Headless CLI
// Console and Check for Updates. The windows step (layout/windows_by_flags.cpp)
// frames each one and writes its flag back from what the body reported; a
// body draws with a copy of the palette taken when the frame began.

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// `finished` starts false each frame; a body sets it when its window is done
// (its confirming or cancelling button), and the flag is then cleared.
void saved_commands_body(EditorApp& app, const Palette& palette, bool& finished);
void ai_settings_body(EditorApp& app, const Palette& palette, bool& finished);
void command_palette_body(EditorApp& app, const Palette& palette, bool& finished);
void mcp_console_body(EditorApp& app, const Palette& palette, bool& finished);
void update_check_body(EditorApp& app, const Palette& palette, bool& finished);

// What the AI Chat window asks for; the windows step carries the requests
// out after the body, in this order.
struct AiChatRequests {
    bool send = false;
    bool clear_transcript = false;
    bool open_settings = false;
    bool open_console = false;
};
// `ready`: an AI key is available and a model is named.
void ai_chat_body(EditorApp& app, const Palette& palette, bool ready, AiChatRequests& requests);

}  // namespace tavorline
