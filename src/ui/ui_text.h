#pragma once

// Texts keep their real characters; only what is drawn changes. The toolkit
// holds 16-bit glyphs, so a character beyond U+FFFF (an emoji) cannot reach a
// font: `ui_text` swaps each such character for the icon-font glyph nearest
// in meaning before the text is handed to a widget.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavorline {

// The drawable form of a text: emoji replaced by icon glyphs, emoji
// variation selectors dropped. Other texts come back unchanged.
std::string ui_text(std::string_view text);

// (emoji, icon code point) pairs that `ui_text` knows; other emoji become
// `kUnknownEmojiIcon`.
const std::vector<std::pair<char32_t, char16_t>>& emoji_icon_substitutes();
inline constexpr char16_t kUnknownEmojiIcon = 0xE436;  // smiley

// Characters of the 16-bit range that the text fonts lack, drawn as an icon.
const std::vector<std::pair<char16_t, char16_t>>& missing_glyph_icon_substitutes();

}  // namespace tavorline
