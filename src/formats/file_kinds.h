#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/path_name.h"

namespace tavorline {

// The kind of a file, from the lower-cased extension of its name.
enum class FileKind : std::uint8_t { Png, Jpeg, Gif, WebP, Tiff, Bmp, Ico, Svg, Html, Avif, Heic, Psd, Ai };

// The file name's extension after its last dot, ASCII letters lower-cased;
// nothing when there is no dot, the dot starts the name or the extension is
// not valid UTF-8. May be empty ("name.").
std::optional<std::string> path_extension(std::string_view path);

// The kind for a lower-cased extension, or nothing for an unknown one.
std::optional<FileKind> file_kind_from_extension(std::string_view extension);

// Every unknown or missing extension counts as PNG.
FileKind file_kind_from_path(std::string_view path);

// "PNG", "JPEG", …; the refused kinds "AVIF", "HEIC", "PSD" and "AI".
std::string_view file_kind_display_name(FileKind kind);

// AVIF, HEIC, PSD and AI: neither opened nor written.
bool is_refused_kind(FileKind kind);

// The kinds written by flattening the page into pixels.
bool is_raster_kind(FileKind kind);

}  // namespace tavorline
