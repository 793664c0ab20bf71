/*
 * Walks UTF-8 text one sequence at a time to decode, check, count, cut, trim and escape it. A
 * sequence length of 0 marks a malformed byte; the functions that go on past one step by a single
 * byte, so the loop advances and valid text after it is found again. The escaping functions differ
 * in what they replace, and bytes_of_shown_text maps an edited terminal_safe text back to bytes.
 */
#include "base/utf8.h"

#include <vector>

namespace tavorline {

// Gives the number of bytes used, or 0 for a malformed sequence, in which case code_point is left
// as it was.
std::size_t decode_utf8(std::string_view text, std::size_t i, char32_t& code_point) {
    std::size_t length = utf8_sequence_length(text, i);
    if (length == 0) return 0;
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (length == 1) {
        code_point = byte(i);
        return 1;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. The bytes C3 A9 give 3, then 3 << 6 | 0x29, which is 0xE9.
    code_point = byte(i) & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) code_point = (code_point << 6) | (byte(i + k) & 0x3F);
    return length;
}

bool is_unicode_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The 0 for a malformed byte, for the end of the text and for any other character is what stops
// the loops in trim_white_space.
std::size_t white_space_length(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    char32_t code_point = 0;
    std::size_t length = decode_utf8(text, pos, code_point);
    return length != 0 && is_unicode_white_space(code_point) ? length : 0;
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t start = 0;
    while (std::size_t length = white_space_length(text, start)) start += length;
    text.remove_prefix(start);
    // From the end: a character is found by stepping back over continuation
    // bytes to its lead byte, so only the trailing white space is decoded.
    std::size_t end = text.size();
    while (end > 0) {
        std::size_t lead = end - 1;
        while (lead > 0 && end - lead < 4 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
        std::size_t length = white_space_length(text, lead);
        // The character must end exactly at `end`. In "a \x80" the step back from the stray byte
        // lands on the space, whose length 1 does not reach the end, so nothing is cut.
        if (length == 0 || lead + length != end) break;
        end = lead;
    }
    return text.substr(0, end);
}


bool is_valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = utf8_sequence_length(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

// Each malformed byte counts as one character. utf8_prefix steps the same way, so a count from
// here can be used as a limit there.
std::size_t utf8_length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        std::size_t length = utf8_sequence_length(text, i);
        i += length == 0 ? 1 : length;
    }
    return count;
}

// The cut falls between sequences, so a character is never split; a count beyond the text gives
// all of it.
std::string_view utf8_prefix(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t taken = 0; i < text.size() && taken < count; ++taken) {
        std::size_t length = utf8_sequence_length(text, i);
        i += length == 0 ? 1 : length;
    }
    return text.substr(0, i);
}

// The caller must pass a valid code point, as the range is not checked here. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A backslash in the input is copied unchanged, so an escape in the result looks the same as those
// characters typed literally, and the result alone does not tell the original bytes.
std::string terminal_safe(std::string_view bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size());
    auto escape_byte = [&](unsigned char c) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t length = utf8_sequence_length(bytes, i);
        if (length == 0) {
            escape_byte(c);
            ++i;
        } else if (length == 1 && (c < 0x20 || c == 0x7f)) {
            if (c == '\n') out += "\\n";
            else if (c == '\r') out += "\\r";
            else if (c == '\t') out += "\\t";
            else escape_byte(c);
            ++i;
        } else if (length == 2 && c == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0) {
            out += "\\u00";
            out += kHex[static_cast<unsigned char>(bytes[i + 1]) >> 4];
            out += kHex[static_cast<unsigned char>(bytes[i + 1]) & 15];
            i += 2;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string terminal_safe_json(std::string_view json) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(json.size());
    auto escape_code = [&](unsigned code) {
        out += "\\u00";
        out += kHex[code >> 4];
        out += kHex[code & 15];
    };
    // Tracks whether the position is inside a JSON string, since a backslash escape is only legal
    // there. Outside one, a control character such as a newline becomes a space, which JSON allows
    // between tokens.
    bool in_string = false;
    for (std::size_t i = 0; i < json.size();) {
        const auto c = static_cast<unsigned char>(json[i]);
        std::size_t length = utf8_sequence_length(json, i);
        if (length == 0) {
            out += in_string ? "\\ufffd" : "\xef\xbf\xbd";
            ++i;
            continue;
        }
        if (length == 2 && c == 0xC2 && static_cast<unsigned char>(json[i + 1]) < 0xA0) {
            escape_code(static_cast<unsigned char>(json[i + 1]));
            i += 2;
            continue;
        }
        if (length == 1 && (c < 0x20 || c == 0x7f)) {
            if (in_string) escape_code(c);
            else out += ' ';
            ++i;
            continue;
        }
        if (c == '"') {
            in_string = !in_string;
        } else if (c == '\\' && in_string && i + 1 < json.size() && json[i + 1] > ' ' && json[i + 1] < 0x7f) {
            // The escaped character is copied with its backslash, so an
            // escaped quote does not end the string.
            out += json.substr(i, 2);
            i += 2;
            continue;
        }
        out.append(json.substr(i, length));
        i += length;
    }
    return out;
}

// Unlike terminal_safe, this leaves control characters as they are and escapes only the malformed
// bytes.
std::string escape_malformed_bytes(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() + 8);
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = utf8_sequence_length(bytes, i);
        if (length == 0) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

// Each malformed byte becomes its own U+FFFD, so two bad bytes in a row give two of them.
std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = utf8_sequence_length(bytes, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

// Pieces that still match at the start and end of the typed text return their raw bytes, and the
// middle is taken as typed. With the bytes "caf\xe9.png" and the shown text edited to end in
// ".jpg", the first five pieces and the final "g" are kept and "jp" is the middle, so the byte E9
// survives the edit.
std::string bytes_of_shown_text(std::string_view bytes, std::string_view typed) {
    // The shown text piece by piece: a character as it is, or one control
    // character or malformed byte as its escape. A piece is kept whole or
    // not at all.
    struct Piece {
        std::string_view raw;
        std::string shown;
    };
    std::vector<Piece> pieces;
    bool escaped = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8_sequence_length(bytes, i);
        const std::string_view raw = bytes.substr(i, length == 0 ? 1 : length);
        pieces.push_back({raw, terminal_safe(raw)});
        escaped = escaped || pieces.back().shown != raw;
        i += raw.size();
    }
    // With nothing escaped, the shown text equals the bytes, so the typed text is already the
    // answer.
    if (!escaped) return std::string(typed);
    std::size_t first = 0;  // pieces kept at the start
    std::size_t from = 0;   // where the typed middle starts
    while (first < pieces.size() && typed.substr(from).starts_with(pieces[first].shown)) {
        from += pieces[first++].shown.size();
    }
    std::size_t last = pieces.size();  // pieces from here on kept at the end
    std::size_t to = typed.size();
    // Both limits keep the end from claiming what the start already took. If the bytes are E9 E9
    // and one shown escape is deleted, the start matches the remaining one and no typed text is
    // left for the second piece, so a single E9 comes back.
    while (last > first && to - from >= pieces[last - 1].shown.size() &&
           typed.substr(0, to).ends_with(pieces[last - 1].shown)) {
        to -= pieces[--last].shown.size();
    }
    std::string out;
    out.reserve(typed.size());
    for (std::size_t i = 0; i < first; ++i) out.append(pieces[i].raw);
    out.append(typed.substr(from, to - from));
    for (std::size_t i = last; i < pieces.size(); ++i) out.append(pieces[i].raw);
    return out;
}

}  // namespace tavorline
