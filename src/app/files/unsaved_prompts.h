#pragma once

// What the Unsaved Changes and Save Changes? prompts show and what their
// buttons do, and the working off of the tab close queue that the prompts
// and the file browser share. The prompt windows in `src/dialogs` call
// these; nothing here draws.

#include <cstddef>
#include <string>
#include <vector>

namespace tavorline {

struct EditorApp;

// The document of tab k has unsaved changes: the working copy's flag for
// the active tab, else the tab's own. False for an index naming no tab.
bool tab_is_dirty(const EditorApp& app, std::size_t k);

// Takes indices from the front of the close queue while no prompt is
// waiting: an index naming no tab is skipped, a dirty tab becomes
// `pending_close_tab` (its prompt shows, the rest waits), a clean tab closes.
void work_off_close_queue(EditorApp& app);

// ---- Unsaved Changes ----

struct QuitPromptFacts {
    std::size_t count = 0;           // dirty documents, at least 1 when the working copy is dirty
    std::vector<std::string> names;  // of the dirty tabs, in tab order
};
QuitPromptFacts quit_prompt_facts(const EditorApp& app);

// "One document has edits that are not on disk." or the plural.
std::string quit_prompt_subtitle(std::size_t count);
// "There is 1 document with unsaved changes." or "There are {} documents …".
std::string quit_prompt_count_line(std::size_t count);
// The first dirty tab's name, else the working copy's.
std::string quit_prompt_name_line(const EditorApp& app, const QuitPromptFacts& facts);

// "Save All & Quit". True when everything is saved and the prompt asks to
// quit; false when Save All failed (status set) or waits for the browser.
bool quit_prompt_save_all(EditorApp& app);
// "Discard & Quit": quitting is confirmed with the documents left as they are.
void quit_prompt_discard(EditorApp& app);
// "Cancel", and the title bar's close button.
void quit_prompt_cancel(EditorApp& app);
// After the window: a close request confirms the quit and closes the main window.
void after_quit_prompt(EditorApp& app, bool close_requested, bool closed_by_title_bar);

// ---- Save Changes? ----

struct CloseTabPromptFacts {
    std::string name;       // "Untitled" for an index naming no tab
    bool has_path = false;  // the tab has a file path
};
CloseTabPromptFacts close_tab_prompt_facts(const EditorApp& app, std::size_t tab);

// "\"{}\" has unsaved edits."
std::string close_tab_prompt_subtitle(const CloseTabPromptFacts& facts);
std::string close_tab_prompt_question(const CloseTabPromptFacts& facts);

// "Save": saves tab i and closes it; a tab without a file it can be saved
// to (untitled, or read only in part) goes through the file browser, which
// closes it after the save. Then the queue goes on.
void close_tab_prompt_save(EditorApp& app, std::size_t tab);
// "Don't Save": closes tab i unsaved; then the queue goes on.
void close_tab_prompt_dont_save(EditorApp& app, std::size_t tab);
// "Cancel", Escape and the title bar's close button: nothing more closes.
void close_tab_prompt_cancel(EditorApp& app);

}  // namespace tavorline
