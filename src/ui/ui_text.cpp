/*
 * Prepares UTF-8 text for drawing by swapping four-byte characters for icon glyphs and dropping
 * U+FE0F. ui_text first reports the original text to note_drawn_glyphs, then returns a plain copy
 * if a quick scan finds nothing to replace; otherwise it rebuilds the text in one pass.
 */
#include "ui/ui_text.h"

#include <algorithm>

#include "ui/fonts.h"

namespace tavorline {

namespace {

// The codepoint's size picks one to four bytes; the icon 0xE598 takes three, EE 96 98.
void append_utf8(std::string& out, char32_t codepoint) {
    if (codepoint < 0x80) {
        out.push_back(static_cast<char>(codepoint));
    } else if (codepoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codepoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    } else if (codepoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codepoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codepoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codepoint & 0x3F)));
    }
}

// Looks only for bytes that may need work, so ordinary text skips the decoding loop.
bool needs_substitution(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0xF0) return true;                       // a four-byte sequence
        if (byte == 0xEF && i + 2 < text.size() &&           // U+FE0F
            static_cast<unsigned char>(text[i + 1]) == 0xB8 && static_cast<unsigned char>(text[i + 2]) == 0x8F) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Searched from start to end for each four-byte character, which suits a short table.
const std::vector<std::pair<char32_t, char16_t>>& emoji_icon_substitutes() {
    static const std::vector<std::pair<char32_t, char16_t>> table = {
        {0x1F308, 0xE598},  // rainbow
        {0x1F4CB, 0xE198},  // clipboard with text
        {0x1F4CC, 0xE3E2},  // push pin
        {0x1F5D1, 0xE4A6},  // waste bin
    };
    return table;
}

// Not applied by ui_text: U+29C9 takes three bytes (E2 A7 89) and is copied there unchanged.
const std::vector<std::pair<char16_t, char16_t>>& missing_glyph_icon_substitutes() {
    static const std::vector<std::pair<char16_t, char16_t>> table = {
        {0x29C9, 0xE1CA},  // two joined squares: the two-sheets copy glyph
    };
    return table;
}

std::string ui_text(std::string_view text) {
    note_drawn_glyphs(text);
    if (!needs_substitution(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // Requires all four bytes to be present, so nothing is read past the end; a cut-off
        // sequence is copied byte by byte below. F0 9F 8C 88 gives 0x1F000 + 0x300 + 0x08 =
        // 0x1F308, the rainbow.
        if (byte >= 0xF0 && byte <= 0xF4 && i + 4 <= text.size()) {
            char32_t codepoint = (static_cast<char32_t>(byte & 0x07) << 18) |
                                 (static_cast<char32_t>(text[i + 1] & 0x3F) << 12) |
                                 (static_cast<char32_t>(text[i + 2] & 0x3F) << 6) |
                                 static_cast<char32_t>(text[i + 3] & 0x3F);
            const auto& table = emoji_icon_substitutes();
            auto found = std::find_if(table.begin(), table.end(),
                                      [codepoint](const auto& entry) { return entry.first == codepoint; });
            // A four-byte character that is not in the table still becomes an icon, the common one
            // for unknown emoji.
            append_utf8(out, found != table.end() ? found->second : kUnknownEmojiIcon);
            i += 4;
            continue;
        }
        // U+FE0F only asks for the emoji form of the character before it and has no picture of its
        // own, so its three bytes are left out.
        if (byte == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xB8 &&
            static_cast<unsigned char>(text[i + 2]) == 0x8F) {
            i += 3;
            continue;
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

}  // namespace tavorline
