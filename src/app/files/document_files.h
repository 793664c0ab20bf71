#pragma once

// The editor's file operations on open tabs. They touch files only through
// the state's file service and report by replacing `status`; some also
// return the error text to their caller.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/result.h"
#include "formats/file_kinds.h"
#include "formats/file_service.h"

namespace tavorline {

struct EditorApp;

// "Opened {}", or "Could not open: {}" (and the service's text returned). A
// file read only in part says so: "Opened {} (only partly read: {what was
// not read}). Save will ask for a .lx.png name".
Result<void> open_document_path(EditorApp& app, const std::string& path);

// How much of the file an open brought in: complete, or read in part (with
// the document reader's error for a damaged layered file, or what was not
// read of a file read in part).
struct OpenReport {
    OpenFidelity fidelity = OpenFidelity::Complete;
    std::string damage;
};

// open_document_path, also telling how much of the file came in.
Result<OpenReport> open_document_path_reporting(EditorApp& app, const std::string& path);

// Saves to the current path, or opens the file browser when there is none,
// the file there was only partly read, or it holds the layered document under
// a picture's name (`ask_layered_name_instead`). A file changed on disk since
// the document last read or wrote it is not written: the question is asked
// first (app/files/disk_changes.h). "Save failed: {}" on failure.
void save_document(EditorApp& app);

// As `save_document`, but a document whose file holds only a flattened
// picture is not written there: the file browser asks for a ".lx.png" name
// (suggested: the file's own stem).
void save_document_as_layered(EditorApp& app);

// The file's kind holds only a flattened picture of the document (or its
// vector outline): reopening it would not give back its objects, layers,
// pages or states. False for ".lx.png" and for a name without an extension.
bool holds_flat_picture(std::string_view path);

// Why a save to `path` may not be written, for a document saved in
// `document_file`: the path names that file, which holds a layered document
// (by what it holds, whatever its name), and the path's kind would keep only
// a picture of it: "{} holds the document with its layers; saving it as {kind}
// would keep only a picture of it. Choose a .lx.png name (suggested: {})".
// Nothing when it may.
std::optional<std::string> own_file_save_refusal(const std::optional<std::string>& document_file,
                                                 const std::string& path);

// Save to the active document's own file `path` asks for a ".lx.png" name
// through the file browser instead of writing it, saying why in the status,
// when the file was read only in part or `own_file_save_refusal` refuses it.
// True when it asked.
bool ask_layered_name_instead(EditorApp& app, const std::string& path);

// A document with this file is not written to it as it is, and Save asks a
// name first: none yet, one read only in part, or one that would hold only a
// flattened picture.
bool needs_layered_name(const EditorApp& app, const std::optional<std::string>& path);

// What a save kept in the file.
enum class SaveKept : std::uint8_t { WholeDocument, FlatPicture };

// "Saved {} as a flattened picture: the layers were not kept, …".
std::string flat_save_status(std::string_view path);

// Saves, then records the path and name and sets the status. A whole save
// clears the dirty flag ("Saved {}"). A flat one leaves the document
// modified (and makes a clean one modified when the file is another than
// before) and says the layers were not kept. A name without an extension is
// written as the layered file. A picture is never written over the
// document's own file when that holds the layered document
// (`own_file_save_refusal`). On failure returns the text and changes nothing.
Result<SaveKept> save_document_to_path(EditorApp& app, const std::string& path);

// Writes every dirty tab to its path. True when it opened the file browser
// to ask for a path first (it continues after the browser's next confirm):
// for a tab without a file, one read only in part, or one whose file would
// hold only a flattened picture, which is asked a ".lx.png" name instead.
// Also true when a tab's file changed on disk since: that tab is made active
// and the question asked, before anything is written (Replace goes on).
Result<bool> save_all_documents(EditorApp& app);

// Adds the objects of the file's current page (web layers skipped) to the
// current page as one undo step "Import", and selects what came in:
// "Imported {}", with "(only partly read: {})" after it when what was not
// read of the file is known.
Result<void> import_file(EditorApp& app, const std::string& path);

// Writes the active document by the path's extension with the given JPEG
// quality (10..100), page transparency and scale (0 is 1 %, at most 400 %).
// A name without an extension is refused unless `bare_name_kind` says what
// to write it as. An export never writes less than the document onto the
// file it is saved in (a ".lx.png" file, one whose name has no extension, or
// one that holds the layered document under any name): PNG there is written
// as the layered file where the name has no extension or is ".lx.png", as
// Save writes it, and a kind that holds only a picture is refused
// (`own_file_export_refusal`).
Result<void> export_document(EditorApp& app, const std::string& path, std::uint8_t quality, bool transparent,
                             std::uint16_t scale_percent, std::optional<FileKind> bare_name_kind = std::nullopt);

// Why an export to `path` of the kind it names (`bare_name_kind` for a name
// without an extension) may not be written, for a document saved in
// `document_file` (a layered file by its name, or by what it holds when it
// is about to be written over): "{} is the file this document is saved in; {kind} would
// keep only a picture of it. Choose another name to export to". Nothing when
// it may.
std::optional<std::string> own_file_export_refusal(const std::optional<std::string>& document_file,
                                                   const std::string& path, std::optional<FileKind> bare_name_kind);

// Export with the document's own quality and transparency at full size.
Result<void> export_with_document_settings(EditorApp& app, const std::string& path);

struct OpenFileAction {
    std::string path;
};
struct SaveFileAction {};
struct SaveAsFileAction {
    std::string path;
};
struct CloseTabAction {};
struct QuitAction {};

// A queued file command.
using FileAction = std::variant<OpenFileAction, SaveFileAction, SaveAsFileAction, CloseTabAction, QuitAction>;

enum class FileActionResult : std::uint8_t {
    Opened,
    Saved,          // text: the path written
    SavedFlat,      // text: the path written with a flattened picture; still modified
    BrowserOpened,  // the file browser asks for a path
    ChangeOnDiskAsked,  // the file changed on disk since: Replace, Save As… or Cancel is asked first
    ClosePending,   // the Save Changes? dialog asks first
    QuitPending,    // the Unsaved Changes window was opened
    TabClosed,
    Quitting,  // the window was asked to close
    Failed,    // text: the error
};

struct FileActionOutcome {
    FileActionResult result = FileActionResult::Failed;
    std::string text;
};

FileActionOutcome run_file_action(EditorApp& app, const FileAction& action);

// True when both name the same file: repeated "/" separators make no
// difference; letter case does, and so does "\", which is part of a name.
bool same_document_path(std::string_view a, std::string_view b);

// Appends the path (as `kept_file_path` keeps it) to the recent list unless
// an equal one is there, and then rebuilds the jump list. True when it was
// appended.
bool add_recent_document(EditorApp& app, const std::string& path);

// The path as the editor keeps it for a tab, the recent list and the
// workspace: absolute against the folder the program started in, its
// folder resolved ("." and ".." out, links followed) and the file's own
// name kept as its bytes (`resolved_file_path`). Opens and saves keep this
// form, so a document restored in another folder, or after a folder on the
// way was renamed or relinked, still names its own file.
std::string kept_file_path(const EditorApp& app, std::string_view path);

// The ".lx.png" name proposed when a partly read file is saved: the file's
// name without its extension, with "-copy" when that is the file itself.
std::string layered_save_name(std::string_view path);

bool is_partially_read(const EditorApp& app, std::string_view path);

// Marks the file as read only in part (once), so that Save asks for another
// name and nothing is written over it.
void mark_partly_read(EditorApp& app, const std::string& path);

// True when both paths name one file: the same spelling, or (for files that
// exist) the same file on disk, through links and other spellings.
bool same_file(std::string_view a, std::string_view b);

// The refusal for writing over a file that was only partly read: "{} was
// only partly read; writing over it would lose the rest. Write to another
// name (suggested: {})".
std::string partly_read_refusal(std::string_view path);

}  // namespace tavorline
