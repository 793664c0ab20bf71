#pragma once

// The document's JSON form, shared by the layered document file and the
// workspace snapshot: compact, every field in declaration order, read back
// strictly (records as objects with keys in any order or as arrays).

#include <string>
#include <string_view>

#include "base/result.h"
#include "doc/model.h"

namespace tavorline {

class JsonReader;
class JsonWriter;

// Most objects one document holds: those on every page's working layers,
// inside groups included, and in its symbols (the animation states' copies
// of the layers are not counted). Edits keep within it, and the reader
// refuses a document with more.
inline constexpr std::size_t kMaxDocumentObjects = 1'000'000;

// Appends the document's JSON text to `out`. A file path that is not UTF-8
// (file names are bytes) is written as null: text cannot hold it, and a
// path with its bad bytes replaced would name another file. Fails,
// appending nothing, only for groups nested deeper than kMaxGroupDepth,
// which could not be read back.
Result<void> serialize_document(const Document& doc, std::string& out);
Result<std::string> serialize_document(const Document& doc);

// Reads a whole text holding one document (only whitespace may follow).
// Stops at the first error; its text ends in " at line L column C". A
// document without pages, or a page without layers, is completed with
// defaults (`ensure_document_has_page`), so accessors always find a page.
Result<Document> deserialize_document(std::string_view text);
// The same; `too_many_objects` tells whether the read stopped because the
// document holds more than kMaxDocumentObjects objects ("the document holds
// more than 1000000 objects, the most one document may hold"), which is no
// damage of the text.
Result<Document> deserialize_document(std::string_view text, bool& too_many_objects);

// For carriers that hold documents inside their own JSON (the workspace
// snapshot): one document value at the writer's or reader's position, under
// the same rules.
Result<void> write_document(JsonWriter& writer, const Document& doc);
bool read_value(JsonReader& reader, Document& out);

}  // namespace tavorline
