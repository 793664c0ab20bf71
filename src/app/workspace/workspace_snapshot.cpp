/*
 * Turns a workspace snapshot into JSON text and back, with one table of fields steering both
 * directions. Writing walks that table: plain layout fields come from the snapshot, while the
 * documents and the lists about them come from the caller's document pointers or from texts
 * written beforehand. Two size policies sit on top: one stops as soon as the text passes a limit,
 * the other leaves documents out until the rest fit and renumbers the active tab and the marks to
 * match. Reading fills the snapshot through the same table, then moves the lists of file names and
 * file stamps into the documents, names first.
 */
#include "app/workspace/workspace_snapshot.h"

#include <algorithm>

#include "app/theme_json.h"
#include "base/utf8.h"
#include "doc/document_json.h"
#include "doc/json_record.h"
#include "formats/file_kinds.h"

namespace tavorline {

namespace {

// The position of a name is the numeric value of its enumerator: reading casts the index to the
// enum and writing indexes by the value. The order must follow the declaration of PanelKind, and a
// changed spelling makes saved files that hold the old one unreadable here.
constexpr std::string_view kPanelKindNames[] = {
    "Optimize",      "History",         "Align",         "Path",          "Pages",         "States",
    "Layers",        "Styles",          "ColorPalette",  "ColorMixer",    "Swatches",      "Info",
    "SpecialChars",  "ImageEditing",    "AutoShapes",    "AutoShapeProps", "DocumentLibrary", "CommonLibrary",
    "CssProperties", "Url",             "Behaviors",
};
// Catches a missing or extra name, but not two names in the wrong order, which would compile and
// swap the panels in saved files.
static_assert(std::size(kPanelKindNames) == kPanelKindCount);

constexpr std::string_view kDockZoneNames[] = {"RightOuter", "RightInner", "LeftInner", "Floating"};
constexpr std::string_view kToolsZoneNames[] = {"Left", "Right", "Floating"};

template <class Enum, std::size_t N>
bool read_enum(JsonReader& reader, const std::string_view (&names)[N], Enum& out) {
    // The index goes through a local, so `out` keeps its former value when the name is not one of
    // the list.
    std::size_t index = 0;
    if (!read_unit_enum(reader, names, index)) return false;
    out = static_cast<Enum>(index);
    return true;
}

// Compares whole names, case included, and gives the position of the match: "History" in the panel
// list gives 1, "history" gives nothing.
std::optional<std::size_t> variant_index(std::span<const std::string_view> names, std::string_view name) {
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) return std::nullopt;
    return static_cast<std::size_t>(found - names.begin());
}

}  // namespace

// The enumerations and the group, in the forms the record tables take.
static bool read_value(JsonReader& reader, PanelKind& out) { return read_enum(reader, kPanelKindNames, out); }
static bool read_value(JsonReader& reader, DockZone& out) { return read_enum(reader, kDockZoneNames, out); }
static bool read_value(JsonReader& reader, ToolsZone& out) { return read_enum(reader, kToolsZoneNames, out); }
// Indexes the table without a range check, so the value must be one of the declared enumerators;
// the same holds for the two writers below.
static void write_value(JsonWriter& writer, PanelKind kind) {
    writer.string(kPanelKindNames[static_cast<std::size_t>(kind)]);
}
static void write_value(JsonWriter& writer, DockZone zone) {
    writer.string(kDockZoneNames[static_cast<std::size_t>(zone)]);
}
static void write_value(JsonWriter& writer, ToolsZone zone) {
    writer.string(kToolsZoneNames[static_cast<std::size_t>(zone)]);
}

namespace {

constexpr JsonField<PanelGroup> kPanelGroupFields[] = {
    json_field<&PanelGroup::id>("id"),
    json_field<&PanelGroup::tabs>("tabs"),
    json_field<&PanelGroup::active_tab>("active_tab"),
    json_field<&PanelGroup::zone>("zone"),
    json_field<&PanelGroup::collapsed>("collapsed"),
    json_field<&PanelGroup::body_height>("body_height"),
    json_field<&PanelGroup::floating_pos>("floating_pos"),
    json_field<&PanelGroup::floating_width>("floating_width"),
    json_field<&PanelGroup::stack_parent>("stack_parent", FieldPresence::Optional),
};

// The 9 is plain text that no assertion ties to the table, so it has to be changed by hand when a
// field is added or removed.
constexpr JsonRecord<PanelGroup> kPanelGroupRecord{"struct PanelGroup", "struct PanelGroup with 9 elements",
                                                   kPanelGroupFields};

}  // namespace

// The pointer only selects the overload by its type; it is unnamed and not read, so its value does
// not matter.
static const JsonRecord<PanelGroup>& json_record_of(const PanelGroup*) { return kPanelGroupRecord; }

namespace {

// The documents are written by `write_workspace_snapshot` itself (the
// document writer can refuse one); the table's entry only reads them.
bool read_documents(JsonReader& reader, WorkspaceSnapshot& snapshot) {
    return read_value(reader, snapshot.documents);
}

// The key is a constant because the table entry and the special case in `write_snapshot_body` must
// agree on it: the entry has no write function, and only the comparison by name keeps the writer
// from calling it.
constexpr std::string_view kFileBytesKey = "document_file_bytes";

bool read_document_file_bytes(JsonReader& reader, WorkspaceSnapshot& snapshot) {
    return read_value(reader, snapshot.document_file_bytes);
}

// A path the document's own JSON cannot hold.
bool named_by_bytes(const Document& doc) { return doc.file_path && !is_valid_utf8(*doc.file_path); }

// Writes one entry for each document, null where the path is valid UTF-8, since the reader matches
// entries to documents by position alone. With three documents of which only the second has such a
// path, the list is null, its bytes, null.
void write_document_file_bytes(JsonWriter& writer, std::span<const Document* const> documents) {
    writer.begin_array();
    for (const Document* doc : documents) {
        if (!named_by_bytes(*doc)) {
            writer.null();
            continue;
        }
        const std::string& path = *doc->file_path;
        writer.byte_array({reinterpret_cast<const std::uint8_t*>(path.data()), path.size()});
    }
    writer.end_array();
}

// Gives the documents the paths named by bytes. One that no file can have
// (empty, or holding a NUL byte) is left out: that document asks for a name.
void take_document_file_bytes(WorkspaceSnapshot& snapshot) {
    // The two lists come from separate keys of the file and can differ in length. Only the common
    // part is matched: surplus entries are ignored, and documents past the end keep the path their
    // own JSON gave them.
    const std::size_t count = std::min(snapshot.documents.size(), snapshot.document_file_bytes.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<std::vector<std::uint8_t>>& bytes = snapshot.document_file_bytes[i];
        if (!bytes || bytes->empty() || std::find(bytes->begin(), bytes->end(), 0) != bytes->end()) continue;
        snapshot.documents[i].file_path = std::string(bytes->begin(), bytes->end());
    }
    // From here on the paths live in the documents alone; the writer derives the list anew from
    // them and does not look at this field.
    snapshot.document_file_bytes.clear();
}

constexpr std::string_view kFileStampsKey = "document_file_stamps";

bool read_document_file_stamps(JsonReader& reader, WorkspaceSnapshot& snapshot) {
    return read_value(reader, snapshot.document_file_stamps);
}

bool has_file_stamp(const Document* doc) { return doc->file_stamp.has_value(); }

// Documents without a stamp get an entry too, so that the position in the list stays the
// document's index.
void write_document_file_stamps(JsonWriter& writer, std::span<const Document* const> documents) {
    writer.begin_array();
    for (const Document* doc : documents) write_value(writer, doc->file_stamp);
    writer.end_array();
}

// Gives the documents what their files were; a stamp of a document without
// a file says nothing and is dropped.
void take_document_file_stamps(WorkspaceSnapshot& snapshot) {
    const std::size_t count = std::min(snapshot.documents.size(), snapshot.document_file_stamps.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Tests the path as it stands now, so paths named by bytes must have been given out
        // before; otherwise the stamp of such a document could be dropped. An empty entry also
        // replaces whatever stamp the document had.
        if (snapshot.documents[i].file_path) snapshot.documents[i].file_stamp = snapshot.document_file_stamps[i];
    }
    snapshot.document_file_stamps.clear();
}

constexpr std::string_view kPartlyReadKey = "partly_read_documents";
constexpr std::string_view kLeftOutKey = "left_out_documents";

constexpr JsonField<LeftOutDocument> kLeftOutFields[] = {
    json_field<&LeftOutDocument::name>("name"),
    json_field<&LeftOutDocument::file>("file", FieldPresence::Optional),
};

constexpr JsonRecord<LeftOutDocument> kLeftOutRecord{"struct LeftOutDocument",
                                                     "struct LeftOutDocument with 2 elements", kLeftOutFields};

// The time is written as the 64 bits of its two's complement, so that one
// before the epoch reads back as it was.
bool read_modified_ns(JsonReader& reader, FileStamp& stamp) {
    // A time of -1 is written as 18446744073709551615, and the cast turns that back into -1.
    std::uint64_t bits = 0;
    if (!read_value(reader, bits)) return false;
    stamp.modified_ns = static_cast<std::int64_t>(bits);
    return true;
}

void write_modified_ns(JsonWriter& writer, const FileStamp& stamp) {
    writer.unsigned_integer(static_cast<std::uint64_t>(stamp.modified_ns));
}

// The time has its own pair of functions because it is signed while the JSON number written for it
// is unsigned; the other three go through the general field helper.
constexpr JsonField<FileStamp> kFileStampFields[] = {
    json_field<&FileStamp::device>("device"),
    json_field<&FileStamp::inode>("inode"),
    json_field<&FileStamp::size>("size"),
    {"modified_ns", &read_modified_ns, &write_modified_ns},
};

constexpr JsonRecord<FileStamp> kFileStampRecord{"struct FileStamp", "struct FileStamp with 4 elements",
                                                 kFileStampFields};

}  // namespace

static const JsonRecord<LeftOutDocument>& json_record_of(const LeftOutDocument*) { return kLeftOutRecord; }
static const JsonRecord<FileStamp>& json_record_of(const FileStamp*) { return kFileStampRecord; }

namespace {

// The order here is the order of the keys in the written text. An entry whose write function is
// null must have its own branch in `write_snapshot_body`, which otherwise calls `field.write` on
// it. `active_doc`, the partly read marks and the left-out list are also handled there by name, so
// their table entries serve reading only.
constexpr JsonField<WorkspaceSnapshot> kSnapshotFields[] = {
    json_field<&WorkspaceSnapshot::version>("version"),
    json_field<&WorkspaceSnapshot::theme_mode>("theme_mode"),
    json_field<&WorkspaceSnapshot::custom_palette>("custom_palette"),
    json_field<&WorkspaceSnapshot::panels>("panels"),
    json_field<&WorkspaceSnapshot::next_panel_group_id>("next_panel_group_id"),
    json_field<&WorkspaceSnapshot::tools_zone>("tools_zone"),
    json_field<&WorkspaceSnapshot::tools_collapsed>("tools_collapsed"),
    json_field<&WorkspaceSnapshot::tools_floating_pos>("tools_floating_pos"),
    json_field<&WorkspaceSnapshot::right_dock_collapsed>("right_dock_collapsed"),
    json_field<&WorkspaceSnapshot::bottom_tab>("bottom_tab"),
    json_field<&WorkspaceSnapshot::bottom_collapsed>("bottom_collapsed"),
    json_field<&WorkspaceSnapshot::bottom_height>("bottom_height"),
    json_field<&WorkspaceSnapshot::show_grid>("show_grid"),
    json_field<&WorkspaceSnapshot::show_rulers>("show_rulers"),
    json_field<&WorkspaceSnapshot::show_guides>("show_guides"),
    json_field<&WorkspaceSnapshot::snap_to_grid>("snap_to_grid"),
    json_field<&WorkspaceSnapshot::snap_to_objects>("snap_to_objects"),
    json_field<&WorkspaceSnapshot::infinite_canvas>("infinite_canvas"),
    {"documents", &read_documents, nullptr},
    json_field<&WorkspaceSnapshot::active_doc>("active_doc"),
    {kFileBytesKey, &read_document_file_bytes, nullptr, FieldPresence::Defaulted,
     [](WorkspaceSnapshot& snapshot) { snapshot.document_file_bytes.clear(); }},
    json_field<&WorkspaceSnapshot::partly_read_documents>(kPartlyReadKey, FieldPresence::Defaulted),
    json_field<&WorkspaceSnapshot::left_out_documents>(kLeftOutKey, FieldPresence::Defaulted),
    {kFileStampsKey, &read_document_file_stamps, nullptr, FieldPresence::Defaulted,
     [](WorkspaceSnapshot& snapshot) { snapshot.document_file_stamps.clear(); }},
};
// A new field breaks this line on purpose: the expectation text below repeats the count and needs
// the same change.
static_assert(std::size(kSnapshotFields) == 24);

constexpr JsonRecord<WorkspaceSnapshot> kSnapshotRecord{"struct WorkspaceSnapshot",
                                                        "struct WorkspaceSnapshot with 24 elements", kSnapshotFields};

// Counts two characters for each element of a bitmap's pixel buffer, so 40,000 elements count as
// 80,000, and a group adds up its children at any depth. Other kinds count as nothing. The sum
// must stay at or below the length really written: if bitmaps were ever written more compactly,
// the factor would have to shrink, or documents that fit would be turned away.
std::size_t object_bitmap_bound(const Obj& object) {
    if (const Bitmap* bitmap = std::get_if<Bitmap>(&object.kind)) return 2 * bitmap->pixels->size();
    std::size_t total = 0;
    if (const Group* group = std::get_if<Group>(&object.kind)) {
        for (const Obj& child : group->children) total += object_bitmap_bound(child);
    }
    return total;
}

std::size_t layers_bitmap_bound(const std::vector<Layer>& layers) {
    std::size_t total = 0;
    for (const Layer& layer : layers) {
        for (const Obj& object : layer.objects) total += object_bitmap_bound(object);
    }
    return total;
}

}  // namespace

// Covers the places that hold objects: the layers of each page, the layers of its animation
// states, and the symbols. It only reads buffer sizes, so a document far too large can be turned
// away without building its text.
std::size_t bitmap_text_lower_bound(const Document& doc) {
    std::size_t total = 0;
    for (const Page& page : doc.pages) {
        total += layers_bitmap_bound(page.layers);
        for (const AnimationState& state : page.states) total += layers_bitmap_bound(state.layers);
    }
    for (const SymbolDef& symbol : doc.symbols) {
        for (const Obj& object : symbol.objects) total += object_bitmap_bound(object);
    }
    return total;
}

namespace {

// What the snapshot says of its documents: the documents, where they stand,
// or the texts already written of them (when `texts` is not empty); the
// active one; which were read only in part (indices into `documents`); and
// which were left out.
struct DocumentsPart {
    // The spans borrow their contents, so the lists behind them must outlive the part. When
    // `texts` is used, it must run parallel to `documents`, with one text for each.
    std::span<const Document* const> documents;
    std::span<const std::string_view> texts;
    std::uint64_t active_doc = 0;
    std::span<const std::uint64_t> partly_read;
    std::span<const LeftOutDocument> left_out;
};

bool has_svg_file(const Document* doc) {
    return doc->file_path && file_kind_from_path(*doc->file_path) == FileKind::Svg;
}

Result<SnapshotWrite> write_snapshot_body(JsonWriter& writer, const WorkspaceSnapshot& layout,
                                          const DocumentsPart& part, std::optional<std::size_t> byte_limit,
                                          std::size_t start) {
    // Measures only what was added after `start`, so text already in the output does not count.
    // With a start of 100 and a limit of 1000, a length of 1100 still fits and 1101 is over.
    // Without a limit nothing is over.
    auto over = [&](std::size_t length) { return byte_limit && length - start > *byte_limit; };
    const std::span<const Document* const> documents = part.documents;
    writer.begin_object();
    for (const JsonField<WorkspaceSnapshot>& field : kSnapshotFields) {
        if (field.name == kFileBytesKey) {
            auto by_bytes = [](const Document* doc) { return named_by_bytes(*doc); };
            // The key is written only when at least one path needs it; its table entry is a
            // defaulted one, so the reader accepts a file without it.
            if (std::none_of(documents.begin(), documents.end(), by_bytes)) continue;
            writer.plain_key(field.name);
            write_document_file_bytes(writer, documents);
            continue;
        }
        if (field.name == kPartlyReadKey) {
            // Also an empty list beside an SVG document, which tells the
            // restore not to mark it the way it marks those of older files.
            if (part.partly_read.empty() && std::none_of(documents.begin(), documents.end(), has_svg_file)) continue;
            writer.plain_key(field.name);
            writer.begin_array();
            for (std::uint64_t index : part.partly_read) writer.unsigned_integer(index);
            writer.end_array();
            continue;
        }
        if (field.name == kFileStampsKey) {
            if (std::none_of(documents.begin(), documents.end(), has_file_stamp)) continue;
            writer.plain_key(field.name);
            write_document_file_stamps(writer, documents);
            continue;
        }
        if (field.name == kLeftOutKey) {
            if (part.left_out.empty()) continue;
            writer.plain_key(field.name);
            writer.begin_array();
            for (const LeftOutDocument& left_out : part.left_out) write_value(writer, left_out);
            writer.end_array();
            continue;
        }
        writer.plain_key(field.name);
        if (field.name == "active_doc") {
            // Taken from the part and not from the layout, because leaving documents out shifts
            // the index of the active one.
            writer.unsigned_integer(part.active_doc);
        } else if (field.name == "documents") {
            writer.begin_array();
            for (std::size_t i = 0; i < documents.size(); ++i) {
                // Texts made earlier are put in as they are, with no size check at this point. An
                // empty `texts` means the documents are still to be written; when no document was
                // kept both lists are empty and the loop does not run.
                if (!part.texts.empty()) {
                    writer.written_value(part.texts[i]);
                    continue;
                }
                const Document& doc = *documents[i];
                // Asks before writing, using the lower bound, so that a huge bitmap is not turned
                // into text only to be thrown away. The check after the document catches what the
                // bound does not count, such as paths and names.
                if (over(writer.size() + bitmap_text_lower_bound(doc))) return SnapshotWrite::OverLimit;
                if (Result<void> written = write_document(writer, doc); !written) {
                    return make_error(written.error());
                }
                if (over(writer.size())) return SnapshotWrite::OverLimit;
            }
            writer.end_array();
        } else {
            field.write(writer, layout);
        }
    }
    writer.end_object();
    // Still needed after the checks in the loop: the keys that follow the documents add to the
    // length, and a snapshot without documents has not been measured until here.
    if (over(writer.size())) return SnapshotWrite::OverLimit;
    return SnapshotWrite::Complete;
}

Result<SnapshotWrite> write_snapshot_text(const WorkspaceSnapshot& layout, const DocumentsPart& part,
                                          std::optional<std::size_t> byte_limit, std::string& out) {
    // On an error the output is cut back to this length. `OverLimit` is a result and not an error,
    // so in that case the unfinished text stays in `out` and the caller has to discard it.
    std::size_t start = out.size();
    // The lambda ends the writer's life before the string it writes into is cut back.
    Result<SnapshotWrite> result = [&] {
        JsonWriter writer(out);
        return write_snapshot_body(writer, layout, part, byte_limit, start);
    }();
    // A refused document leaves nothing of the text behind.
    if (!result) out.resize(start);
    return result;
}

// The marks of the layout that name one of `count` documents, in order.
std::vector<std::uint64_t> partly_read_within(const WorkspaceSnapshot& layout, std::size_t count) {
    // A missing list counts as an empty one. The marks 4, 1, 1 with three documents become just 1.
    // The sorted order is also what the binary search in `write_workspace_snapshot_from_texts`
    // relies on.
    std::vector<std::uint64_t> marks;
    if (!layout.partly_read_documents) return marks;
    for (std::uint64_t index : *layout.partly_read_documents) {
        if (index < count) marks.push_back(index);
    }
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    return marks;
}

// A name or file as the left-out list keeps it: shown, and cut to `length`
// characters.
std::string left_out_text(std::string_view text, std::size_t length) {
    // Malformed bytes are escaped first, so the length is counted on the text as shown and the cut
    // cannot fall inside a character. A shortened text is one character longer than `length`
    // because of the ellipsis.
    std::string shown = escape_malformed_bytes(text);
    if (utf8_length(shown) <= length) return shown;
    return std::string(utf8_prefix(shown, length)) + "\u2026";
}

}  // namespace

LeftOutDocument left_out_document(const Document& doc) {
    // A file keeps its whole path (any a system gives fits), so that its
    // name is there to show.
    LeftOutDocument entry{left_out_text(doc.name, 200), std::nullopt};
    if (doc.file_path) entry.file = left_out_text(*doc.file_path, 4096);
    return entry;
}

void add_left_out_document(std::vector<LeftOutDocument>& left_out, LeftOutDocument entry) {
    // Only the file identifies a document. Two entries for the same file become one, with the
    // first kept, while entries without a file are all added, since two unsaved documents may
    // share a name.
    const bool named = entry.file && std::any_of(left_out.begin(), left_out.end(), [&](const LeftOutDocument& other) {
                           return other.file == entry.file;
                       });
    if (!named) left_out.push_back(std::move(entry));
}

Result<SnapshotWrite> write_workspace_snapshot(const WorkspaceSnapshot& layout,
                                               std::span<const Document* const> documents,
                                               std::uint64_t active_doc, std::optional<std::size_t> byte_limit,
                                               std::string& out) {
    // The documents written are those of the span; `layout.documents` is not looked at. The marks
    // are kept in a local because the part below only points at them.
    const std::vector<std::uint64_t> marks = partly_read_within(layout, documents.size());
    DocumentsPart part{documents, {}, active_doc, marks, layout.left_out_documents};
    return write_snapshot_text(layout, part, byte_limit, out);
}

Result<std::optional<std::string>> workspace_document_text(const Document& doc, std::size_t byte_limit) {
    // An empty optional means too large and an error means the writer refused the document, so
    // callers can leave out the first and stop at the second. A text of exactly `byte_limit` bytes
    // is still returned.
    if (bitmap_text_lower_bound(doc) > byte_limit) return std::optional<std::string>();
    std::string text;
    {
        JsonWriter writer(text);
        if (Result<void> written = write_document(writer, doc); !written) return make_error(written.error());
    }
    if (text.size() > byte_limit) return std::optional<std::string>();
    return std::optional<std::string>(std::move(text));
}

Result<std::vector<std::size_t>> write_workspace_snapshot_within(const WorkspaceSnapshot& layout,
                                                                 std::span<const Document* const> documents,
                                                                 std::uint64_t active_doc, std::size_t byte_limit,
                                                                 std::string& out) {
    // The strings must stay alive and in place while the views point at them, so the views are
    // made only after this list is complete. One refused document ends the whole call before `out`
    // has been touched.
    std::vector<std::optional<std::string>> texts;
    texts.reserve(documents.size());
    for (const Document* doc : documents) {
        Result<std::optional<std::string>> text = workspace_document_text(*doc, byte_limit);
        if (!text) return make_error(text.error());
        texts.push_back(std::move(*text));
    }
    std::vector<std::optional<std::string_view>> views;
    views.reserve(texts.size());
    for (const std::optional<std::string>& text : texts) {
        views.push_back(text ? std::optional<std::string_view>(*text) : std::nullopt);
    }
    return write_workspace_snapshot_from_texts(layout, documents, views, active_doc, byte_limit, out);
}

std::vector<std::size_t> write_workspace_snapshot_from_texts(const WorkspaceSnapshot& layout,
                                                             std::span<const Document* const> documents,
                                                             std::span<const std::optional<std::string_view>> texts,
                                                             std::uint64_t active_doc, std::size_t byte_limit,
                                                             std::string& out) {
    const std::size_t start = out.size();
    const std::vector<std::uint64_t> marks = partly_read_within(layout, documents.size());

    std::vector<bool> kept(documents.size());
    // A document that comes without a text was already found too large, and it counts as left out
    // from the start.
    for (std::size_t i = 0; i < documents.size(); ++i) kept[i] = texts[i].has_value();
    // Puts the snapshot together in `out` from the texts of the documents
    // kept, naming the others unless `named` is false.
    auto put_together = [&](bool named) {
        std::vector<const Document*> kept_documents;
        std::vector<std::string_view> kept_texts;
        std::vector<std::uint64_t> kept_marks;
        std::vector<LeftOutDocument> left_out;
        if (named) left_out = layout.left_out_documents;
        std::uint64_t kept_active = 0;
        for (std::size_t i = 0; i < documents.size(); ++i) {
            if (!kept[i]) {
                if (named) add_left_out_document(left_out, left_out_document(*documents[i]));
                continue;
            }
            // Counts the kept documents in front of the active one, which is its new index: with
            // tab 2 active and tab 0 left out it becomes 1. If the active document itself is gone,
            // the index falls on the next one kept, or is lowered to the last: with tab 3 of four
            // active and left out, the count of 3 becomes 2.
            if (i < active_doc) ++kept_active;
            // The mark is renumbered to the place the document is about to take, so this must come
            // before the `push_back` below: a mark on document 2 becomes 1 when document 0 is left
            // out.
            if (std::binary_search(marks.begin(), marks.end(), i)) kept_marks.push_back(kept_documents.size());
            kept_documents.push_back(documents[i]);
            kept_texts.push_back(*texts[i]);
        }
        // With nothing left out the index passes through as the caller gave it, even one past the
        // end, which the count above would have altered.
        if (kept_documents.size() == documents.size()) {
            kept_active = active_doc;
        } else if (!kept_documents.empty()) {
            kept_active = std::min<std::uint64_t>(kept_active, kept_documents.size() - 1);
        }
        // Each call starts over from the caller's text, so repeated attempts replace one another
        // instead of piling up.
        out.resize(start);
        DocumentsPart part{kept_documents, kept_texts, kept_active, kept_marks, left_out};
        // The texts are written already: nothing is left to refuse.
        (void)write_snapshot_text(layout, part, std::nullopt, out);
    };

    // First those their files hold (they reopen from there), then those
    // with unsaved changes; within each, the largest first, ties in tab
    // order. A first choice by the lengths alone (the layout, the texts and
    // the commas between them), which the whole text cannot be shorter than;
    // then the text is put together and measured until it fits, as the names
    // of the documents left out (and the other lists) take room too.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (kept[i]) order.push_back(i);
    }
    auto on_disk = [&](std::size_t i) { return !documents[i]->dirty && documents[i]->file_path.has_value(); };
    // For a saved file of 1 MB, an unsaved document of 3 MB and a saved file of 2 MB, the order of
    // leaving out is 2 MB, 1 MB, then 3 MB. Unsaved work goes last even when it is the largest,
    // because its changes are not in any file.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (on_disk(a) != on_disk(b)) return on_disk(a);
        return texts[a]->size() > texts[b]->size();
    });
    std::string layout_alone;
    (void)write_snapshot_text(layout, DocumentsPart{}, std::nullopt, layout_alone);
    std::size_t estimate = layout_alone.size();
    // Each text is counted with a comma, one too many for the list, which the loop below takes off
    // again. A layout of 1000 with texts of 600 and 500 gives 2102, so 2101 is compared; under a
    // limit of 1600 the text of 600 goes and 1500 fits.
    for (std::size_t i : order) estimate += texts[i]->size() + 1;
    std::size_t next = 0;
    while (estimate - 1 > byte_limit && next < order.size()) {
        estimate -= texts[order[next]]->size() + 1;
        kept[order[next++]] = false;
    }
    put_together(true);
    // Carries on with the same `next`, so the order of leaving out holds across both loops. The
    // text is measured anew each round because dropping a document also adds its name to the list.
    while (out.size() - start > byte_limit && next < order.size()) {
        kept[order[next++]] = false;
        put_together(true);
    }
    // With the layout alone still too long, the names go too.
    if (out.size() - start > byte_limit) put_together(false);

    // Gives the indices in tab order, also when the names had to be dropped from the text, so the
    // caller can still report them. A layout that is too long by itself stays in `out` over the
    // limit.
    std::vector<std::size_t> left_out;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        if (!kept[i]) left_out.push_back(i);
    }
    return left_out;
}

Result<std::string> serialize_workspace_snapshot(const WorkspaceSnapshot& snapshot) {
    // Points at the snapshot's own documents instead of copying them; the pointers are used only
    // within this call.
    std::vector<const Document*> documents;
    documents.reserve(snapshot.documents.size());
    for (const Document& doc : snapshot.documents) documents.push_back(&doc);
    std::string text;
    text.reserve(128);
    Result<SnapshotWrite> written =
        write_workspace_snapshot(snapshot, documents, snapshot.active_doc, std::nullopt, text);
    // Only a refused document ends up here: with no limit given, the writer cannot report
    // `OverLimit`.
    if (!written) return make_error(written.error());
    return text;
}

std::optional<std::size_t> panel_kind_variant(std::string_view name) { return variant_index(kPanelKindNames, name); }
std::optional<std::size_t> dock_zone_variant(std::string_view name) { return variant_index(kDockZoneNames, name); }

Result<WorkspaceSnapshot> deserialize_workspace_snapshot(std::string_view text) {
    Result<WorkspaceSnapshot> snapshot = read_json_text<WorkspaceSnapshot>(
        text, [](JsonReader& reader, WorkspaceSnapshot& snapshot) { return read_record(reader, kSnapshotRecord, snapshot); });
    if (snapshot) {
        // The names must come first, since the stamps are given only to documents that have a file
        // by then. A document whose path exists solely as bytes would otherwise lose its stamp.
        take_document_file_bytes(*snapshot);
        take_document_file_stamps(*snapshot);
    }
    return snapshot;
}

}  // namespace tavorline
