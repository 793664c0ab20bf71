#pragma once

// Helpers shared by the file and format tests: pictures, PNG chunks and a
// scratch folder removed after each test.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/rasterize.h"
#include "../support/scratch.h"

namespace tavorline::testing {

// A picture whose every pixel differs, with alpha from opaque to clear.
inline RgbaImage test_pattern(std::uint32_t width, std::uint32_t height) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            image.pixels.push_back(static_cast<std::uint8_t>(x * 37 + y * 11));
            image.pixels.push_back(static_cast<std::uint8_t>(200 - x * 13));
            image.pixels.push_back(static_cast<std::uint8_t>(y * 29 + 7));
            image.pixels.push_back(static_cast<std::uint8_t>(255 - ((x + y * width) * 17) % 256));
        }
    }
    return image;
}

inline std::uint32_t crc32_of(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void put_be32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One PNG chunk with its length and a correct CRC.
inline std::vector<std::uint8_t> png_chunk(const std::string& type, const std::string& data) {
    std::vector<std::uint8_t> out;
    put_be32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put_be32(out, crc32_of(out.data() + 4, out.size() - 4));
    return out;
}

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes_to(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("could not write the fixture " + path.string());
}

// A fresh folder under the system temporary folder (or another), removed
// with the object.
struct ScratchFolder {
    std::filesystem::path path;
    explicit ScratchFolder(const std::filesystem::path& base = std::filesystem::temp_directory_path()) {
        path = make_scratch_folder(base, "tavorline-test");
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

}  // namespace tavorline::testing
