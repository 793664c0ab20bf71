#pragma once

// What the Unsaved Changes and Save Changes? prompts show and what their
// buttons do, and the working off of the tab close queue that the prompts
// and the file browser share. What each prompt is shown for and what its
// window's close does is the windows step's (`app/layout/window_flags.h`). The prompt windows in `src/dialogs` call
// these; nothing here draws.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavorline {

struct EditorApp;

// The document of tab k has unsaved changes: the working copy's flag for
// the active tab, else the tab's own. False for an index naming no tab.
bool tab_is_dirty(const EditorApp& app, std::size_t k);

// ---- Unsaved Changes ----

// "One document has edits that are not on disk." or the plural.
std::string quit_prompt_subtitle(std::size_t count);
// "There is 1 document with unsaved changes." or "There are {} documents …".
std::string quit_prompt_count_line(std::size_t count);
// The first of the names (as the prompt shows them), else the working
// copy's shown name.
std::string quit_prompt_name_line(const EditorApp& app, const std::vector<std::string>& names);

// The line under the count when some documents with unsaved edits are tied
// to files that hold only a flattened picture: those files lack the
// layers, and Save All & Quit asks a ".lx.png" name for each; a single one
// is named as shown. Empty when there are none.
std::string quit_prompt_flat_line(const EditorApp& app);

// "Save All & Quit". True when everything is saved and the prompt asks to
// quit; false when Save All failed (status set) or waits for the browser.
bool quit_prompt_save_all(EditorApp& app);
// "Discard & Quit": quitting is confirmed with the documents left as they
// are, and the workspace keeps none of the unsaved ones.
void quit_prompt_discard(EditorApp& app);
// "Cancel".
void quit_prompt_cancel(EditorApp& app);

// ---- Save Changes? ----

// "\"{}\" has unsaved edits." for a name as shown (`SaveChangesPrompt`).
std::string close_tab_prompt_subtitle(std::string_view name);
std::string close_tab_prompt_question(bool has_path);

// Tab k is tied to a file that holds only a flattened picture of it.
bool tab_file_holds_flat_picture(const EditorApp& app, std::size_t k);
// The question and the Save button's label for such a tab.
std::string_view close_tab_prompt_flat_question();
std::string_view close_tab_prompt_save_label(bool flat_file);

// "Save": saves tab i and closes it; a tab without a file it can be saved
// to (untitled, read only in part, or one that would hold only a flattened
// picture, which is asked a ".lx.png" name) goes through the file browser,
// which closes it after a save that kept the whole document. Then the
// queue goes on.
void close_tab_prompt_save(EditorApp& app, std::size_t tab);
// "Don't Save": closes tab i unsaved; then the queue goes on.
void close_tab_prompt_dont_save(EditorApp& app, std::size_t tab);
// "Cancel" (Escape and the close box are `cancel_tab_close`): nothing more closes.
void close_tab_prompt_cancel(EditorApp& app);

}  // namespace tavorline
