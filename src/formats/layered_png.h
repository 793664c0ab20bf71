#pragma once

// The editor's own file: a PNG of the flattened current page that carries the
// whole document as JSON in an uncompressed iTXt chunk "Tavorline" placed just
// before IEND. The reader decides by content and falls back to importing the
// picture as one bitmap.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"
#include "doc/model.h"
#include "formats/image_encode.h"

namespace tavorline {

// True when the file name, ASCII letters lower-cased, ends with ".lx.png".
bool is_layered_png_name(std::string_view file_name);

// "Could not encode layered project: {}".
std::string layered_encode_error(std::string_view writer_error);

// The PNG with the document chunk inserted before its IEND chunk. Errors:
// "Layered save expected a PNG file", "PNG is missing its IEND chunk", and a
// layered encode error when the text is too long for one chunk.
Result<FileBytes> embed_document_chunk(std::span<const std::uint8_t> png, std::string_view json);

// The same with the document's JSON text written straight into the chunk
// (one copy of the text, not two). A document that cannot be written gives
// its layered encode error before the picture is looked at, and one with a
// page its reader would refuse `oversized_page_write_refusal`'s text.
Result<FileBytes> layered_png_file(std::span<const std::uint8_t> png, const Document& doc);

// Why a document chunk in compressed form (zTXt, or an iTXt flagged
// compressed) gave no document: its text is not read.
inline constexpr std::string_view kCompressedDocumentChunk = "the document chunk is compressed";

struct LayeredPngLoad {
    Document document;
    // A "Tavorline" chunk was there but could not be read (truncated,
    // compressed, or not a valid document), so the picture was imported instead.
    bool document_chunk_unusable = false;
    // Why: the document reader's error with its position, or what was wrong
    // with the chunk itself.
    std::string document_chunk_error;
    // The picture came in only in part: the decoder's warning.
    std::string picture_unread;
};

// Opens the bytes as the embedded document or, failing that, as a picture.
// The path only names the document (and is its `file_path` when embedded).
// Errors: "Could not read the image: {}", and for a document of more than
// kMaxDocumentObjects objects "The document holds more than 1000000 objects,
// the most one document may hold; it was not opened", and for one with a page
// past the picture limits `oversized_page_refusal`'s text.
Result<LayeredPngLoad> load_layered_png_reporting(std::string_view path, std::span<const std::uint8_t> bytes);
Result<Document> load_layered_png(std::string_view path, std::span<const std::uint8_t> bytes);

// The same from an open regular file of `size` bytes, read as it is needed:
// the chunks' headers and the document chunk, or else the picture as it is
// decoded, so that the file is never held whole beside what it holds.
Result<LayeredPngLoad> load_layered_png_file(std::string_view path, int fd, std::uint64_t size);

// The open regular file of `size` bytes is a PNG holding a document chunk
// (whole or cut off by the end of the file), whatever its name: the file of a
// layered document. Only the chunks' headers and the text chunks' keywords
// are read, never the document text or the picture. The error is the
// system's text when a read failed or the file ended before `size` bytes:
// then it cannot tell.
Result<bool> holds_document_chunk(int fd, std::uint64_t size);

// A new document the size of the picture holding it as one bitmap object
// named "Bitmap", the document named after the path's file name
// (`document_name_from_path`, "Imported" without one). A picture with any pixel less than opaque gets a transparent
// page background.
Document document_from_image(RgbaImage image, std::string_view path);

}  // namespace tavorline
