#include "net/json_text.h"

#include "base/utf8.h"

namespace tavorline {


void append_json_escaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            char32_t code_point = 0;
            std::size_t length = decode_utf8(text, i, code_point);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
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
        if (pos >= json.size() || json[pos] != ':') continue;
        pos = skip_white_space(pos + 1);
        if (pos >= json.size() || json[pos] != '"') continue;
        std::size_t close = json.find('"', pos + 1);
        if (close == std::string_view::npos) continue;
        return std::string(json.substr(pos + 1, close - pos - 1));
    }
}

}  // namespace tavorline
