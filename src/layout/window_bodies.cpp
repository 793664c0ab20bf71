#include "layout/window_bodies.h"

namespace tavorline {

// Bodies still to be built; each leaves this file when its window is.
void saved_commands_body(EditorApp&, const Palette&, bool&) {}
void ai_settings_body(EditorApp&, const Palette&, bool&) {}
void command_palette_body(EditorApp&, const Palette&, bool&) {}
void mcp_console_body(EditorApp&, const Palette&, bool&) {}
void update_check_body(EditorApp&, const Palette&, bool&) {}
void ai_chat_body(EditorApp&, const Palette&, bool, AiChatRequests&) {}

}  // namespace tavorline
