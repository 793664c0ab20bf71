#pragma once

// Texts from outside the program (file names, replies, clipboard, network
// text) can be of any length. The toolkit lays a wrapped run out as one
// vertex reservation (with 16-bit indices it aborts past about 16,000
// glyphs) and a text field reserves vertices for its whole line every frame.
// Such texts are therefore shown through `capped_text`, which draws at most
// 64 KiB in pieces of at most 2,000 characters (pieces out of view are only
// measured) and names how much was left out, and edited through
// `capped_input_text`, which holds its text to 64 KiB.

#include <imgui.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavorline {

inline constexpr std::size_t kCappedTextShownBytes = 64 * 1024;
inline constexpr std::size_t kCappedTextPieceCharacters = 2000;
inline constexpr std::size_t kCappedFieldBytes = 64 * 1024;

// How a text is cut for showing: the pieces (views into the text, together
// its first at most `shown_bytes` bytes) and the characters left out.
struct CappedTextPieces {
    std::vector<std::string_view> pieces;
    std::size_t hidden_characters = 0;
};

// Cuts on character boundaries only. A piece ends after its last line break
// or, failing that, its last space when one lies in its second half, so
// that cuts rarely fall inside a word.
CappedTextPieces capped_text_pieces(std::string_view text, std::size_t shown_bytes = kCappedTextShownBytes,
                                    std::size_t piece_characters = kCappedTextPieceCharacters);

// "… ({} more characters)".
std::string capped_text_rest_label(std::size_t hidden_characters);

struct CappedTextStyle {
    bool wrap = true;                 // wrap at the right edge of the available region
    float right_margin = 0.0f;        // wrap this far inside that edge
    std::optional<ImVec4> color;      // the style's text colour when unset
    ImFont* font = nullptr;           // the current font when unset
    const char* copy_menu_id = nullptr;  // when set, a right-click offers "Copy" of the whole text
};

// Draws the text unformatted as described above. With a copy menu id, the
// pieces share one context menu whose "Copy" puts the whole text, not only
// what is shown, on the clipboard.
void capped_text(std::string_view text, const CappedTextStyle& style = {});

struct CappedFieldResult {
    bool edited = false;    // the text changed in this frame
    bool cut = false;       // an edit (usually a paste) was cut to the cap in this frame
    bool entered = false;   // Enter was pressed as the field lost focus
    bool active = false;    // the field has the keyboard focus
};

// A text field on `text`, held to `cap` bytes. While its text is selected
// no caret is drawn beside the selection. An edit that would make it
// longer keeps the start of what was inserted and drops the rest (`cut`); a
// longer text handed in is cut to the cap (also `cut`). Single line unless
// `multiline_size` is given. `hint` shows while the field is empty (single
// line only). Characters typed in the frame in which the field takes the
// keyboard (from Tab, or as its window opens) reach it in its next frame.
CappedFieldResult capped_input_text(const char* id, std::string& text, const char* hint = nullptr,
                                    ImGuiInputTextFlags flags = 0, std::optional<ImVec2> multiline_size = std::nullopt,
                                    std::size_t cap = kCappedFieldBytes);

// Holds the characters of the frame in which `field` takes the keyboard
// (the toolkit drops them) and hands them to it in its next frame; for a
// field drawn without `capped_input_text`. Call every frame the field is
// drawn, before it.
void pass_on_characters_of_the_taking_frame(ImGuiID field);

// `text` whole when it is at most `width` wide in `font` at `size` (the
// current font and its size when unset), else the most whole characters
// that fit before "…" ("…" alone when none do): a cut never falls through
// a glyph.
std::string fitted_text(std::string_view text, float width, ImFont* font = nullptr, float size = 0.0f);

// A label of `text` cut by `fitted_text` to `width` (to the rest of the line
// when `width` is 0 or less), in `colour` when given. A label that was cut
// shows the whole text as its tooltip while hovered. True when cut.
bool fitted_label(std::string_view text, float width = 0.0f, std::optional<ImVec4> colour = std::nullopt);

// The text cut to at most `cap` bytes on a character boundary.
std::string_view cut_to_cap(std::string_view text, std::size_t cap);

}  // namespace tavorline
