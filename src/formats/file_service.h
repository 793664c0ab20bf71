#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "doc/model.h"

namespace tavorline {

// How much of a file an open carried over.
enum class OpenFidelity : std::uint8_t {
    Complete,
    // A layered file whose document chunk could not be read: only its picture came in.
    DamagedDocumentChunk,
    // A file read only in part (an SVG, of which the reader takes a subset; a
    // damaged or cut-short picture): saving over it would lose what was skipped.
    PartialImport,
};

struct OpenedFile {
    Document document;
    OpenFidelity fidelity = OpenFidelity::Complete;
    // For a damaged document chunk: the reader's error and position. For a
    // file read in part: what was not read, when known ("41 elements
    // skipped (path, style)", "Premature end of JPEG file").
    std::string damage;
};

// What is said of a file read only in part: "only partly read", with what
// was not read after a colon when that is known.
std::string partly_read_note(std::string_view unread);

// Opens, saves and writes documents and files; callers see only an error text.
class FormatFileService {
public:
    virtual ~FormatFileService() = default;
    // The type name, for diagnostics: "FormatFileService" for the real one.
    virtual std::string_view diagnostic_name() const = 0;
    // A complete document, not dirty and without a file path.
    virtual Result<Document> open(const std::string& path) const = 0;
    // As `open`, also telling how much of the file came in.
    virtual Result<OpenedFile> open_reporting(const std::string& path) const;
    // Encodes by the path's extension at full size and writes atomically.
    virtual Result<void> save(const Document& doc, const std::string& path) const = 0;
    // Errors read "Could not write the file: {}".
    virtual Result<void> write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) const = 0;
};

// The one implementation, shared by every state of the process.
std::shared_ptr<const FormatFileService> default_file_service();

// The service's operations, for the command-line roles.
Result<OpenedFile> read_document_file_reporting(const std::string& path);
Result<Document> read_document_file(const std::string& path);
// The file at `path` holds a layered document, whatever its name says
// (holds_document_chunk), reached by the readers' checked open: false for a
// file that is not there or cannot be read that way.
bool file_holds_layered_document(const std::string& path);
// The same for a caller that may not guess: false for nothing there, or for
// something that is no regular file (which no write replaces); an error, the
// system's text or the checked open's refusal, for a file whose content
// could not be read ("Permission denied", "File too large"), which may hold
// a document.
Result<bool> look_for_layered_document(const std::string& path);
Result<void> write_document_file(const Document& doc, const std::string& path);
// As write_document_file, but never over an existing file ("Could not write
// the file: File exists").
Result<void> write_new_document_file(const Document& doc, const std::string& path);
// Writes through a temporary file renamed over the target.
Result<void> write_file_bytes(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace tavorline
