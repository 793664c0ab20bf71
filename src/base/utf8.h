#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavorline {

// Length of the well-formed UTF-8 sequence at text[i] (1 for ASCII), or 0
// when it is malformed (no overlong forms, no surrogates).
inline std::size_t utf8_sequence_length(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    }
    return length;
}

// Decodes the well-formed scalar at text[i]; returns its byte length, or 0
// for a malformed sequence.
std::size_t decode_utf8(std::string_view text, std::size_t i, char32_t& code_point);

// True for the characters with the Unicode White_Space property.
bool is_unicode_white_space(char32_t c);

// Byte length of the Unicode White_Space character at text[pos], 0 if none.
std::size_t white_space_length(std::string_view text, std::size_t pos);

// The text without leading and trailing Unicode white space.
std::string_view trim_white_space(std::string_view text);

// 0..15 for an ASCII hexadecimal digit, -1 for anything else.
inline int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool is_valid_utf8(std::string_view text);

// Number of Unicode scalar values; each byte of a malformed sequence counts as one.
std::size_t utf8_length(std::string_view text);

// The longest prefix of at most `count` scalar values.
std::string_view utf8_prefix(std::string_view text, std::size_t count);

// Appends the UTF-8 encoding of a scalar value.
void append_utf8(std::string& out, char32_t code_point);

// The text with every malformed byte replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// The text as a terminal may show it: control characters (C0, DEL and the
// C1 range) written as escapes ("\n", "\r", "\t", "\x1b", "\u009b"), and every
// malformed byte as "\xNN", so that a name cannot add lines or reach the
// terminal as a command.
std::string terminal_safe(std::string_view bytes);

// A JSON text as a terminal may show it, and still the same JSON: what JSON
// lets stand raw in a string but a terminal may take as a command (DEL and
// the C1 range) is written as a \u escape, as are control bytes inside a
// string; whitespace between values becomes a space and a malformed byte
// U+FFFD, so that the text stays one line of valid UTF-8.
std::string terminal_safe_json(std::string_view json);

// The text with every malformed byte written as "\xNN" and nothing else
// changed: how the workspace's list of left-out documents keeps a name.
std::string escape_malformed_bytes(std::string_view bytes);

// The bytes meant by a text typed over `terminal_safe(bytes)`: what
// it still holds of that shown text, at its start and at its end, gives back
// the bytes shown there; what lies between is taken as typed (an escape that
// the shown text did not hold there is those characters, not a byte).
std::string bytes_of_shown_text(std::string_view bytes, std::string_view typed);

}  // namespace tavorline
