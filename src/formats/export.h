#pragma once

// Turns a document into the bytes of a file chosen by the path's extension.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "doc/model.h"
#include "formats/file_kinds.h"
#include "formats/html_setup.h"
#include "formats/image_encode.h"

namespace tavorline {

// Largest canvas the export draws: 16384 × 16384 pixels.
inline constexpr std::uint64_t kMaxCanvasPixels = 16384ull * 16384ull;

// Longest page side converted to whole pixels (for a picture, a summary or
// a vector page): that of the largest picture opened.
inline constexpr float kMaxPageSide = 1048576.0f;

// Nothing when a page of that size converts to whole pixels, else why not:
// "The page size is not a finite number of pixels" or "The page of {}×{}
// pixels exceeds the limit of 1048576 pixels per side". Sizes come from
// files unchecked; every conversion of one asks here first.
Result<void> check_page_size(float width, float height);

// Why a document has a page larger than any picture a save could draw
// (check_decoded_size's limits, the page in whole pixels as a save draws it):
// "The document has a page of 16385×16385 pixels, more than the 268435456
// pixels a page may hold", or "… more than the 1048576 pixels a page side may
// have", or for a size that is not a number "The document has a page whose
// size is not a finite number of pixels". Every page counts, not only the
// current one. Nothing when all fit.
std::optional<std::string> oversized_page_reason(const Document& doc);

// The reader's refusal of such a document: the reason and "; it was not
// opened".
std::optional<std::string> oversized_page_refusal(const Document& doc);

// The layered writer's refusal of it, since no role could open the file:
// the reason and "; it was not written".
std::optional<std::string> oversized_page_write_refusal(const Document& doc);

// "Could not encode the file: {}".
std::string image_encode_error(std::string_view codec_error);

// The current page flattened: visible non-web layers, visible objects with
// their enabled drop shadows under them, over the page background.
Result<RgbaImage> flatten_current_page(const Document& doc);

// The picture a raster kind writes: flattened, scaled (0 and 100 mean full
// size) with Lanczos-3 and, for icons, fitted into 256 × 256.
Result<RgbaImage> export_picture(const Document& doc, FileKind kind, std::uint16_t scale_percent);

// The file's bytes; a ".lx.png" name also carries the whole document, and
// is refused for a document its reader would refuse
// (`oversized_page_write_refusal`), whichever page is current. Writes
// nothing. Without an HTML setup the HTML writer uses the default one. A
// name without an extension ("out", "out.", ".png") is refused unless
// `bare_name_kind` gives the kind to write it as.
Result<FileBytes> encode_document_by_extension(const Document& doc, std::string_view path,
                                               std::uint16_t scale_percent,
                                               const std::optional<HtmlSetup>& html_setup,
                                               std::optional<FileKind> bare_name_kind = std::nullopt);

// The name has an extension that names its kind (it may be one no writer knows).
bool has_extension(std::string_view path);

// The kind a file of this name is written as (`bare_name_kind` for a name
// without an extension), or why there is none: "Unsupported output
// extension: .xyz", or the refusal of a kind that is never written.
Result<FileKind> written_kind_of(std::string_view path, std::optional<FileKind> bare_name_kind = std::nullopt);

// The layered file of the document, its picture at the scale (100 is full
// size), whatever its name.
Result<FileBytes> encode_layered_document(const Document& doc, std::uint16_t scale_percent = 100);

// A save to the name keeps the whole document: a ".lx.png" name, or one
// without an extension, which a save writes as the layered file (the reader
// goes by content). Every other kind holds only a flattened picture of the
// current page, or no more than its vector outline.
bool keeps_whole_document(std::string_view path);

}  // namespace tavorline
