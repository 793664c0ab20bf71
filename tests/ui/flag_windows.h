#pragma once

// The windows the windows step opens from a flag, for the tests of their
// placement.

#include "app/editor_app.h"

namespace tavorline::ui_test {

struct FlagWindow {
    const char* title;
    bool EditorApp::*flag;              // none for the prompt of a pending tab close
    bool centred_across = true;         // the AI Chat opens to the right of the centre
    bool asks_of_the_document = false;  // a prompt about unsaved work, not a dialog
};

// In the order the windows step draws them.
inline const FlagWindow kFlagWindows[] = {
    {"New Document", &EditorApp::new_document_visible},
    {"Canvas Size & Resolution", &EditorApp::canvas_size_visible},
    {"HTML Setup", &EditorApp::html_setup_visible},
    {"Page Setup", &EditorApp::page_setup_visible},
    {"Find and Replace", &EditorApp::find_replace_visible},
    {"Manage Saved Commands", &EditorApp::saved_commands_visible},
    {"Unsaved Changes", &EditorApp::unsaved_changes_visible, true, true},
    {"Custom Theme", &EditorApp::custom_theme_visible},
    {"AI Chat", &EditorApp::ai_chat_visible, false},
    {"AI Assistant — Endpoint & Key", &EditorApp::ai_settings_visible},
    {"Command Palette", &EditorApp::command_palette_visible},
    {"MCP & Headless CLI Console", &EditorApp::mcp_console_visible},
    {"About Tavorline", &EditorApp::about_visible},
    {"Check for Updates", &EditorApp::update_check_visible},
    {"Save Changes?", nullptr, true, true},
};

}  // namespace tavorline::ui_test
