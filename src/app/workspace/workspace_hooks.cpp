#include "app/workspace/workspace_hooks.h"

#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <span>
#include <string_view>
#include <system_error>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/editor_app.h"
#include "app/files/disk_changes.h"
#include "app/files/document_files.h"
#include "app/files/document_tabs.h"
#include "app/shell/frame_hooks.h"
#include "app/shell/launch.h"
#include "app/theme.h"
#include "base/path_name.h"
#include "base/utf8.h"
#include "doc/document.h"
#include "formats/file_kinds.h"
#include "platform/atomic_file.h"
#include "platform/config_folder.h"
#include "platform/file_lock.h"
#include "platform/path_walk.h"

namespace tavorline {

namespace {

// What a new state holds where a file value is not a finite number.
constexpr float kStartBottomHeight = 142.0f;
constexpr Vec2f kStartToolsFloatingPos{12.0f, 96.0f};

float finite_or(float value, float start) { return std::isfinite(value) ? value : start; }

Vec2f finite_or(Vec2f value, Vec2f start) { return {finite_or(value.x, start.x), finite_or(value.y, start.y)}; }

// The documents as the snapshot holds them: the open tabs in order, the
// active one from the working copy (after "Discard & Quit" only those
// without unsaved changes), then those kept for a later start. Pointers
// only: nothing is copied.
struct SavedDocuments {
    std::vector<const Document*> documents;
    std::size_t active = 0;
};

SavedDocuments documents_to_save(const EditorApp& app) {
    SavedDocuments saved;
    saved.documents.reserve(app.documents.size() + app.kept_documents.size());
    for (std::size_t i = 0; i < app.documents.size(); ++i) {
        const Document& doc = tab_document(app, i);
        if (app.unsaved_discarded && doc.dirty) continue;
        if (i < app.active_document) ++saved.active;
        saved.documents.push_back(&doc);
    }
    if (!saved.documents.empty()) saved.active = std::min(saved.active, saved.documents.size() - 1);
    for (const Document& doc : app.kept_documents) saved.documents.push_back(&doc);
    return saved;
}

std::string layout_text(const EditorApp& app) {
    std::string text;
    text.reserve(4096);
    // Without documents nothing can be refused.
    (void)write_workspace_snapshot(build_workspace_snapshot(app, false), {}, 0, std::nullopt, text);
    return text;
}

std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Result<void> write_workspace_file(const std::string& text) {
    std::optional<std::filesystem::path> path = workspace_config_path();
    if (!path) return make_error(kNoConfigFolderError);
    // Through the same checked walk as the file itself: a link planted on
    // the way must not make the folder elsewhere.
    if (Result<FolderHandle> folder = make_folders(path->parent_path().string()); !folder) {
        return make_error(fmt::format("Could not create config directory: {}", folder.error()));
    }
    // Replaced by rename, so a crash or a full disk keeps the old file; not
    // forced to the disk, which would stall the frame every 2.5 s.
    if (Result<void> written = write_file_atomically(path->string(), bytes_of(text), false); !written) {
        return make_error(fmt::format("Could not write workspace snapshot: {}", written.error()));
    }
    return {};
}

// The snapshot in the file of `size` bytes, or why the editor refuses it.
Result<WorkspaceSnapshot> read_workspace_file(const std::filesystem::path& path, std::uintmax_t size) {
    if (size > kMaxWorkspaceFileBytes) {
        return make_error(fmt::format("{} bytes, over the limit of {} bytes", size, kMaxWorkspaceFileBytes));
    }
    Result<std::string> text = read_whole_file(path.string());
    if (!text) return make_error(text.error());
    if (text->size() > kMaxWorkspaceFileBytes) {
        return make_error(fmt::format("over the limit of {} bytes", kMaxWorkspaceFileBytes));
    }
    Result<WorkspaceSnapshot> snapshot = deserialize_workspace_snapshot(*text);
    if (snapshot && snapshot->version != kWorkspaceSnapshotVersion) {
        return make_error(fmt::format("version {} is not {}", snapshot->version, kWorkspaceSnapshotVersion));
    }
    return snapshot;
}

// Moves a refused workspace file beside, over an older refused one, so
// that the next auto-save cannot take the documents it holds. The folder is
// reached by the checked walk, as for every file the window writes: one
// reached through a link another user planted is refused, and the file stays.
Result<void> move_refused_workspace(const std::filesystem::path& path) {
    Result<FolderHandle> folder = open_folder(path.parent_path().string());
    if (!folder) return make_error(folder.error());
    const std::string name = path.filename().string();
    const std::string kept = refused_workspace_path(path).filename().string();
    if (::renameat(folder->fd, name.c_str(), folder->fd, kept.c_str()) != 0) return make_error(std::strerror(errno));
    return {};
}

void keep_refused_workspace(EditorApp& app, const std::filesystem::path& path, const std::string& why) {
    std::filesystem::path kept = refused_workspace_path(path);
    if (Result<void> moved = move_refused_workspace(path); !moved) {
        app.refused_workspace_unkept = true;
        app.status = fmt::format(
            "The saved workspace was refused ({}) and could not be kept as {} ({}); auto-save will not replace it",
            why, kept.string(), moved.error());
        return;
    }
    app.status = fmt::format("The saved workspace was refused ({}); it is kept as {}", why, kept.string());
}

// Each panel kind stays in the first group (in list order) that has it: a
// repeated tab is dropped, and a group left without tabs by that goes, with
// the hanging of other groups below it. The active tab stays on its panel.
void keep_each_panel_once(std::vector<PanelGroup>& groups) {
    std::set<PanelKind> seen;
    std::set<std::uint64_t> dropped;
    std::vector<PanelGroup> kept;
    kept.reserve(groups.size());
    for (PanelGroup& group : groups) {
        std::optional<PanelKind> active = active_panel_kind(group);
        const bool had_tabs = !group.tabs.empty();
        std::erase_if(group.tabs, [&](PanelKind kind) { return !seen.insert(kind).second; });
        if (had_tabs && group.tabs.empty()) {
            dropped.insert(group.id);
            continue;
        }
        auto at = active ? std::find(group.tabs.begin(), group.tabs.end(), *active) : group.tabs.end();
        group.active_tab = at != group.tabs.end() ? static_cast<std::size_t>(at - group.tabs.begin()) : 0;
        kept.push_back(std::move(group));
    }
    for (PanelGroup& group : kept) {
        if (group.stack_parent && dropped.count(*group.stack_parent)) group.stack_parent.reset();
    }
    groups = std::move(kept);
}

// Repeated ids get fresh ones, and the counter is raised above every id.
void mend_group_ids(EditorApp& app) {
    constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t next = std::max(app.next_panel_group_id, kFirstPanelGroupId);
    for (const PanelGroup& group : app.panel_groups) next = std::max(next, group.id == kLast ? kLast : group.id + 1);
    app.next_panel_group_id = next;
    std::vector<std::uint64_t> seen;
    for (PanelGroup& group : app.panel_groups) {
        if (std::find(seen.begin(), seen.end(), group.id) != seen.end()) group.id = take_panel_group_id(app);
        seen.push_back(group.id);
    }
}

// In list order, a group whose chain of stack parents returns to itself
// stops hanging, so no loop of windows is left to chase each other.
void break_stack_loops(std::vector<PanelGroup>& groups) {
    for (PanelGroup& group : groups) {
        const PanelGroup* at = &group;
        for (std::size_t steps = 0; at->stack_parent && steps < groups.size(); ++steps) {
            at = find_panel_group(groups, *at->stack_parent);
            if (!at) break;
            if (at == &group) {
                group.stack_parent.reset();
                break;
            }
        }
    }
}

void mend_group_floats(std::vector<PanelGroup>& groups) {
    for (PanelGroup& group : groups) {
        std::optional<PanelKind> kind = active_panel_kind(group);
        group.body_height = finite_or(group.body_height, kind ? panel_default_body_height(*kind) : 118.0f);
        group.floating_pos = finite_or(group.floating_pos, kNewPanelFloatingPos);
        group.floating_width = finite_or(group.floating_width, kNewPanelFloatingWidth);
    }
}

// Names as a status line lists them: "a", "a and b", "a, b and c". A
// hand-edited workspace may hold any number of any length: ten are named,
// each cut to 200 characters, and the rest counted ("… and 3 more").
std::string listed_names(const std::vector<std::string>& names) {
    constexpr std::size_t kNamed = 10;
    constexpr std::size_t kNameLength = 200;
    const std::size_t named = std::min(names.size(), kNamed);
    std::string text;
    for (std::size_t i = 0; i < named; ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += utf8_prefix(names[i], kNameLength);
        if (utf8_length(names[i]) > kNameLength) text += "\u2026";
    }
    if (named < names.size()) text += fmt::format(" and {} more", names.size() - named);
    return text;
}

std::string shown_name(const LeftOutDocument& entry) {
    return entry.file ? shown_file_name(*entry.file) : entry.name;
}

// "plain.lx.png changed on disk since this copy was kept" for the documents
// whose files were saved again since the workspace kept them, each file
// named once however many tabs hold it; empty when none was.
std::string changed_on_disk_note(const std::vector<Document>& documents) {
    std::vector<std::string> names;
    std::vector<std::string_view> files;
    for (const Document& doc : documents) {
        if (!file_changed_since(doc)) continue;
        if (std::any_of(files.begin(), files.end(),
                        [&](std::string_view file) { return same_document_path(file, *doc.file_path); })) {
            continue;
        }
        files.push_back(*doc.file_path);
        names.push_back(shown_file_name(*doc.file_path));
    }
    if (names.empty()) return {};
    return fmt::format("{} changed on disk since {} kept", listed_names(names),
                       names.size() == 1 ? "this copy was" : "these copies were");
}

// Ties the documents of a snapshot to their files again. `partly_read`
// marks those that were read only in part (by index); without it, as from
// an older file, an SVG is marked, being only ever read in part. A document
// whose file is kept by a relative name (an older editor's) is not tied to
// it any more: which folder that name meant is not known, and writing it
// into this start's folder could replace another file. Such a document
// stays modified, so that Save asks where it goes; their names are given back.
std::vector<std::string> tie_documents_to_files(EditorApp& app, std::vector<Document>& documents,
                                                const std::optional<std::vector<std::uint64_t>>& partly_read) {
    std::vector<std::string> untied;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        Document& doc = documents[i];
        if (!doc.file_path) continue;
        if (!doc.file_path->starts_with('/')) {
            std::string name = shown_file_name(*doc.file_path);
            untied.push_back(name.empty() ? doc.name : name);
            doc.file_path.reset();
            doc.file_stamp.reset();
            doc.dirty = true;
            continue;
        }
        const bool marked = partly_read ? std::find(partly_read->begin(), partly_read->end(), i) != partly_read->end()
                                        : file_kind_from_path(*doc.file_path) == FileKind::Svg;
        if (marked) mark_partly_read(app, *doc.file_path);
    }
    return untied;
}

// The documents of a snapshot as open tabs, tied to their files; the names
// of those no longer tied are given back.
std::vector<std::string> restore_documents(EditorApp& app, std::vector<Document> documents, std::uint64_t active_doc,
                                           const std::optional<std::vector<std::uint64_t>>& partly_read) {
    std::vector<std::string> untied = tie_documents_to_files(app, documents, partly_read);
    std::size_t count = documents.size();
    std::size_t active = static_cast<std::size_t>(std::min<std::uint64_t>(active_doc, count - 1));
    app.documents = std::move(documents);
    app.active_document = active;
    app.doc = clone_document(app.documents[active]);
    app.current_file_path = app.doc.file_path;
    app.tab_history = {active};
    app.floating_docs.clear();
    app.pending_close_tab.reset();
    app.tab_close_queue.clear();
    app.parked_working_states.clear();
    // The undo steps and selection of the start-up document belong to it, not
    // to the restored one.
    reset_working_state(app);
    app.view_reset_requested = true;
    return untied;
}

// The tabs whose files were read only in part, by index.
std::vector<std::uint64_t> partly_read_tabs(const EditorApp& app, std::span<const Document* const> documents) {
    std::vector<std::uint64_t> tabs;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const std::optional<std::string>& file = documents[i]->file_path;
        if (file && is_partially_read(app, *file)) tabs.push_back(i);
    }
    return tabs;
}

}  // namespace

std::optional<std::filesystem::path> workspace_config_path() {
    std::optional<std::filesystem::path> folder = program_config_folder();
    if (!folder) return std::nullopt;
    return *folder / "workspace.json";
}

WorkspaceSnapshot build_workspace_snapshot(const EditorApp& app, bool with_documents) {
    WorkspaceSnapshot snapshot;
    snapshot.version = kWorkspaceSnapshotVersion;
    snapshot.theme_mode = app.theme_mode;
    snapshot.custom_palette = app.custom_palette;
    snapshot.panels = app.panel_groups;
    snapshot.next_panel_group_id = app.next_panel_group_id;
    snapshot.tools_zone = app.tools_zone;
    snapshot.tools_collapsed = app.tools_collapsed;
    snapshot.tools_floating_pos = app.tools_floating_pos;
    snapshot.right_dock_collapsed = app.right_dock_collapsed;
    snapshot.bottom_tab = app.bottom_tab;
    snapshot.bottom_collapsed = app.bottom_collapsed;
    snapshot.bottom_height = app.bottom_height;
    snapshot.show_grid = app.show_grid;
    snapshot.show_rulers = app.show_rulers;
    snapshot.show_guides = app.show_guides;
    snapshot.snap_to_grid = app.snap_to_grid;
    snapshot.snap_to_objects = app.snap_to_objects;
    snapshot.infinite_canvas = app.infinite_canvas;
    if (with_documents) {
        SavedDocuments saved = documents_to_save(app);
        for (const Document* doc : saved.documents) snapshot.documents.push_back(clone_document(*doc));
        snapshot.active_doc = saved.active;
        if (std::vector<std::uint64_t> tabs = partly_read_tabs(app, saved.documents); !tabs.empty()) {
            snapshot.partly_read_documents = std::move(tabs);
        }
    }
    return snapshot;
}

std::uint64_t workspace_signature(const EditorApp& app) {
    std::string text = layout_text(app);
    std::uint64_t hash = std::hash<std::string_view>{}(text);
    return hash == 0 ? 1 : hash;
}

namespace {

// An auto-save message on the status line. Saves run every few seconds, so
// what they say is routine: it never replaces a warning or the result of
// the user's last action, only an empty line, the start's greeting or what
// auto-save put there itself. A failure that is news (not what the last
// save said) is shown whatever the line holds.
void report_autosave(EditorApp& app, std::string message, bool failure) {
    const bool line_free = app.status.empty() || app.status == kReadyStatus ||
                           app.status == kRestoredSessionStatus || app.status == app.autosave_report;
    if (line_free || (failure && message != app.autosave_report)) app.status = message;
    app.autosave_report = std::move(message);
}

// The crash copy of `documents` as they stand: the text of a document
// unchanged since the last save is taken from it, only the others are
// written. Each document keeps the open id that tells a tab from the next.
CrashCopy copy_for_workspace(CrashCopy& last, const SavedDocuments& saved, bool discarding) {
    CrashCopy next;
    next.written = true;
    next.active = saved.active;
    next.discarding = discarding;
    next.documents.reserve(saved.documents.size());
    for (const Document* doc : saved.documents) {
        auto same = std::find_if(last.documents.begin(), last.documents.end(), [&](const CrashCopyDocument& entry) {
            return entry.open_id == doc->open_id.value && entry.doc == *doc;
        });
        if (same != last.documents.end()) {
            CrashCopyDocument entry = std::move(*same);
            // Taken: a second tab holding an equal document writes its own.
            last.documents.erase(same);
            entry.doc = *doc;
            next.documents.push_back(std::move(entry));
            continue;
        }
        CrashCopyDocument entry;
        entry.open_id = doc->open_id.value;
        entry.doc = *doc;
        Result<std::optional<std::string>> text = workspace_document_text(*doc, kWorkspaceTextLimit);
        if (text) entry.text = std::move(*text);
        else entry.refusal = text.error();
        next.documents.push_back(std::move(entry));
    }
    return next;
}

}  // namespace

void autosave_workspace(EditorApp& app) {
    if (!keep_workspace_claim(app)) return;
    if (app.refused_workspace_unkept) {
        std::optional<std::filesystem::path> path = workspace_config_path();
        std::error_code error;
        // Gone meanwhile, nothing is left to write over.
        if (path && std::filesystem::exists(std::filesystem::symlink_status(*path, error))) {
            if (Result<void> moved = move_refused_workspace(*path); !moved) {
                report_autosave(app,
                                fmt::format("Auto-save failed: the refused workspace could not be kept beside it ({})",
                                            moved.error()),
                                true);
                return;
            }
            app.status = fmt::format("The refused workspace is kept as {}", refused_workspace_path(*path).string());
        }
        app.refused_workspace_unkept = false;
    }
    WorkspaceSnapshot layout = build_workspace_snapshot(app, false);
    layout.left_out_documents = app.carried_left_out;
    const SavedDocuments saved = documents_to_save(app);
    const std::vector<const Document*>& documents = saved.documents;
    if (std::vector<std::uint64_t> tabs = partly_read_tabs(app, documents); !tabs.empty()) {
        layout.partly_read_documents = std::move(tabs);
    }
    // What is written now is what the next save compares with, whether the
    // file write succeeds or not: the attempt counts as the save of this moment.
    app.crash_copy = copy_for_workspace(app.crash_copy, saved, app.unsaved_discarded);
    std::optional<std::string> skipped;
    std::vector<std::optional<std::string_view>> texts;
    texts.reserve(documents.size());
    for (const CrashCopyDocument& entry : app.crash_copy.documents) {
        if (entry.refusal && !skipped) skipped = *entry.refusal;
        texts.push_back(entry.text ? std::optional<std::string_view>(*entry.text) : std::nullopt);
    }
    std::string full;
    std::vector<std::size_t> left_out;
    if (skipped) {
        // Rather the layout than nothing, and never an emptied file.
        full = layout_text(app);
    } else {
        left_out = write_workspace_snapshot_from_texts(layout, documents, texts, saved.active, kWorkspaceTextLimit, full);
    }

    if (Result<void> written = write_workspace_file(full); !written) {
        std::string failure = fmt::format("Auto-save failed: {}", written.error());
        if (app.workspace_unguarded) {
            failure += fmt::format("; not guarded against a second window ({})", *app.workspace_unguarded);
        }
        report_autosave(app, std::move(failure), true);
        return;
    }
    if (skipped) {
        report_autosave(app, fmt::format("Workspace auto-saved (documents skipped: {})", *skipped), false);
    } else {
        // A failure (or skip) still on the line is over: this save worked.
        if (!app.autosave_report.empty() && app.status == app.autosave_report) app.status = kReadyStatus;
        app.autosave_report.clear();
        // Documents left out with unsaved changes have no crash copy: a
        // warning, shown over whatever the line holds the first time these
        // are left out. Those their file holds lose nothing. A document kept
        // from an earlier session is not open here to be saved.
        const std::size_t tab_count = documents.size() - app.kept_documents.size();
        std::vector<std::string> names;
        std::vector<std::string> kept_names;
        for (std::size_t index : left_out) {
            if (documents[index]->dirty || !documents[index]->file_path) {
                std::string name = shown_name(left_out_document(*documents[index]));
                (index < tab_count ? names : kept_names).push_back(std::move(name));
            }
        }
        std::vector<std::string> parts;
        if (!names.empty()) {
            const char* them = names.size() == 1 ? "it" : "them";
            parts.push_back(fmt::format("{}: the open documents pass the {}-byte limit of the workspace; save {} to "
                                        "keep {}",
                                        listed_names(names), kWorkspaceTextLimit, them, them));
        }
        if (!kept_names.empty()) {
            parts.push_back(fmt::format("{}, {} kept from an earlier session, too large for the crash copy",
                                        listed_names(kept_names),
                                        kept_names.size() == 1 ? "an unsaved document" : "unsaved documents"));
        }
        std::string warning;
        if (!parts.empty()) warning = fmt::format("Auto-save left out {}", fmt::join(parts, "; also "));
        if (!warning.empty() && warning != app.autosave_left_out) app.status = warning;
        app.autosave_left_out = std::move(warning);
    }
    app.any_document_dirty = some_document_dirty(app);
}

DocumentsChange workspace_documents_change(const EditorApp& app) {
    const CrashCopy& copy = app.crash_copy;
    if (!copy.written) return DocumentsChange::Session;
    const SavedDocuments saved = documents_to_save(app);
    if (saved.documents.size() != copy.documents.size() || saved.active != copy.active ||
        app.unsaved_discarded != copy.discarding) {
        return DocumentsChange::Session;
    }
    bool edited = false;
    for (std::size_t i = 0; i < saved.documents.size(); ++i) {
        const Document& doc = *saved.documents[i];
        const CrashCopyDocument& entry = copy.documents[i];
        // A save leaves the file another than it was. A modified flag that
        // only follows edits (a drag put back) goes at the edits' pace.
        if (doc.open_id.value != entry.open_id || doc.file_stamp != entry.doc.file_stamp ||
            doc.file_path != entry.doc.file_path || doc.name != entry.doc.name) {
            return DocumentsChange::Session;
        }
        // Most of a document is shared with the copy written: only what
        // changed since is compared by value.
        if (!edited && !(doc == entry.doc)) edited = true;
    }
    return edited ? DocumentsChange::Edited : DocumentsChange::None;
}

void apply_workspace_snapshot(EditorApp& app, WorkspaceSnapshot snapshot) {
    app.theme_mode = snapshot.theme_mode;
    app.custom_palette = snapshot.custom_palette;
    app.palette = palette_for_mode(snapshot.theme_mode, snapshot.custom_palette, app.system_theme_light);

    app.panel_groups = std::move(snapshot.panels);
    app.next_panel_group_id = snapshot.next_panel_group_id;
    keep_each_panel_once(app.panel_groups);
    mend_group_ids(app);
    break_stack_loops(app.panel_groups);
    mend_group_floats(app.panel_groups);

    app.tools_zone = snapshot.tools_zone;
    app.tools_collapsed = snapshot.tools_collapsed;
    app.tools_floating_pos = finite_or(snapshot.tools_floating_pos, kStartToolsFloatingPos);
    app.right_dock_collapsed = snapshot.right_dock_collapsed;
    app.bottom_tab = static_cast<std::size_t>(snapshot.bottom_tab);
    app.bottom_collapsed = snapshot.bottom_collapsed;
    app.bottom_height = finite_or(snapshot.bottom_height, kStartBottomHeight);
    app.show_grid = snapshot.show_grid;
    app.show_rulers = snapshot.show_rulers;
    app.show_guides = snapshot.show_guides;
    app.snap_to_grid = snapshot.snap_to_grid;
    app.snap_to_objects = snapshot.snap_to_objects;
    app.infinite_canvas = snapshot.infinite_canvas;

    std::vector<std::string> untied;
    std::string changed;
    if (!snapshot.documents.empty()) {
        untied = restore_documents(app, std::move(snapshot.documents), snapshot.active_doc,
                                   snapshot.partly_read_documents);
        changed = changed_on_disk_note(app.documents);
    }
    app.any_document_dirty = some_document_dirty(app);
    app.welcome_visible = false;
    app.status = kRestoredSessionStatus;
    // What did not come back as it was is news for the user.
    std::vector<std::string> notes;
    if (!snapshot.left_out_documents.empty()) {
        std::vector<LeftOutDocument> left_out;
        for (LeftOutDocument& entry : snapshot.left_out_documents) add_left_out_document(left_out, std::move(entry));
        std::vector<std::string> names;
        for (const LeftOutDocument& entry : left_out) names.push_back(shown_name(entry));
        notes.push_back(fmt::format("not restored: {} (too large for the workspace)", listed_names(names)));
    }
    if (!untied.empty()) {
        notes.push_back(fmt::format("Save asks where to write {} (kept by a relative name)", listed_names(untied)));
    }
    if (!changed.empty()) notes.push_back(std::move(changed));
    if (!notes.empty()) app.status = fmt::format("{}; {}", kRestoredSessionStatus, fmt::join(notes, "; "));
}

std::filesystem::path refused_workspace_path(const std::filesystem::path& workspace) {
    return workspace.parent_path() / "workspace.refused.json";
}

namespace {

// The saved snapshot; nothing when there is none, or when the editor
// refuses it, which is then kept beside. Only a regular file is read, or
// kept when refused; an empty one holds nothing to lose.
std::optional<WorkspaceSnapshot> read_saved_workspace(EditorApp& app) {
    std::optional<std::filesystem::path> path = workspace_config_path();
    if (!path) return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_regular_file(*path, error)) return std::nullopt;
    std::uintmax_t size = std::filesystem::file_size(*path, error);
    if (error || size == 0) return std::nullopt;
    Result<WorkspaceSnapshot> snapshot = read_workspace_file(*path, size);
    if (!snapshot) {
        keep_refused_workspace(app, *path, snapshot.error());
        return std::nullopt;
    }
    return std::move(*snapshot);
}

}  // namespace

bool restore_saved_workspace(EditorApp& app) {
    std::optional<WorkspaceSnapshot> snapshot = read_saved_workspace(app);
    if (!snapshot) return false;
    apply_workspace_snapshot(app, std::move(*snapshot));
    return true;
}

std::filesystem::path workspace_lock_path(const std::filesystem::path& workspace) {
    return workspace.parent_path() / "workspace.lock";
}

namespace {

std::string fs_name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

std::filesystem::path set_aside_lock_path(const std::filesystem::path& workspace) {
    return workspace.parent_path() / "workspace.refused.lock";
}

namespace {

// The window gives the workspace up to the one that holds it.
bool workspace_is_elsewhere(EditorApp& app) {
    app.workspace_lock.reset();
    app.workspace_folder_lock.reset();
    app.workspace_elsewhere = true;
    app.status = kWorkspaceElsewhereStatus;
    return false;
}

// Takes the workspace: first the settings folder itself, whose lock nothing
// done to a name inside it can take away, then the lock at its name. What
// stood at that name and could not be locked is moved aside and named in
// the status; another window holding either leaves this one without the
// workspace. True when this window owns it, or when no lock can be had at
// all (then nothing else can hold one either).
bool take_workspace_lock(EditorApp& app, const std::filesystem::path& workspace) {
    if (!app.workspace_folder_lock) {
        LockAttempt folder = try_lock_folder(workspace.parent_path().string());
        if (folder.held_elsewhere) return workspace_is_elsewhere(app);
        app.workspace_folder_lock = std::move(folder.lock);
    }
    const std::filesystem::path lock = workspace_lock_path(workspace);
    LockAttempt attempt = try_lock_file(lock.string(), set_aside_lock_path(workspace).string());
    // Named without their folder, the settings folder, so that the line fits.
    if (attempt.set_aside_what) {
        app.status = fmt::format("{} was {}, not the workspace's lock; it is kept as {}", lock.filename().string(),
                                 *attempt.set_aside_what, fs_name(attempt.set_aside));
    }
    if (attempt.held_elsewhere) return workspace_is_elsewhere(app);
    app.workspace_lock = std::move(attempt.lock);
    app.workspace_unguarded.reset();
    if (!app.workspace_lock && !app.workspace_folder_lock) {
        // The crash copy is written as before, but nothing keeps a second
        // window from writing it too.
        app.workspace_unguarded = fmt::format("no lock: {}", attempt.error);
        app.status = fmt::format("This window's crash copy is not guarded against a second window ({})",
                                 *app.workspace_unguarded);
    }
    return true;
}

}  // namespace

bool claim_workspace(EditorApp& app) {
    std::optional<std::filesystem::path> path = workspace_config_path();
    if (!path) return true;
    return take_workspace_lock(app, *path);
}

bool keep_workspace_claim(EditorApp& app) {
    if (app.workspace_elsewhere) return false;
    const bool file_in_place = !app.workspace_lock || app.workspace_lock->still_in_place();
    const bool folder_in_place = !app.workspace_folder_lock || app.workspace_folder_lock->still_in_place();
    if (file_in_place && folder_in_place) return true;
    std::optional<std::filesystem::path> path = workspace_config_path();
    if (!path) return true;
    // A lock file removed or replaced under this window is made again while
    // the folder's lock keeps the workspace this window's. A settings folder
    // moved away leaves another at its name, which a second window may hold
    // by now: taken, or given up to the one that has it.
    if (!folder_in_place) app.workspace_folder_lock.reset();
    app.workspace_lock.reset();
    return take_workspace_lock(app, *path);
}

void keep_last_session(EditorApp& app) {
    std::optional<WorkspaceSnapshot> snapshot = read_saved_workspace(app);
    if (!snapshot) return;
    // Those an auto-save left out are named again by this run's, until a
    // start shows the workspace and says they did not come back.
    app.carried_left_out = std::move(snapshot->left_out_documents);
    // Those without unsaved changes are on disk already; the others (with
    // those an earlier "--new" start kept, which are unsaved too) stay.
    std::vector<Document> kept;
    std::optional<std::vector<std::uint64_t>> kept_marks;
    const std::optional<std::vector<std::uint64_t>>& marks = snapshot->partly_read_documents;
    if (marks) kept_marks.emplace();
    for (std::size_t i = 0; i < snapshot->documents.size(); ++i) {
        if (!snapshot->documents[i].dirty) continue;
        if (marks && std::find(marks->begin(), marks->end(), i) != marks->end()) kept_marks->push_back(kept.size());
        kept.push_back(std::move(snapshot->documents[i]));
    }
    if (kept.empty()) return;
    (void)tie_documents_to_files(app, kept, kept_marks);
    std::vector<std::string> names;
    for (Document& doc : kept) {
        doc.open_id.value = app.next_document_id++;
        names.push_back(shown_name(left_out_document(doc)));
    }
    app.status = fmt::format("New session; the last session's unsaved {} {} kept for the next start without --new",
                             listed_names(names), kept.size() == 1 ? "is" : "are");
    if (std::string changed = changed_on_disk_note(kept); !changed.empty()) app.status += "; " + changed;
    app.kept_documents = std::move(kept);
}

}  // namespace tavorline
