#pragma once

// A document remembers what its file was when it last read or wrote it
// (`Document::file_stamp`). Before the window saves it onto that file again,
// it looks whether the file was saved since by anyone else (another tab,
// another window, another program, an earlier session) and asks before
// writing over it. The command line and the MCP server write where their
// caller asks and do not ask.

#include <string>

#include "app/options.h"

namespace tavorline {

struct Document;
struct EditorApp;

// The document's file is no longer what the document last read or wrote:
// saved again, replaced or changed since. False when the file is gone (a
// save simply writes it), cannot be looked at, or what it was is not known.
bool file_changed_since(const Document& doc);

// Remembers what the file at `path` is now, as the document's own read or
// write left it.
void remember_file(Document& doc, const std::string& path);

// "plain.lx.png was changed on disk since this document was opened or saved."
std::string disk_change_question_text(const DiskChangeQuestion& question);

// Asks the question of the active document and its file `path`, with
// `then` for what follows the save; the status says it too.
void ask_about_disk_change(EditorApp& app, const std::string& path, DiskChangeFollowUp then);

// Before a save of the active document onto its own file `path`: when the
// file changed since, nothing is written and the question is asked (with
// `then` for what follows the save); true then.
bool ask_before_writing_over_change(EditorApp& app, const std::string& path,
                                    DiskChangeFollowUp then = DiskChangeFollowUp::None);

// Replace: the document is saved over the file after all, and what waited
// for it goes on.
void answer_disk_change_replace(EditorApp& app);
// Save As…: the file browser asks where to save it instead; what waited for
// the save goes on after the browser's save.
void answer_disk_change_save_as(EditorApp& app);
// Cancel (Escape, the close box): nothing is written, the tab stays
// modified, and what waited for the save (a quit, a tab's close) is dropped.
void answer_disk_change_cancel(EditorApp& app);

}  // namespace tavorline
