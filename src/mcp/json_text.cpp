/*
 * Escapes text for JSON, trims Unicode white space and picks a string member out of JSON text by
 * searching for its key. Escaping and white space tests share one UTF-8 decoder, which reports a
 * malformed sequence as length 0, so bad bytes are replaced when escaping and count as non-blank
 * when trimming. Nothing here keeps state between calls.
 */
#include "mcp/json_text.h"

#include "base/utf8.h"

namespace tavorline {

namespace {

// Decodes the well-formed scalar at text[i]; returns its byte length, or 0
// for a malformed sequence.
std::size_t decode_scalar(std::string_view text, std::size_t i, char32_t& code_point) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    }
    // A stray continuation byte (0x80 to 0xBF) also gets length 2 here; the validity check below
    // turns it into 0.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (i + length > text.size() || !is_valid_utf8(text.substr(i, length))) return 0;
    // The mask keeps the lead byte's payload bits: for E2 82 AC the length is 3, 0x7F >> 3 is
    // 0x0F, and 2, then 0x82, then 0x20AC build up.
    code_point = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) code_point = (code_point << 6) | (byte(i + k) & 0x3F);
    return length;
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

}  // namespace

void append_json_escaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            char32_t code_point = 0;
            std::size_t length = decode_scalar(text, i, code_point);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                // Only one byte is skipped, so decoding resumes at the next byte and a valid
                // character right after a bad one survives.
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
}

std::string json_quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    append_json_escaped(out, text);
    out += '"';
    return out;
}

// Returns 0 at or past the end as well, which is what ends the callers' skipping loops.
std::size_t white_space_length(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    char32_t code_point = 0;
    std::size_t length = decode_scalar(text, pos, code_point);
    return length != 0 && is_white_space(code_point) ? length : 0;
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t start = 0;
    while (std::size_t length = white_space_length(text, start)) start += length;
    text.remove_prefix(start);
    // Scan forward, remembering where the last run of white space began.
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (std::size_t length = white_space_length(text, i)) {
            i += length;
        } else {
            // Stepping bytewise through a multi-byte character works because its continuation
            // bytes never decode as white space. For "a b  " `end` finishes at 3, keeping the
            // inner blank.
            ++i;
            end = i;
        }
    }
    return text.substr(0, end);
}

// The key is matched as raw text at any nesting depth, and the first match with a string value
// wins.
std::optional<std::string> json_string_field(std::string_view json, std::string_view key) {
    std::string needle;
    needle.reserve(key.size() + 2);
    needle += '"';
    needle += key;
    needle += '"';
    auto skip_white_space = [&](std::size_t pos) {
        while (std::size_t length = white_space_length(json, pos)) pos += length;
        return pos;
    };
    for (std::size_t from = 0;;) {
        std::size_t found = json.find(needle, from);
        if (found == std::string_view::npos) return std::nullopt;
        from = found + needle.size();
        std::size_t pos = skip_white_space(from);
        // A match without a colon is a value, not a key: in {"a":"id","id":"x"} the first "id" is
        // passed over and the search goes on behind it.
        if (pos >= json.size() || json[pos] != ':') continue;
        pos = skip_white_space(pos + 1);
        if (pos >= json.size() || json[pos] != '"') continue;
        std::size_t close = json.find('"', pos + 1);
        if (close == std::string_view::npos) continue;
        return std::string(json.substr(pos + 1, close - pos - 1));
    }
}

}  // namespace tavorline
