#pragma once

// What the welcome screen's entries do. Every entry closes the screen
// before it acts.

#include <array>
#include <cstddef>
#include <string_view>

namespace tavorline {

struct EditorApp;

enum class WelcomeAction : unsigned char { Demo, OpenBrowser, NewDocument, McpConsole, CommandPalette, About };

struct WelcomeEntry {
    std::string_view id;  // with the row index, the entry's widget id
    std::size_t row;
    std::string_view text;
    WelcomeAction action;
};

// The recent rows, the Create New and Extend rows and the links, in order.
const std::array<WelcomeEntry, 11>& welcome_entries();

// Clears `welcome_visible`, then does what the entry says.
void run_welcome_action(EditorApp& app, WelcomeAction action);

}  // namespace tavorline
