#include "app/automation/assistant.h"

#include <algorithm>

#include "app/editor_app.h"
#include "base/utf8.h"
#include "mcp/ai_request.h"

namespace tavorline {

std::string_view ai_scope_label(AiContextScope scope) {
    switch (scope) {
        case AiContextScope::Selection: return "Selection";
        case AiContextScope::Page: return "Page";
        case AiContextScope::Document: return "Document";
    }
    return "Selection";
}

bool ai_configured(const EditorApp& app) {
    return ai_key_available(app.ai_api_key) && !trim_white_space(app.ai_model).empty();
}

bool ai_send_enabled(const EditorApp& app) {
    return !app.ai_pending && ai_configured(app) && !trim_white_space(app.ai_prompt).empty();
}

void copy_mcp_client_config(EditorApp& app) {
    app.window_requests.copy_text = std::string(kMcpClientConfig);
    app.status = "Copied Tavorline MCP client configuration";
}

void ai_key_field_left(EditorApp& app) {
    if (!trim_white_space(app.ai_api_key).empty()) return;
    // With the typed key blank, availability means the variable holds one.
    if (ai_key_available("")) app.ai_status = "Using TAVORLINE_AI_API_KEY from environment.";
}

Vec2f ai_chat_position(const UsableArea& area) {
    Vec2f position = window_default_position(area, kAiChatOffset);
    // Right and bottom edges first, so a window larger than the area keeps
    // its title bar inside.
    position.x = std::max(std::min(position.x, area.max.x - kAiChatSize.x), area.min.x);
    position.y = std::max(std::min(position.y, area.max.y - kAiChatSize.y), area.min.y);
    return {round_to_32nd(position.x), round_to_32nd(position.y)};
}

}  // namespace tavorline
