/*
 * Holds the welcome screen's rows as a fixed table and carries out the action a row names. Several
 * rows share one action, so the action alone decides what happens and the text is only a label.
 * Some actions call a function at once; others just set the visibility flag of a window.
 */
#include "app/layout/chrome/welcome.h"

#include "app/demo.h"
#include "app/editor_app.h"
#include "app/files/file_browser_request.h"
#include "app/files/new_documents.h"

namespace tavorline {

// Row numbers restart at 0 for each id and must stay unique within it, since the pair identifies
// the widget.
const std::array<WelcomeEntry, 11>& welcome_entries() {
    using A = WelcomeAction;
    // The three recent names are fixed texts that open the showcase, not a history.
    static constexpr std::array<WelcomeEntry, 11> entries = {{
        {"welcome-recent", 0, "Showcase_1080p_UI_Kit.lx.png", A::Demo},
        {"welcome-recent", 1, "Web_Hero_Banner.lx.png", A::Demo},
        {"welcome-recent", 2, "Vornadel_Logo.lx.png", A::Demo},
        {"welcome-recent", 3, "Open…", A::OpenBrowser},
        {"welcome-create", 0, "Tavorline Document (PNG)", A::NewDocument},
        {"welcome-create", 1, "From Template (1080p Showcase)", A::Demo},
        {"welcome-extend", 0, "Tavorline Exchange (MCP / CLI) »", A::McpConsole},
        {"welcome-extend", 1, "Command Palette (Ctrl+K) »", A::CommandPalette},
        {"welcome-links", 0, "Getting Started »", A::Demo},
        {"welcome-links", 1, "New Features »", A::CommandPalette},
        {"welcome-links", 2, "Resources »", A::About},
    }};
    return entries;
}

void run_welcome_action(EditorApp& app, WelcomeAction action) {
    app.welcome_visible = false;
    // There is no default case, so compilers that check enum switches can report an action added
    // without a branch here.
    switch (action) {
        case WelcomeAction::Demo: build_demo_showcase(app); break;
        case WelcomeAction::OpenBrowser: open_file_browser(app, BrowserMode::Open); break;
        case WelcomeAction::NewDocument: new_document_from_clipboard_size(app); break;
        case WelcomeAction::McpConsole: app.mcp_console_visible = true; break;
        case WelcomeAction::CommandPalette: app.command_palette_visible = true; break;
        case WelcomeAction::About: app.about_visible = true; break;
    }
}

}  // namespace tavorline
