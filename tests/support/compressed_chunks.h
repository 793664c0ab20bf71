#pragma once

// A layered file as a tool that compresses PNG text chunks leaves it: the
// document chunk rewritten with its text compressed, either as an iTXt chunk
// with its compression flag set or as a zTXt chunk.

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavorline::testing {

enum class CompressedChunk { FlaggedITxt, ZTxt };

inline const char* compressed_chunk_name(CompressedChunk form) {
    return form == CompressedChunk::ZTxt ? "zTXt" : "iTXt with its compression flag";
}

// The file's bytes with its plain "Tavorline" iTXt chunk rewritten in `form`
// (the chunk's length and CRC made right). Throws when the file holds none.
inline std::string with_compressed_document_chunk(const std::string& file, CompressedChunk form) {
    auto be32 = [](const std::string& bytes, std::size_t at) {
        return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
               (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
               (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
               std::uint32_t{static_cast<unsigned char>(bytes[at + 3])};
    };
    auto put_be32 = [](std::string& out, std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
    };
    const std::string head("iTXtTavorline\0\0\0\0\0", 18);
    const std::size_t type_at = file.find(head);
    if (type_at == std::string::npos || type_at < 4) throw std::runtime_error("no plain document chunk");
    const std::size_t chunk_at = type_at - 4;
    const std::uint32_t length = be32(file, chunk_at);
    const std::string text = file.substr(type_at + head.size(), length - (head.size() - 4));

    uLongf packed_size = compressBound(static_cast<uLong>(text.size()));
    std::string packed(packed_size, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size, reinterpret_cast<const Bytef*>(text.data()),
                 static_cast<uLong>(text.size())) != Z_OK) {
        throw std::runtime_error("compress failed");
    }
    packed.resize(packed_size);

    std::string chunk = form == CompressedChunk::ZTxt ? std::string("zTXtTavorline\0\0", 15)
                                                      : std::string("iTXtTavorline\0\1\0\0\0", 18);
    chunk += packed;
    std::string out = file.substr(0, chunk_at);
    put_be32(out, static_cast<std::uint32_t>(chunk.size() - 4));
    out += chunk;
    put_be32(out, static_cast<std::uint32_t>(
                      crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()))));
    out += file.substr(chunk_at + 12 + length);
    return out;
}

}  // namespace tavorline::testing
