#include "formats/layered_png.h"

#include <array>
#include <cstring>
#include <optional>

#include <fmt/format.h>

#include "base/utf8.h"
#include "doc/document.h"
#include "doc/document_json.h"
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

constexpr std::array<std::uint32_t, 256> make_crc_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = make_crc_table();

std::uint32_t crc_update(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return crc;
}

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
};

// Walks the chunks for the first usable document text. CRCs are not checked
// and IEND does not stop the walk.
ChunkSearch find_document_text(std::span<const std::uint8_t> bytes) {
    ChunkSearch search;
    std::uint64_t offset = 8;
    const std::uint64_t size = bytes.size();
    while (offset + 12 <= size) {
        const std::uint8_t* chunk = bytes.data() + offset;
        std::uint64_t length = read_be32(chunk);
        bool text_chunk = std::memcmp(chunk + 4, "iTXt", 4) == 0 || std::memcmp(chunk + 4, "tEXt", 4) == 0;
        if (offset + 12 + length > size) {
            // A document chunk cut off by the end of the file is damage, not absence.
            std::size_t available = static_cast<std::size_t>(size - offset - 8);
            if (text_chunk && has_document_keyword(chunk + 8, available)) search.saw_document_keyword = true;
            return search;
        }
        const std::uint8_t* data = chunk + 8;
        const std::uint8_t* end = data + length;
        if (text_chunk && length > 0 && has_document_keyword(data, static_cast<std::size_t>(length))) {
            search.saw_document_keyword = true;
            auto as_text = [](const std::uint8_t* from, const std::uint8_t* to) {
                return std::string_view(reinterpret_cast<const char*>(from), static_cast<std::size_t>(to - from));
            };
            if (chunk[4] == 't') {
                search.text = as_text(data + kKeyword.size() + 1, end);
                return search;
            }
            if (length < 12) return search;
            if (length > 12) {
                std::uint8_t compressed = data[10];
                const std::uint8_t* language_end = find_zero(data + 12, end);
                if (language_end && language_end + 1 < end) {
                    const std::uint8_t* translated_end = find_zero(language_end + 1, end);
                    if (translated_end && compressed == 0) {
                        search.text = as_text(translated_end + 1, end);
                        return search;
                    }
                }
            }
        }
        offset += 12 + length;
    }
    return search;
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

Result<FileBytes> embed_document_chunk(std::span<const std::uint8_t> png, std::string_view json) {
    if (!has_signature(png)) return make_error("Layered save expected a PNG file");
    if (json.size() > kMaxChunkData - kChunkPrefix) {
        return make_error(layered_encode_error("the document is too large for one PNG chunk"));
    }
    std::uint64_t offset = 8;
    bool found = false;
    while (offset + 12 <= png.size()) {
        if (std::memcmp(png.data() + offset + 4, "IEND", 4) == 0) {
            found = true;
            break;
        }
        std::uint64_t next = offset + 12 + read_be32(png.data() + offset);
        if (next <= offset || next > png.size()) break;
        offset = next;
    }
    if (!found) return make_error("PNG is missing its IEND chunk");

    std::uint32_t data_length = static_cast<std::uint32_t>(kChunkPrefix + json.size());
    FileBytes out;
    out.reserve(png.size() + 12 + data_length);
    out.insert(out.end(), png.begin(), png.begin() + static_cast<std::ptrdiff_t>(offset));
    put_be32(out, data_length);
    std::size_t type_at = out.size();
    out.insert(out.end(), {'i', 'T', 'X', 't'});
    out.insert(out.end(), kKeyword.begin(), kKeyword.end());
    out.insert(out.end(), 5, 0);
    out.insert(out.end(), json.begin(), json.end());
    put_be32(out, ~crc_update(0xffffffffu, out.data() + type_at, out.size() - type_at));
    out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(offset), png.end());
    return out;
}

Document document_from_image(RgbaImage image, std::string_view path) {
    float width = static_cast<float>(image.width);
    float height = static_cast<float>(image.height);
    Document doc = new_default_document(width, height);
    auto name = path_file_name(path);
    doc.name = name && is_valid_utf8(*name) ? *name : "Imported";
    Bitmap bitmap;
    bitmap.at = {0.0f, 0.0f};
    bitmap.size = {width, height};
    bitmap.pixel_size = {width, height};
    bitmap.pixels = std::move(image.pixels);
    Obj object = new_object(std::move(bitmap), std::nullopt, std::nullopt);
    object.name = "Bitmap";
    Page& page = current_page_mut(doc);
    page.layers.front().objects.push_back(std::move(object));
    sync_current_state(page);
    return doc;
}

Result<LayeredPngLoad> load_layered_png_reporting(std::string_view path, std::span<const std::uint8_t> bytes) {
    LayeredPngLoad load;
    if (bytes.size() >= 20 && has_signature(bytes)) {
        ChunkSearch search = find_document_text(bytes);
        if (search.text && !search.text->empty()) {
            auto parsed = deserialize_document(*search.text);
            if (parsed.ok()) {
                Document doc = std::move(parsed).value();
                doc.file_path = std::string(path);
                auto name = path_file_name(path);
                if (name && is_valid_utf8(*name)) doc.name = *name;
                doc.current_page = std::min(doc.current_page, doc.pages.size() - 1);
                doc.dirty = false;
                load.document = std::move(doc);
                return load;
            }
        }
        load.document_chunk_unusable = search.saw_document_keyword;
    }
    auto image = decode_image(bytes);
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
