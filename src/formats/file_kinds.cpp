/*
 * Maps file names to file kinds and answers simple questions about a kind. path_extension cuts out
 * and lowercases the extension, which file_kind_from_extension then looks up in one table; the
 * remaining functions work on the kind itself.
 */
#include "formats/file_kinds.h"

#include <array>
#include <utility>
#include <vector>

#include "base/utf8.h"

namespace tavorline {

namespace {

// Entries are lowercase and without the dot, because the lookup compares them exactly. Several
// spellings may share a kind.
constexpr std::array<std::pair<std::string_view, FileKind>, 20> kExtensions{{
    {"png", FileKind::Png},   {"jpg", FileKind::Jpeg},   {"jpe", FileKind::Jpeg}, {"jpeg", FileKind::Jpeg},
    {"gif", FileKind::Gif},   {"webp", FileKind::WebP},  {"tif", FileKind::Tiff}, {"tiff", FileKind::Tiff},
    {"bmp", FileKind::Bmp},   {"ico", FileKind::Ico},    {"svg", FileKind::Svg},  {"htm", FileKind::Html},
    {"html", FileKind::Html}, {"avif", FileKind::Avif},  {"avifs", FileKind::Avif}, {"heic", FileKind::Heic},
    {"heif", FileKind::Heic}, {"psd", FileKind::Psd},    {"psb", FileKind::Psd},  {"ai", FileKind::Ai},
}};

}  // namespace

std::optional<std::string> path_extension(std::string_view path) {
    auto name = path_file_name(path);
    if (!name) return std::nullopt;
    std::size_t dot = name->rfind('.');
    // A dot in first place marks a hidden file's name, not an extension: ".png" has none. "out."
    // passes and yields an empty one.
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    std::string extension = name->substr(dot + 1);
    if (!is_valid_utf8(extension)) return std::nullopt;
    for (char& c : extension) {
        // Changes ASCII letters alone, so "Photo.PNG" gives "png" and other UTF-8 bytes stay as
        // they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

std::optional<FileKind> file_kind_from_extension(std::string_view extension) {
    for (const auto& [text, kind] : kExtensions) {
        if (text == extension) return kind;
    }
    return std::nullopt;
}

// Falls back to PNG for a missing or unknown extension, where written_kind_of reports an error.
FileKind file_kind_from_path(std::string_view path) {
    auto extension = path_extension(path);
    if (!extension) return FileKind::Png;
    return file_kind_from_extension(*extension).value_or(FileKind::Png);
}

std::string_view file_kind_display_name(FileKind kind) {
    switch (kind) {
        case FileKind::Png: return "PNG";
        case FileKind::Jpeg: return "JPEG";
        case FileKind::Gif: return "GIF";
        case FileKind::WebP: return "WebP";
        case FileKind::Tiff: return "TIFF";
        case FileKind::Bmp: return "BMP";
        case FileKind::Ico: return "ICO";
        case FileKind::Svg: return "SVG";
        case FileKind::Html: return "HTML";
        case FileKind::Avif: return "AVIF";
        case FileKind::Heic: return "HEIC";
        case FileKind::Psd: return "PSD";
        case FileKind::Ai: return "AI";
    }
    return "PNG";
}

bool is_refused_kind(FileKind kind) {
    return kind == FileKind::Avif || kind == FileKind::Heic || kind == FileKind::Psd || kind == FileKind::Ai;
}

// Relies on the order of the enum: raster kinds must stand no later than Ico, and others after it.
bool is_raster_kind(FileKind kind) { return kind <= FileKind::Ico; }

}  // namespace tavorline
