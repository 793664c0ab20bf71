/*
 * Checks the helpers that limit how much of a long text is drawn, fitted or accepted as input.
 * Splitting into pieces is tested on plain strings, while drawing, fitting and typing run inside a
 * harness frame, because ImGui's window and font calls need one in progress. The field tests pass
 * one string through successive frames, so the order of mouse, key and frame calls matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/utf8.h"
#include "ui/capped_text.h"
#include "ui_harness.h"

using namespace tavorline;
using tavorline::ui_test::UiHarness;

TEST(CappedText, PiecesCoverTheShownTextOnCharacterBoundaries) {
    struct Case {
        std::string text;
        // shown limits bytes, while piece limits characters and hidden counts them. For 25 letters
        // with 20 shown and 10 per piece, two pieces come out and 5 characters stay hidden.
        std::size_t shown, piece;
        std::size_t pieces, hidden;
    };
    std::string words;
    for (int i = 0; i < 300; ++i) words += "word ";  // 1,500 bytes
    std::string accents(3000, 'x');
    // Each pass writes two bytes and steps over one "x", so the string grows to 1,500 pairs of "é"
    // and "x", 4,500 bytes.
    for (std::size_t i = 0; i < accents.size(); i += 3) accents.replace(i, 1, "é");  // 2-byte characters
    const Case cases[] = {
        {"", 100, 10, 0, 0},
        {"short", 100, 10, 1, 0},
        {std::string(25, 'a'), 100, 10, 3, 0},
        {std::string(25, 'a'), 20, 10, 2, 5},
        {words, 100000, 400, 4, 0},
        {accents, 1001, 500, 0, 0},  // pieces counted below
    };
    for (const Case& c : cases) {
        CappedTextPieces cut = capped_text_pieces(c.text, c.shown, c.piece);
        std::string joined;
        for (std::string_view piece : cut.pieces) {
            EXPECT_TRUE(is_valid_utf8(piece) || !is_valid_utf8(c.text));
            EXPECT_LE(utf8_length(piece), c.piece);
            joined += piece;
        }
        EXPECT_LE(joined.size(), c.shown);
        EXPECT_EQ(c.text.substr(0, joined.size()), joined);
        EXPECT_EQ(cut.hidden_characters, utf8_length(std::string_view(c.text).substr(joined.size())));
        // A zero piece count skips the exact numbers, as for the empty text and the accents; the
        // checks above still apply to them.
        if (c.pieces) {
            EXPECT_EQ(cut.pieces.size(), c.pieces) << c.text.substr(0, 20);
            EXPECT_EQ(cut.hidden_characters, c.hidden);
        }
    }
    // Words are not split: every piece of the word list ends after a space.
    for (std::string_view piece : capped_text_pieces(words, 100000, 400).pieces) EXPECT_EQ(piece.back(), ' ');
    EXPECT_EQ(capped_text_rest_label(12), "… (12 more characters)");
}

TEST(CappedText, AMegabyteTextDrawsOnlyWhatIsInViewAndNamesTheRest) {
    UiHarness harness;
    std::string text;
    while (text.size() < 1024 * 1024) text += "lorem ipsum dolor sit amet ";
    std::size_t vertices = 0;
    float content_height = 0;
    harness.frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(500, 300));
        ImGui::Begin("reply", nullptr, ImGuiWindowFlags_NoDecoration);
        CappedTextStyle style;
        style.copy_menu_id = "reply_copy";
        capped_text(text, style);
        // Read before End, while the window is current. The cursor sits below the whole content,
        // including pieces that were not drawn.
        content_height = ImGui::GetCursorPosY();
        vertices = static_cast<std::size_t>(ImGui::GetWindowDrawList()->VtxBuffer.Size);
        ImGui::End();
    });
    // A glyph takes four vertices, so this allows about 10,000 glyphs. The 65,536 bytes shown hold
    // about 53,000 letters, which would need over 200,000 vertices.
    EXPECT_LT(vertices, 40000u) << "only the pieces in view are laid out as glyphs";
    EXPECT_GT(content_height, 300.0f * 10) << "pieces out of view still count with their height";
    CappedTextPieces cut = capped_text_pieces(text);
    // The text is ASCII, so its size in bytes is also its length in characters.
    EXPECT_EQ(cut.hidden_characters, text.size() - 64 * 1024);
}

namespace {

struct FieldFrame {
    CappedFieldResult result;
    ImVec2 centre;
};

// Draws the field for one frame and returns its result and screen centre. The text is a reference,
// so edits and cuts carry into the next call, and the constant window name and "##name" id let
// ImGui keep the focus between calls.
FieldFrame field_frame(UiHarness& harness, std::string& text, std::size_t cap) {
    FieldFrame out;
    harness.frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 200));
        ImGui::Begin("field", nullptr, ImGuiWindowFlags_NoDecoration);
        out.result = capped_input_text("##name", text, "hint", 0, std::nullopt, cap);
        ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        out.centre = ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2);
        ImGui::End();
    });
    return out;
}

}  // namespace

TEST(CappedField, APasteIsCutToTheCapAndReported) {
    UiHarness harness;
    std::string text = "ab";
    FieldFrame first = field_frame(harness, text, 10);
    // The first frame only locates the field. Press and release then get a frame each, so that
    // ImGui sees a full click.
    harness.move_mouse(first.centre);
    harness.set_mouse_button(0, true);
    field_frame(harness, text, 10);
    harness.set_mouse_button(0, false);
    EXPECT_TRUE(field_frame(harness, text, 10).result.active);

    ImGui::SetClipboardText("0123456789XYZ");
    harness.press_key(Key::V, {.ctrl = true});
    FieldFrame pasted = field_frame(harness, text, 10);
    EXPECT_TRUE(pasted.result.cut);
    EXPECT_TRUE(pasted.result.edited);
    // The cap of 10 leaves room for eight bytes after "ab", so "89XYZ" is dropped.
    EXPECT_EQ(text, "ab01234567");
    harness.io().KeyCtrl = false;
    EXPECT_FALSE(field_frame(harness, text, 10).result.cut) << "reported once, in the frame of the paste";

    // Enter ends the edit and is reported as the field loses focus.
    harness.press_key(Key::Enter);
    FieldFrame entered = field_frame(harness, text, 10);
    EXPECT_TRUE(entered.result.entered);
    EXPECT_FALSE(entered.result.active);
}

TEST(CappedField, ALongerTextHandedInIsCutOnACharacterBoundary) {
    UiHarness harness;
    std::string text = "aé" + std::string(20, 'z');  // "é" is bytes 1..2
    // A cap of 2 falls between the two bytes of "é", so the cut moves back and keeps only "a".
    // Drawing the field is enough to cause it, without a click or key.
    FieldFrame frame = field_frame(harness, text, 2);
    EXPECT_TRUE(frame.result.cut);
    EXPECT_EQ(text, "a");
    EXPECT_EQ(cut_to_cap("abc", 5), "abc");
}

// A text that fits is kept whole; a longer one keeps the most whole
// characters that fit before "…", never part of one, and never a trailing
// space before the ellipsis.
TEST(CappedText, FittedTextCutsBeforeAnEllipsis) {
    UiHarness ui;
    ui.frame([] {
        ImFont* font = ImGui::GetFont();
        const float size = ImGui::GetFontSize();
        auto width = [&](const std::string& text) { return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str()).x; };
        std::string long_text(20000, 'm');
        long_text += "end";
        struct Case {
            std::string text;
            float width;
        };
        const Case cases[] = {
            {"Optimize", width("Optimize")},       // exactly fits
            {"Optimize", width("Optimize") - 1},  // one pixel short
            {"Pages States", width("Pages S\u2026") + 0.5f},
            {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", width("\u00e9\u00e9\u00e9")},  // two-byte characters
            {long_text, 200.0f},
            {"Behaviors", 1.0f},  // not even the ellipsis fits
        };
        for (const Case& c : cases) {
            const std::string fitted = fitted_text(c.text, c.width);
            const std::string_view text = c.text;
            if (width(c.text) <= c.width) {
                EXPECT_EQ(fitted, c.text);
                continue;
            }
            // The ellipsis is three bytes in UTF-8. Stopping on a shorter result keeps size() - 3
            // from wrapping round to a huge position, where substr would throw.
            ASSERT_GE(fitted.size(), 3u) << text.substr(0, 20);
            EXPECT_EQ(fitted.substr(fitted.size() - 3), "\u2026");
            const std::string kept = fitted.substr(0, fitted.size() - 3);
            EXPECT_TRUE(is_valid_utf8(kept));
            EXPECT_EQ(text.substr(0, kept.size()), kept);
            EXPECT_TRUE(kept.empty() || kept.back() != ' ');
            // An ellipsis left alone may be wider than the room, as for "Behaviors" at one pixel,
            // so the width is checked only when some text was kept.
            if (!kept.empty()) {
                EXPECT_LE(width(fitted), c.width) << kept;
            }
            // One character more would not have fitted.
            const std::size_t more = utf8_length(kept) + 1;
            // "Pages S…" keeps seven characters, so eight are tried here, and "Pages St…" must be
            // too wide.
            if (more < utf8_length(text)) {
                const std::string longer = std::string(utf8_prefix(text, more)) + "\u2026";
                EXPECT_GT(width(longer), c.width) << kept;
            }
        }
        EXPECT_EQ(fitted_text("Pages States", width("Pages S\u2026") + 0.5f), "Pages S\u2026");
    });
}
