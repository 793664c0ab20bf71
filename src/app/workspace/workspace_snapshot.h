#pragma once

// The workspace snapshot: what the editor brings back at the next start
// (theme, panel groups, tool palette, Panels Dock and inspector state, six
// view toggles, the open documents), and its JSON form, the file
// "workspace.json".
//
// The writer is compact: one object of the 20 members in field order, every
// member always written (`"stack_parent":null`, empty arrays), floats in the
// shortest form that reads back (`"body_height":182.0`), documents exactly as
// the layered file holds them. Four more members follow, each written only
// when it has something to say. A document whose file path is not UTF-8
// (which its JSON leaves out) is named after them, by the path's bytes, in
// `"document_file_bytes"` (null for each other document). The documents
// read only in part are listed by index in `"partly_read_documents"`,
// written when one is or when a document has an SVG file: a text without it
// is one an older editor wrote, whose restore marks every SVG document as it
// did. The documents an auto-save left out for the size limit are named in
// `"left_out_documents"` ({"name":…,"file":…} each), so that the next start
// can say which did not come back. What each document's file was when the
// document last read or wrote it ({"device","inode","size","modified_ns"})
// is in `"document_file_stamps"` (null for a document without one), written
// when a document has one. The reader takes the object form (any key order,
// unknown keys skipped at every level, a repeated key refused, every key
// needed except a group's `stack_parent` and those four) or the array
// form of each record, enumerations by exact name or as {"Name":null}, and
// gives the whole snapshot or an error, never a part. It checks types only:
// values out of range are the restore's business. One nesting counter runs
// through the snapshot and its documents (at most 127 nested arrays and
// objects).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/theme.h"
#include "app/workspace/panel_groups.h"
#include "base/result.h"
#include "doc/model.h"

namespace tavorline {

class JsonWriter;

inline constexpr std::uint32_t kWorkspaceSnapshotVersion = 1;

// A document an auto-save left out of the snapshot: its name and the file
// it was tied to (none for a document without one), as the window shows
// them (bytes that are not UTF-8 as "\xNN"), the name cut to 200
// characters and the file to 4096.
struct LeftOutDocument {
    std::string name;
    std::optional<std::string> file;

    friend bool operator==(const LeftOutDocument&, const LeftOutDocument&) = default;
};

struct WorkspaceSnapshot {
    std::uint32_t version = kWorkspaceSnapshotVersion;
    ThemeMode theme_mode = ThemeMode::System;
    Palette custom_palette;
    std::vector<PanelGroup> panels;
    std::uint64_t next_panel_group_id = kFirstPanelGroupId;
    ToolsZone tools_zone = ToolsZone::Left;
    bool tools_collapsed = false;
    Vec2f tools_floating_pos;
    bool right_dock_collapsed = false;
    std::uint64_t bottom_tab = 0;
    bool bottom_collapsed = false;
    float bottom_height = 0.0f;
    bool show_grid = false;
    bool show_rulers = false;
    bool show_guides = false;
    bool snap_to_grid = false;
    bool snap_to_objects = false;
    bool infinite_canvas = false;
    std::vector<Document> documents;
    std::uint64_t active_doc = 0;
    // Only while a text is read: its "document_file_bytes", by document, the
    // file path's bytes where the document's own JSON holds none because
    // they are not UTF-8. The reader gives them to `documents` and leaves
    // this empty; the writer takes them from `documents`.
    std::vector<std::optional<std::vector<std::uint8_t>>> document_file_bytes;
    // The documents that were read only in part, by index into `documents`
    // (or, when writing, into the documents written); nothing when a text
    // did not have the member.
    std::optional<std::vector<std::uint64_t>> partly_read_documents;
    std::vector<LeftOutDocument> left_out_documents;
    // Only while a text is read: its "document_file_stamps", by document,
    // what each document's file was when it last read or wrote it. The
    // reader gives them to `documents`; the writer takes them from there.
    std::vector<std::optional<FileStamp>> document_file_stamps;

    friend bool operator==(const WorkspaceSnapshot&, const WorkspaceSnapshot&) = default;
};

// The snapshot's text. Fails, producing nothing, only when the document
// writer refuses a document (groups nested too deeply to read back).
Result<std::string> serialize_workspace_snapshot(const WorkspaceSnapshot& snapshot);

// How `write_workspace_snapshot` ended.
enum class SnapshotWrite : std::uint8_t {
    Complete,    // the whole text stands in `out`, within the limit
    OverLimit,   // stopped once the text was sure to pass the limit; `out` holds a cut text
};

// Writes the layout fields of `layout` (its own `documents` and `active_doc`
// are not used; its `partly_read_documents` index the documents given) with
// the given documents and active index, appending to `out`. The documents
// are written where they stand, never copied. With a byte limit, writing
// stops as soon as the text is sure to be longer than the limit: after a
// document that passed it, or before one whose bitmaps alone (two bytes at
// least for each channel value) could not fit. A text that ends at exactly
// the limit is Complete. A document the writer refuses fails the call with
// its error.
Result<SnapshotWrite> write_workspace_snapshot(const WorkspaceSnapshot& layout,
                                               std::span<const Document* const> documents,
                                               std::uint64_t active_doc, std::optional<std::size_t> byte_limit,
                                               std::string& out);

// Writes the snapshot as `write_workspace_snapshot` does, within
// `byte_limit` bytes: when the documents do not all fit, documents are left
// out, one after another, until the rest do, and are named in
// `left_out_documents` after those the layout names already (left out
// earlier and not shown since): first those
// their file holds (no unsaved changes, tied to a file), then those with
// unsaved changes, the largest first within each (ties in tab order). A
// document whose bitmaps alone pass the limit is left out unwritten; each
// other is written once, into a text of its own that the snapshot is put
// together from. The active index follows its document; when that one is
// left out, it goes to the first document kept after it, else the last one
// kept. Gives the indices (into `documents`, ascending) of those left out; a
// document the writer refuses fails the call with its error, leaving `out`
// as it was.
Result<std::vector<std::size_t>> write_workspace_snapshot_within(const WorkspaceSnapshot& layout,
                                                                 std::span<const Document* const> documents,
                                                                 std::uint64_t active_doc, std::size_t byte_limit,
                                                                 std::string& out);

// A document's text as the snapshot holds it; none when it cannot fit
// within `byte_limit` (its bitmaps alone pass it, and are not written), the
// writer's error when it refuses the document.
Result<std::optional<std::string>> workspace_document_text(const Document& doc, std::size_t byte_limit);

// `write_workspace_snapshot_within` with each document's text written
// already (`workspace_document_text`; none for one that cannot fit), so
// that an unchanged document is not written again.
std::vector<std::size_t> write_workspace_snapshot_from_texts(const WorkspaceSnapshot& layout,
                                                             std::span<const Document* const> documents,
                                                             std::span<const std::optional<std::string_view>> texts,
                                                             std::uint64_t active_doc, std::size_t byte_limit,
                                                             std::string& out);

// How the left-out list names the document.
LeftOutDocument left_out_document(const Document& doc);

// Adds the entry to the left-out list unless the list names its file
// already: a document left out again (restored, left out, opened anew and
// left out once more) is named once.
void add_left_out_document(std::vector<LeftOutDocument>& left_out, LeftOutDocument entry);

// Reads a whole snapshot text (only whitespace may follow it). The error
// describes the records as "struct WorkspaceSnapshot", "struct PanelGroup"
// and "struct Palette" and ends in " at line L column C".
Result<WorkspaceSnapshot> deserialize_workspace_snapshot(std::string_view text);

// A variant name to its index: "ColorPalette" → 8; nothing for any other text.
std::optional<std::size_t> panel_kind_variant(std::string_view name);
std::optional<std::size_t> dock_zone_variant(std::string_view name);

// Lower bound of the text length of the document's bitmaps: two bytes for
// each channel value ("0," at least).
std::size_t bitmap_text_lower_bound(const Document& doc);

}  // namespace tavorline
