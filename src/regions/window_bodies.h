#pragma once

// The bodies of the windows that the windows step (windows_by_flags.cpp)
// frames: it gives each its title, place, size and close box, and writes its
// flag back afterwards from what the body reported. A body draws inside the
// window it is given, with a copy of the active palette taken when the frame
// began. Each body lives in the file of its window.

#include <cstddef>

#include "app/layout/window_flags.h"
#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// `finished` starts false each frame; a body sets it when its dialog is done
// (its confirming or cancelling button), and the flag is then cleared.
void new_document_body(EditorApp& app, const Palette& palette, bool& finished);
void canvas_size_body(EditorApp& app, const Palette& palette, bool& finished);
void html_setup_body(EditorApp& app, const Palette& palette, bool& finished);
void page_setup_body(EditorApp& app, const Palette& palette, bool& finished);
void saved_commands_body(EditorApp& app, const Palette& palette, bool& finished);
void ai_settings_body(EditorApp& app, const Palette& palette, bool& finished);
void command_palette_body(EditorApp& app, const Palette& palette, bool& finished);
void mcp_console_body(EditorApp& app, const Palette& palette, bool& finished);
void update_check_body(EditorApp& app, const Palette& palette, bool& finished);

// The quit prompt: its buttons set `prompt.quit`, or start saving all
// documents, or cancel; saving and cancelling clear
// `unsaved_changes_visible` themselves.
void unsaved_changes_body(EditorApp& app, const Palette& palette, UnsavedChangesPrompt& prompt);

// The close-tab prompt for `prompt.index`; save, discard and cancel set
// `prompt.answered`.
void save_changes_body(EditorApp& app, const Palette& palette, SaveChangesPrompt& prompt);

// The file browser's content. A successful confirmation clears
// `file_browser_visible` itself; Cancel sets `close_requested`, which closes
// it the way Escape and the close box do.
void file_browser_body(EditorApp& app, const Palette& palette, bool& close_requested);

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

// Window 11 of the order: one window per document of `floating_docs`, each
// writing its edits back to its tab.
void floating_canvas_windows(EditorApp& app);

}  // namespace tavorline
