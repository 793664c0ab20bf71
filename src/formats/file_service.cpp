/*
 * Moves documents between paths and memory, passing failures back as error texts. A stateless
 * service object forwards to free functions that callers may also use directly. Opening picks its
 * route by the path's extension: SVG is read whole as text and parsed, the refused kinds end in an
 * error, and the rest go to the layered PNG loader through an open descriptor. Saving encodes the
 * whole document in memory before the atomic write starts, so an encoding error leaves the target
 * as it was.
 */
#include "formats/file_service.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

#include "base/utf8.h"
#include "formats/export.h"
#include "formats/file_kinds.h"
#include "formats/layered_png.h"
#include "formats/svg_reader.h"
#include "formats/vector_formats.h"
#include "platform/atomic_file.h"

namespace tavorline {

namespace {

// Holds no data: every call stands alone.
class StandardFileService final : public FormatFileService {
public:
    std::string_view diagnostic_name() const override { return "FormatFileService"; }
    Result<Document> open(const std::string& path) const override { return read_document_file(path); }
    Result<OpenedFile> open_reporting(const std::string& path) const override {
        return read_document_file_reporting(path);
    }
    Result<void> save(const Document& doc, const std::string& path) const override {
        return write_document_file(doc, path);
    }
    Result<void> write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) const override {
        return write_file_bytes(path, bytes);
    }
};

}  // namespace

// The fallback for a service that implements only open: it has no knowledge of skipped or damaged
// parts, so it reports Complete with no damage text. StandardFileService overrides it because its
// reader can tell the difference.
Result<OpenedFile> FormatFileService::open_reporting(const std::string& path) const {
    auto doc = open(path);
    if (!doc.ok()) return make_error(doc.error());
    return OpenedFile{std::move(doc).value(), OpenFidelity::Complete, {}};
}

std::string partly_read_note(std::string_view unread) {
    if (unread.empty()) return "only partly read";
    return fmt::format("only partly read: {}", unread);
}

std::shared_ptr<const FormatFileService> default_file_service() {
    // Built on the first call, which the language makes thread-safe; later calls hand out further
    // references to the same object.
    static const auto service = std::make_shared<const StandardFileService>();
    return service;
}

Result<OpenedFile> read_document_file_reporting(const std::string& path) {
    // An unknown extension counts as PNG, so such a file reaches the loader at the end instead of
    // being turned away by name.
    FileKind kind = file_kind_from_path(path);
    if (kind == FileKind::Svg) {
        // The size is judged on the file the checked walk opened, so nothing
        // is told of a file a planted link points at.
        std::uint64_t too_large = 0;
        auto content = read_whole_file(path, kMaxSvgFileBytes, too_large);
        // Tested ahead of the general failure so that an oversized file gets the message naming
        // both sizes.
        if (too_large > 0) {
            return make_error(fmt::format("SVG file of {} bytes exceeds the limit of {} bytes; it was not opened",
                                          too_large, kMaxSvgFileBytes));
        }
        if (!content.ok()) return make_error(fmt::format("Could not read the file: {}", content.error()));
        if (!is_valid_utf8(content.value())) {
            return make_error("Could not read the file: stream did not contain valid UTF-8");
        }
        std::string skipped;
        auto doc = document_from_svg_text(content.value(), &skipped);
        if (!doc.ok()) return make_error(doc.error());
        // Set after parsing, so whatever name, path or dirty state the reader left is replaced.
        doc.value().name = document_name_from_path(path).value_or("Vector.svg");
        doc.value().file_path.reset();
        doc.value().dirty = false;
        // The reader takes a subset of SVG; what it skipped is not in the
        // document. A file it skipped nothing of (the editor's own SVG) is
        // read whole.
        const OpenFidelity fidelity = skipped.empty() ? OpenFidelity::Complete : OpenFidelity::PartialImport;
        // The fidelity had to be settled first, because the skipped text is moved away here.
        return OpenedFile{std::move(doc).value(), fidelity, std::move(skipped)};
    }
    std::uint64_t size = 0;
    auto opened_file = open_file_for_reading(path, size);
    if (!opened_file.ok()) return make_error(fmt::format("Could not read the file: {}", opened_file.error()));
    const int fd = *opened_file;
    // Refused only after the open, so a missing or unreadable file of such a kind reports its read
    // error instead. The descriptor must be closed on this way out too.
    if (is_refused_kind(kind)) {
        ::close(fd);
        return make_error(fmt::format("{} files need a format dovere decoder. Export to PNG or SVG from the source "
                                      "application and open that instead.",
                                      file_kind_display_name(kind)));
    }
    // A placeholder, needed because the result is assigned inside the try block and read after it.
    Result<LayeredPngLoad> load = make_error("");
    // The descriptor is a plain number with no owner, so it is closed by hand both when the loader
    // throws and when it returns.
    try {
        load = load_layered_png_file(path, fd, size);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    if (!load.ok()) return make_error(load.error());
    OpenedFile opened{std::move(load.value().document),
                      load.value().document_chunk_unusable ? OpenFidelity::DamagedDocumentChunk
                                                           : OpenFidelity::Complete,
                      {}};
    opened.damage = std::move(load.value().document_chunk_error);
    // A damaged document chunk takes precedence: when the picture is partly unread as well, the
    // chunk's error stays in damage and the picture's warning is dropped.
    if (opened.fidelity == OpenFidelity::Complete && !load.value().picture_unread.empty()) {
        opened.fidelity = OpenFidelity::PartialImport;
        opened.damage = std::move(load.value().picture_unread);
    }
    opened.document.file_path.reset();
    return opened;
}

// Folds an error into false, so false here does not prove that no document exists;
// look_for_layered_document keeps the two apart.
bool file_holds_layered_document(const std::string& path) {
    auto layered = look_for_layered_document(path);
    return layered.ok() && *layered;
}

Result<bool> look_for_layered_document(const std::string& path) {
    std::uint64_t size = 0;
    auto opened = open_file_for_reading(path, size);
    if (!opened.ok()) {
        // Nothing there, or no regular file: there is no document to lose.
        struct stat info {};
        // Finds out why the open failed; errno has meaning only when stat itself failed. A missing
        // path or a directory gives false, while a regular file without read permission gives the
        // open's error.
        const bool found = ::stat(path.c_str(), &info) == 0;
        if (!found && (errno == ENOENT || errno == ENOTDIR)) return false;
        if (found && !S_ISREG(info.st_mode)) return false;
        return make_error(opened.error());
    }
    // Held in a variable so the descriptor is closed whether the look succeeded or failed.
    Result<bool> layered = holds_document_chunk(*opened, size);
    ::close(*opened);
    return layered;
}

// Drops the fidelity and the damage text, so a partly read file looks like any other success here.
Result<Document> read_document_file(const std::string& path) {
    auto opened = read_document_file_reporting(path);
    if (!opened.ok()) return make_error(opened.error());
    return std::move(opened.value().document);
}

Result<void> write_document_file(const Document& doc, const std::string& path) {
    auto bytes = encode_document_by_extension(doc, path, 100, std::nullopt);
    if (!bytes.ok()) return make_error(bytes.error());
    return write_file_bytes(path, bytes.value());
}

Result<void> write_new_document_file(const Document& doc, const std::string& path) {
    // Encoding comes first, so an encoding error is reported even when the target already exists.
    auto bytes = encode_document_by_extension(doc, path, 100, std::nullopt);
    if (!bytes.ok()) return make_error(bytes.error());
    auto written = write_new_file_atomically(path, bytes.value());
    if (!written.ok()) return make_error(fmt::format("Could not write the file: {}", written.error()));
    return {};
}

Result<void> write_file_bytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    auto written = write_file_atomically(path, bytes);
    if (!written.ok()) return make_error(fmt::format("Could not write the file: {}", written.error()));
    return {};
}

}  // namespace tavorline
