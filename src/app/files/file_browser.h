#pragma once

// The built-in file browser's model: listing a folder (attributes and
// lower-cased names read once, when the folder is listed), the row filter,
// places, breadcrumbs, the address bar's Go, the kind lists, a click on a row
// and the confirmation that runs the mode's file action. The window in
// `src/dialogs/file_browser` draws this and calls these; nothing here draws.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "formats/file_kinds.h"

namespace tavorline {

struct EditorApp;

// The caption before the breadcrumbs and the confirm button's verb.
std::string_view browser_caption(BrowserMode mode);
std::string_view browser_verb(BrowserMode mode);
// Open and Import read files: only they apply the type filter.
bool is_reading_mode(BrowserMode mode);

// ---- Listing ----

// The entries of a folder that the browser lists, unsorted, in the order the
// folder was read: folders (links followed) and every other entry unless
// its path ends in ".exe" exactly. An unreadable folder gives nothing.
std::vector<BrowserEntry> list_browsable_entries(const std::string& folder);

// Folders first, then by lower-cased name compared byte by byte.
bool compare_browser_entries(const BrowserEntry& a, const BrowserEntry& b);

// Shows the folder: the address, the sorted listing and the places.
void browse_directory(EditorApp& app, const std::string& folder);

// ---- Row filter ----

inline constexpr std::size_t kBrowserTypeFilterCount = 6;
// "All supported files", "Tavorline layered (.lx.png)", …, "All files".
std::string_view browser_type_filter_label(std::size_t index);

// The search text as the filter uses it: trimmed and lower-cased.
std::string browser_query(std::string_view search);

bool browser_entry_visible(const BrowserEntry& entry, std::string_view query, bool by_type, std::size_t type_filter);

// Indices into `browser_entries` of the rows shown this frame.
std::vector<std::size_t> visible_browser_rows(const EditorApp& app);
// The same, made again only when the listing, the search text, the mode's
// use of the type filter or the filter changed since the last frame.
const std::vector<std::size_t>& browser_rows_for_frame(EditorApp& app);

// ---- Places and breadcrumbs ----

// Home, Desktop, Documents, Pictures and Downloads under HOME when they
// exist, then "Workspace", the working folder.
std::vector<BrowserPlace> browser_places();

bool same_folder(std::string_view a, std::string_view b);

struct Breadcrumb {
    std::string label;  // "/" for the root, else the component as shown (terminal_safe)
    std::string path;   // the folder up to and including it
};
std::vector<Breadcrumb> browser_breadcrumbs(std::string_view folder);

// "↑": the parent folder, when there is one.
void browse_parent(EditorApp& app);

// The address bar's Go: a folder is shown; a path to a file in an existing
// folder shows the folder and fills in the file name; else "Folder not found: {}".
void browser_go(EditorApp& app);

// ---- Rows ----

// "Folder", "{} file" with the extension in upper case.
std::string browser_type_text(const BrowserEntry& entry);
// "{} KB", "{:.1} MB", "{:.1} GB"; empty for a folder or unread attributes.
std::string browser_size_text(const BrowserEntry& entry);
// "Just now", "{}h ago", "{}d ago"; empty for a folder, unread attributes or a future time.
std::string browser_age_text(const BrowserEntry& entry, std::int64_t now_seconds);
// The first three characters of the extension in upper case, for the row's icon.
std::string browser_extension_badge(const BrowserEntry& entry);
// The entry is a file whose name is the file name exactly.
bool browser_row_selected(const EditorApp& app, const BrowserEntry& entry);

// The position among the shown rows of the highlighted row, to scroll into
// view: once after the listing, the file name, the search text, the type
// filter or the mode changed, and only when a shown row is highlighted.
std::optional<std::size_t> browser_row_to_reveal(EditorApp& app, const std::vector<std::size_t>& rows);

// The file name field's text: the file name with its control characters and
// bytes that are not UTF-8 escaped (terminal_safe), made again whenever the
// name was set other than by typing.
std::string& browser_name_text(EditorApp& app);
// After typing into that text: the file name becomes the bytes it stands
// for, the escapes kept from the shown name giving back their bytes.
void browser_name_typed(EditorApp& app);

// A primary click on the row of `browser_entries[index]`; `double_click`
// when the toolkit counts it as the second of a double-click. A folder is
// entered; a file's name fills the file name. True when confirmation is
// asked for: a double-click whose both clicks hit the same file row.
bool browser_row_clicked(EditorApp& app, std::size_t index, bool double_click);

// ---- Kinds ----

// The kind's name and extension as the browser shows them ("HTML5", "html").
std::string_view file_kind_browser_name(FileKind kind);
std::string_view file_kind_extension(FileKind kind);

// The kinds of the Save and Export type box and of the Export format box.
const std::vector<FileKind>& browser_type_box_kinds();
const std::vector<FileKind>& export_format_kinds();
// "{} (.{})" with the kind's name and extension.
std::string kind_with_extension(FileKind kind);

// The file name with its extension replaced by the kind's: from the type
// box (an unusable stem gives "untitled") or the Export format box (stem
// trimmed, "tavorline-export"; choosing the current kind changes nothing).
void choose_browser_type_kind(EditorApp& app, FileKind kind);
void choose_export_format(EditorApp& app, FileKind kind);

// The size-estimate preset of a kind ("PNG32", "JPEG - Better Quality", …).
std::string_view export_estimate_preset(FileKind kind);

// ---- Confirmation and closing ----

// Runs the mode's action on the folder joined with the trimmed file name. Save
// and Export write the document the browser was opened for (its tab is made
// active first) and, when the file exists, ask first: `browser_replace` is
// set and nothing is written until `answer_browser_replace`. On success the
// browser closes and, after a Save, the pending work goes on: the tab
// waiting to close after its save closes (only when it is the one just
// saved), the close queue is worked off and Save All continues. Another tab
// that stood for the file written keeps its content as an unsaved document
// without a path. A failure sets its status and leaves the browser open.
// True on success. The other closes (Escape, Cancel, the close box) are
// `close_file_browser`.
bool confirm_file_browser(EditorApp& app);

// The Replace question's answer: Replace runs the action, Cancel writes
// nothing; the browser stays open unless the action succeeded. True on success.
bool answer_browser_replace(EditorApp& app, bool replace);

// "Replace "{}"?" with the file name, and the lines below it: the folder,
// and the tabs the file is open in, which keep their content unsaved. Names
// and folder are shown escaped as the command line prints them.
std::string browser_replace_title(const BrowserReplaceQuestion& question);
std::string browser_replace_detail(const BrowserReplaceQuestion& question);

}  // namespace tavorline
