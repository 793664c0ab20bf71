#include "formats/layered_png.h"

#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include <fmt/format.h>
#include <zlib.h>

#include "base/utf8.h"
#include "doc/document.h"
#include "doc/document_json.h"
#include "doc/json_writer.h"
#include "formats/export.h"
#include "formats/file_kinds.h"
#include "formats/image_decode.h"

namespace tavorline {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::string_view kKeyword = "Tavorline";
// Keyword, its terminator, compression flag and method, empty language tag
// and translated keyword.
constexpr std::size_t kChunkPrefix = 14;
constexpr std::uint64_t kMaxChunkData = 2147483647;

std::uint32_t read_be32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

void put_be32(FileBytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

bool has_signature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

// The three kinds of PNG text chunk, which all start with their keyword:
// iTXt and tEXt, and zTXt, whose text is compressed.
bool is_text_chunk(const std::uint8_t* type) {
    return std::memcmp(type, "iTXt", 4) == 0 || std::memcmp(type, "tEXt", 4) == 0 || std::memcmp(type, "zTXt", 4) == 0;
}

// The keyword ends at the first zero byte of the chunk data.
bool has_document_keyword(const std::uint8_t* data, std::size_t size) {
    return size > kKeyword.size() && std::memcmp(data, kKeyword.data(), kKeyword.size()) == 0 &&
           data[kKeyword.size()] == 0;
}

const std::uint8_t* find_zero(const std::uint8_t* from, const std::uint8_t* end) {
    return static_cast<const std::uint8_t*>(std::memchr(from, 0, static_cast<std::size_t>(end - from)));
}

struct ChunkSearch {
    std::optional<std::string_view> text;
    bool saw_document_keyword = false;
    std::string problem;  // why a document chunk gave no text
};

// Reads one text chunk that holds the document keyword into the search:
// true when the search ends with it (its text, or why there is none).
bool read_document_chunk(ChunkSearch& search, std::uint8_t type, const std::uint8_t* data, const std::uint8_t* end) {
    search.saw_document_keyword = true;
    auto as_text = [](const std::uint8_t* from, const std::uint8_t* to) {
        return std::string_view(reinterpret_cast<const char*>(from), static_cast<std::size_t>(to - from));
    };
    if (type == 't') {
        search.text = as_text(data + kKeyword.size() + 1, end);
        return true;
    }
    // zTXt: keyword, method, then the compressed text, which is not read.
    if (type == 'z') {
        search.problem = kCompressedDocumentChunk;
        return false;
    }
    const std::size_t length = static_cast<std::size_t>(end - data);
    if (length < 12) {
        search.problem = "the document chunk is too short";
        return true;
    }
    search.problem = "the document chunk is malformed";
    if (length > 12) {
        std::uint8_t compressed = data[10];
        const std::uint8_t* language_end = find_zero(data + 12, end);
        if (language_end && language_end + 1 < end) {
            const std::uint8_t* translated_end = find_zero(language_end + 1, end);
            if (translated_end && compressed != 0) search.problem = kCompressedDocumentChunk;
            if (translated_end && compressed == 0) {
                search.text = as_text(translated_end + 1, end);
                return true;
            }
        }
    }
    return false;
}

// Walks the chunks for the first usable document text. CRCs are not checked
// and IEND does not stop the walk. `chunk_at(offset, count)` gives `count`
// bytes of the file from `offset` (all of them there: the walk checks the
// lengths against `size` first), valid until it is asked again.
template <class ChunkAt>
ChunkSearch walk_document_chunks(std::uint64_t size, ChunkAt chunk_at) {
    ChunkSearch search;
    std::uint64_t offset = 8;
    while (offset + 12 <= size) {
        const std::uint8_t* header = chunk_at(offset, 8);
        if (!header) return search;
        std::uint64_t length = read_be32(header);
        const bool text_chunk = is_text_chunk(header + 4);
        const std::uint8_t type = header[4];
        if (offset + 12 + length > size) {
            // A document chunk cut off by the end of the file is damage, not absence.
            std::size_t available = static_cast<std::size_t>(size - offset - 8);
            const std::size_t looked = std::min(available, kKeyword.size() + 1);
            const std::uint8_t* start = text_chunk ? chunk_at(offset + 8, looked) : nullptr;
            if (start && has_document_keyword(start, available)) {
                search.saw_document_keyword = true;
                search.problem = "the document chunk is cut off by the end of the file";
            }
            return search;
        }
        if (text_chunk && length > kKeyword.size()) {
            const std::uint8_t* start = chunk_at(offset + 8, kKeyword.size() + 1);
            if (start && has_document_keyword(start, static_cast<std::size_t>(length))) {
                const std::uint8_t* data = chunk_at(offset + 8, static_cast<std::size_t>(length));
                if (!data) return search;
                if (read_document_chunk(search, type, data, data + length)) return search;
            }
        }
        offset += 12 + length;
    }
    return search;
}

ChunkSearch find_document_text(std::span<const std::uint8_t> bytes) {
    return walk_document_chunks(bytes.size(), [&bytes](std::uint64_t offset, std::size_t) {
        return bytes.data() + offset;
    });
}

}  // namespace

bool is_layered_png_name(std::string_view file_name) {
    constexpr std::string_view suffix = ".lx.png";
    if (file_name.size() < suffix.size()) return false;
    std::string_view tail = file_name.substr(file_name.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

std::string layered_encode_error(std::string_view writer_error) {
    return fmt::format("Could not encode layered project: {}", writer_error);
}

namespace {

// Where the IEND chunk starts, when the chunk walk reaches it.
std::optional<std::size_t> iend_offset(std::span<const std::uint8_t> png) {
    std::uint64_t offset = 8;
    while (offset + 12 <= png.size()) {
        if (std::memcmp(png.data() + offset + 4, "IEND", 4) == 0) return static_cast<std::size_t>(offset);
        std::uint64_t next = offset + 12 + read_be32(png.data() + offset);
        if (next <= offset || next > png.size()) break;
        offset = next;
    }
    return std::nullopt;
}

void put_be32_at(FileBytes& out, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) out[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (24 - 8 * k));
}

// The PNG head, the document chunk whose text `write_text` appends to the
// buffer in place, then IEND. Text errors come first, as the text is made
// before the picture is looked at.
template <class WriteText>
Result<FileBytes> layered_file(std::span<const std::uint8_t> png, std::size_t text_size_hint, WriteText write_text) {
    const bool signature = has_signature(png);
    const std::optional<std::size_t> iend = signature ? iend_offset(png) : std::nullopt;
    const std::size_t head = iend.value_or(0);
    FileBytes out;
    out.reserve(png.size() + 12 + kChunkPrefix + text_size_hint);
    out.insert(out.end(), png.begin(), png.begin() + static_cast<std::ptrdiff_t>(head));
    const std::size_t length_at = out.size();
    put_be32(out, 0);
    const std::size_t type_at = out.size();
    out.insert(out.end(), {'i', 'T', 'X', 't'});
    out.insert(out.end(), kKeyword.begin(), kKeyword.end());
    out.insert(out.end(), 5, 0);
    const std::size_t text_at = out.size();
    if (Result<void> written = write_text(out); !written) return make_error(written.error());

    if (!signature) return make_error("Layered save expected a PNG file");
    if (out.size() - text_at > kMaxChunkData - kChunkPrefix) {
        return make_error(layered_encode_error("the document is too large for one PNG chunk"));
    }
    if (!iend) return make_error("PNG is missing its IEND chunk");
    put_be32_at(out, length_at, static_cast<std::uint32_t>(out.size() - type_at - 4));
    const auto crc = crc32_z(0, out.data() + type_at, out.size() - type_at);
    put_be32(out, static_cast<std::uint32_t>(crc));
    out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(head), png.end());
    return out;
}

}  // namespace

Result<FileBytes> embed_document_chunk(std::span<const std::uint8_t> png, std::string_view json) {
    if (!has_signature(png)) return make_error("Layered save expected a PNG file");
    if (json.size() > kMaxChunkData - kChunkPrefix) {
        return make_error(layered_encode_error("the document is too large for one PNG chunk"));
    }
    return layered_file(png, json.size(), [json](FileBytes& out) -> Result<void> {
        out.insert(out.end(), json.begin(), json.end());
        return {};
    });
}

Result<FileBytes> layered_png_file(std::span<const std::uint8_t> png, const Document& doc) {
    // What the reader would refuse is not written.
    if (auto refusal = oversized_page_write_refusal(doc)) return make_error(*refusal);
    return layered_file(png, 0, [&doc](FileBytes& out) -> Result<void> {
        JsonWriter writer(out);
        if (Result<void> written = write_document(writer, doc); !written) {
            return make_error(layered_encode_error(written.error()));
        }
        return {};
    });
}

Document document_from_image(RgbaImage image, std::string_view path) {
    float width = static_cast<float>(image.width);
    float height = static_cast<float>(image.height);
    Document doc = new_default_document(width, height);
    doc.name = document_name_from_path(path).value_or("Imported");
    // A picture with any transparency keeps it: its page shows (and exports)
    // no background behind it. The page colour stays as built.
    bool translucent = false;
    for (std::size_t i = 3; i < image.pixels.size() && !translucent; i += 4) translucent = image.pixels[i] < 255;
    Bitmap bitmap;
    bitmap.at = {0.0f, 0.0f};
    bitmap.size = {width, height};
    bitmap.pixel_size = {width, height};
    bitmap.pixels = std::move(image.pixels);
    Obj object = new_object(std::move(bitmap), std::nullopt, std::nullopt);
    object.name = "Bitmap";
    Page& page = current_page_mut(doc);
    if (translucent) page.transparent_bg = true;
    page.layers.front().objects.push_back(std::move(object));
    sync_current_state(page);
    return doc;
}

namespace {

// The embedded document of what the search found, or nothing (with what was
// wrong with its chunk kept in `load`). A document with more objects than one
// may hold, or with a page larger than a save can draw, is not damaged: the
// file is refused (`refusal`), not opened as its picture.
bool take_embedded_document(LayeredPngLoad& load, ChunkSearch& search, std::string_view path,
                            std::optional<std::string>& refusal) {
    if (search.text && search.text->empty()) search.problem = "the document chunk is empty";
    if (search.text && !search.text->empty()) {
        bool too_many_objects = false;
        auto parsed = deserialize_document(*search.text, too_many_objects);
        if (too_many_objects) {
            refusal = fmt::format("The document holds more than {} objects, the most one document may hold; it was "
                                  "not opened",
                                  kMaxDocumentObjects);
            return false;
        }
        if (!parsed.ok()) search.problem = parsed.error();
        if (parsed.ok()) {
            // Nor is one with a page a save could not draw: every save of it
            // would fail.
            refusal = oversized_page_refusal(parsed.value());
            if (refusal) return false;
            Document doc = std::move(parsed).value();
            doc.file_path = std::string(path);
            if (auto name = document_name_from_path(path)) doc.name = *name;
            doc.current_page = std::min(doc.current_page, doc.pages.size() - 1);
            doc.dirty = false;
            load.document = std::move(doc);
            return true;
        }
    }
    load.document_chunk_unusable = search.saw_document_keyword;
    if (load.document_chunk_unusable) load.document_chunk_error = std::move(search.problem);
    return false;
}

}  // namespace

Result<LayeredPngLoad> load_layered_png_file(std::string_view path, int fd, std::uint64_t size) {
    LayeredPngLoad load;
    std::uint8_t signature[8] = {};
    ssize_t got = ::pread(fd, signature, sizeof signature, 0);
    if (size >= 20 && got == 8 && has_signature({signature, 8})) {
        // Only the chunks' headers and the document chunk are read here.
        std::vector<std::uint8_t> piece;
        bool failed = false;
        ChunkSearch search = walk_document_chunks(size, [&](std::uint64_t offset, std::size_t count) -> const std::uint8_t* {
            piece.resize(count);
            std::size_t done = 0;
            while (done < count) {
                ssize_t n = ::pread(fd, piece.data() + done, count - done, static_cast<off_t>(offset + done));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    failed = true;
                    return nullptr;
                }
                done += static_cast<std::size_t>(n);
            }
            return piece.data();
        });
        if (failed) return make_error("Could not read the file: it ended early or could not be read");
        std::optional<std::string> refusal;
        if (take_embedded_document(load, search, path, refusal)) return load;
        if (refusal) return make_error(*refusal);
    }
    auto image = decode_image_file(fd, size, &load.picture_unread);
    if (!image.ok()) return make_error(fmt::format("Could not read the image: {}", image.error()));
    load.document = document_from_image(std::move(image).value(), path);
    return load;
}

Result<bool> holds_document_chunk(int fd, std::uint64_t size) {
    // Only the signature, each chunk's header and a text chunk's keyword are
    // read; the walk seeks past everything else. A read that fails, or finds
    // the file shorter than it was, leaves the answer open.
    int failure = 0;
    auto read_at = [fd, &failure](std::uint8_t* out, std::size_t count, std::uint64_t offset) {
        std::size_t done = 0;
        while (done < count) {
            ssize_t n = ::pread(fd, out + done, count - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failure = n < 0 ? errno : EIO;
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    };
    auto unread = [&failure]() -> Result<bool> { return make_error(std::strerror(failure)); };
    std::uint8_t signature[8] = {};
    if (size < 20) return false;
    if (!read_at(signature, sizeof signature, 0)) return unread();
    if (!has_signature({signature, 8})) return false;
    std::uint64_t offset = 8;
    while (offset + 12 <= size) {
        std::uint8_t header[8] = {};
        if (!read_at(header, sizeof header, offset)) return unread();
        const std::uint64_t length = read_be32(header);
        const bool text_chunk = is_text_chunk(header + 4);
        // A document chunk cut off by the end of the file is still one: the
        // file holds (damaged) document data.
        const std::uint64_t available = std::min(length, size - offset - 8);
        if (text_chunk && available > kKeyword.size()) {
            std::array<std::uint8_t, kKeyword.size() + 1> keyword{};
            if (!read_at(keyword.data(), keyword.size(), offset + 8)) return unread();
            if (has_document_keyword(keyword.data(), static_cast<std::size_t>(available))) return true;
        }
        offset += 12 + length;
    }
    return false;
}

Result<LayeredPngLoad> load_layered_png_reporting(std::string_view path, std::span<const std::uint8_t> bytes) {
    LayeredPngLoad load;
    if (bytes.size() >= 20 && has_signature(bytes)) {
        ChunkSearch search = find_document_text(bytes);
        std::optional<std::string> refusal;
        if (take_embedded_document(load, search, path, refusal)) return load;
        if (refusal) return make_error(*refusal);
    }
    auto image = decode_image(bytes, &load.picture_unread);
    if (!image.ok()) return make_error(fmt::format("Could not read the image: {}", image.error()));
    load.document = document_from_image(std::move(image).value(), path);
    return load;
}

Result<Document> load_layered_png(std::string_view path, std::span<const std::uint8_t> bytes) {
    auto load = load_layered_png_reporting(path, bytes);
    if (!load.ok()) return make_error(load.error());
    return std::move(load.value().document);
}

}  // namespace tavorline
