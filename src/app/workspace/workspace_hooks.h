#pragma once

// Where the desktop shell meets the saved workspace: the start-up restore,
// the auto-save with the layout signature that tells when to save (the rule
// itself is `run_autosave_rule`, src/app/shell/frame_hooks.h), and the file
// "workspace.json" in the program's configuration folder.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/workspace/crash_copy.h"
#include "app/workspace/presets.h"
#include "app/workspace/workspace_snapshot.h"

namespace tavorline {

struct EditorApp;

// Largest snapshot text an auto-save writes: documents that would pass it
// are left out, the largest first.
inline constexpr std::size_t kWorkspaceTextLimit = 4'500'000;
// Larger files are not read at start-up (the writer never makes one).
inline constexpr std::uint64_t kMaxWorkspaceFileBytes = 64ull << 20;

inline constexpr const char* kNoConfigFolderError = "No config directory available";

// The program's configuration folder with "workspace.json"; nothing when no
// configuration folder is known.
std::optional<std::filesystem::path> workspace_config_path();

// Where a refused workspace file is kept: "workspace.refused.json" beside it.
std::filesystem::path refused_workspace_path(const std::filesystem::path& workspace);

// The snapshot of the state: every layout field, and with documents a copy
// of each open document (the active tab's from the working copy `doc`, which
// holds the edits made since the last tab switch) with `active_document` and
// the tabs read only in part. Without documents: none, and `active_doc` 0.
WorkspaceSnapshot build_workspace_snapshot(const EditorApp& app, bool with_documents);

// A 64-bit hash of the layout-only snapshot's text; never 0, so that it
// differs from the start value of `last_workspace_signature`. Changes of the
// layout fields, groups, theme or custom colours change it; documents do not.
std::uint64_t workspace_signature(const EditorApp& app);

// Writes the snapshot file atomically (a failed write keeps the old file)
// with the open documents where they stand, within 4,500,000 bytes: when
// they do not all fit, the largest are left out until the rest do
// (`write_workspace_snapshot_within`), and the status says so the first
// time these are left out, over whatever it holds: "Auto-save left out
// photo.lx.png: the open documents pass the 4500000-byte limit of the
// workspace; save it to keep it" (several: "a.lx.png and b.lx.png: … save
// them to keep them"); of a document kept from an earlier session, which is
// not open to be saved: "… plain.lx.png, an unsaved document kept from an
// earlier session, too large for the crash copy". The documents a "--new"
// start found left out (`carried_left_out`) are named again. Before
// anything is written the window's claim is looked at
// (`keep_workspace_claim`): one that lost it writes nothing. A document the writer refuses (groups nested too
// deeply) saves the layout alone: "Workspace auto-saved (documents skipped:
// {error})". Failures: "Auto-save failed: {}" with "No config directory
// available", "Could not create config directory: {}" or "Could not write
// workspace snapshot: {}". A refused file that the start could not keep
// beside is kept first, or nothing is written ("Auto-save failed: the
// refused workspace could not be kept beside it ({})"). Updates
// `any_document_dirty`; clears no dirty flag. The "skipped" and failure
// messages are routine: the status line takes one only when it is empty or
// shows what auto-save put there, never over a warning or the result of the
// user's last action; a failure that differs from what the last save said is
// shown regardless. The next save that writes everything takes such a
// message still on the line away (the line shows kReadyStatus again).
void autosave_workspace(EditorApp& app);

// Applies a read snapshot to the state (theme, groups, layout fields, and
// its documents when it has any, replacing the open tabs and the working
// state as a tab switch does), mending what a hand-edited file can hold:
// repeated group ids get fresh ones, the id counter is raised above every id
// (at least 100), a group whose stack chain returns to itself stops hanging,
// a float that is not finite takes its start value. The documents read only
// in part are marked again (every SVG, for a file without the list). A
// document whose file is kept by a relative name (an older editor's) is no
// longer tied to it and stays modified, since the folder that name meant is
// not known. Closes the welcome screen; "Restored previous session", or,
// when documents did not come back as they were, "Restored previous
// session; not restored: photo.lx.png (too large for the workspace)",
// "…; Save asks where to write plain.lx.png (kept by a relative name)" and,
// for a document whose file was saved again since the workspace kept it,
// "…; plain.lx.png changed on disk since this copy was kept".
void apply_workspace_snapshot(EditorApp& app, WorkspaceSnapshot snapshot);

// Reads the snapshot file and applies it; true when one was restored. A
// missing path or file, an empty file and anything but a regular file leave
// the state alone and say nothing. A file the editor refuses (over 64 MiB,
// unreadable, a text the reader refuses, a version other than 1) leaves the
// state alone too, but is first moved to `refused_workspace_path` (over an
// older refused copy), so that the next auto-save does not take what it
// holds: "The saved workspace was refused ({why}); it is kept as {path}".
// When it cannot be moved, the status says so and auto-save leaves it.
bool restore_saved_workspace(EditorApp& app);

// What the documents that the workspace would hold now differ in from what
// the last auto-save wrote (`autosave_workspace` records it): nothing, only
// their content, or what comes back at the next start (the tabs, their
// files, names and unsaved state, the active tab, a discard). Before the
// first auto-save of the process: the latter.
DocumentsChange workspace_documents_change(const EditorApp& app);

inline constexpr const char* kWorkspaceElsewhereStatus =
    "Another Tavorline window is using this workspace; this window's documents are not kept in it";

// Where the lock of the workspace's owner lies: "workspace.lock" beside it.
std::filesystem::path workspace_lock_path(const std::filesystem::path& workspace);

// Where an entry at the lock's name that could not be locked is kept:
// "workspace.refused.lock" beside it (".1", ".2" … after it when taken).
std::filesystem::path set_aside_lock_path(const std::filesystem::path& workspace);

// Takes the workspace for this window: true when it is this window's to
// restore and write. While another window holds it, false, with
// `workspace_elsewhere` set and the status saying so; the lock goes with
// the process that holds it, however it ends. The settings folder itself is
// locked too, so that a removal, rename or replacement of the lock file
// while its owner idles does not let a later window in. What stands at the lock's
// name and cannot be locked (a folder, a link, a file that cannot be
// opened) is moved aside and a new lock made: "workspace.lock was a folder,
// not the workspace's lock; it is kept as workspace.refused.lock". Where
// neither lock can be had (a settings folder this user may not read, nor
// make files in) the workspace is this window's, and the status says so: "This window's crash copy is not
// guarded against a second window (no lock: Permission denied)"; a failed
// auto-save then keeps saying it after its own failure.
bool claim_workspace(EditorApp& app);

// Before each write of the workspace: true when this window still owns it.
// A lock file removed or replaced since it was taken is made and taken
// again. Where the settings folder's lock could not be had, or the folder
// was moved away, another window may hold the lock by then: this one then
// stops writing the workspace and says so, as a second window does.
bool keep_workspace_claim(EditorApp& app);

// For a "--new" start: the documents with unsaved changes in the saved
// workspace (with those an earlier such start kept) are kept in
// `kept_documents`, unshown, so that the auto-saves of this run keep them
// for the next start, and the status names them: "New session; the last
// session's unsaved plain.lx.png is kept for the next start without --new",
// with "; plain.lx.png changed on disk since this copy was kept" when its
// file was saved again since. The names of the documents an auto-save left
// out for size go on in `carried_left_out`, so that the next start without
// "--new" names them. A file the editor refuses is kept beside, as the
// restore does.
void keep_last_session(EditorApp& app);

}  // namespace tavorline
