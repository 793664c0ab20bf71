/*
 * Converts between bytes and base64 text one block at a time, four characters for three bytes,
 * with both directions packing the block into the low 24 bits of an integer. The decoder's lookup
 * table is built at compile time from the alphabet the encoder indexes, so the two cannot
 * disagree. Decoding gives the whole result or an error, and a text it accepts is the one the
 * encoder writes for those bytes.
 */
#include "base/base64.h"

#include <algorithm>
#include <array>
#include <string>

namespace tavorline {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The table covers all 256 byte values, so a lookup by unsigned char stays in range. "=" keeps -1,
// so padding outside the counted last places fails like a foreign character.
constexpr std::array<std::int8_t, 256> make_decode_table() {
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table) entry = -1;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kDecodeTable = make_decode_table();

}  // namespace

Result<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    if (text.size() % 4 != 0) return make_error("base64 text length is not a multiple of 4");
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const std::size_t data_chars = last ? 4 - padding : 4;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            std::uint32_t value = 0;
            // A padded place adds six zero bits, so the shifts below are the same for a short
            // block.
            if (k < data_chars) {
                std::int8_t decoded = kDecodeTable[static_cast<unsigned char>(text[i + k])];
                if (decoded < 0) return make_error("base64 text holds a character outside its alphabet");
                value = static_cast<std::uint32_t>(decoded);
            }
            group = (group << 6) | value;
        }
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (data_chars >= 3) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (data_chars == 4) bytes.push_back(static_cast<std::uint8_t>(group));
        // Canonical form: the bits that padding drops are zero.
        if (data_chars == 3 && (group & 0xFF) != 0) return make_error("base64 padding is not canonical");
        // Two characters carry 12 bits and the byte takes 8: "QQ==" gives 0x410000 and passes,
        // "QR==" gives 0x411000 and is refused.
        if (data_chars == 2 && (group & 0xFFFF) != 0) return make_error("base64 padding is not canonical");
    }
    return bytes;
}

std::string encode_base64(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (count > 1) group |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (count > 2) group |= bytes[i + 2];
        text.push_back(kAlphabet[(group >> 18) & 63]);
        text.push_back(kAlphabet[(group >> 12) & 63]);
        text.push_back(count > 1 ? kAlphabet[(group >> 6) & 63] : '=');
        text.push_back(count > 2 ? kAlphabet[group & 63] : '=');
    }
    return text;
}

}  // namespace tavorline
