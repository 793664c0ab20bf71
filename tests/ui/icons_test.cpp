/*
 * Tests the icon table, the fonts baked for the interface and the buttons that draw icons. Glyph
 * coverage is read straight from the font objects, while the look of rows and buttons is judged
 * from the vertices they add to a draw list. The last group works on a font atlas of its own and
 * follows a character the bakes lack: drawing it notes it and asks for another frame,
 * add_noted_glyphs then builds the atlas again between frames, and later frames find the glyph and
 * ask for nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "menus/menu_rows.h"
#include "ui/fonts.h"
#include "ui/icons.h"
#include "ui/painter_colors.h"
#include "ui/ui_text.h"
#include "ui_harness.h"

using namespace tavorline;

TEST(Icons, TableMapsRolesToGlyphs) {
    EXPECT_EQ(kIconCodepoints[0], 0xE236);
    EXPECT_EQ(kIconCodepoints[70], 0xE1D0);
    // Pairs of icon numbers that share one glyph. The strings are compared by content, so the two
    // numbers need not return the same pointer.
    const std::pair<Icon, Icon> shared[] = {{26, 25}, {38, 37}, {48, 47}, {50, 49}, {51, 9},
                                            {52, 10}, {40, 17}, {41, 12}, {45, 8},  {60, 1}};
    for (auto [icon, same] : shared) EXPECT_STREQ(icon_glyph(icon), icon_glyph(same)) << int(icon);
    // The code point's top four bits follow the three-byte marker in EE, the next six give 88 and
    // the last six B6.
    EXPECT_STREQ(icon_glyph(0), "\xEE\x88\xB6");  // U+E236 in UTF-8

    EXPECT_EQ(panel_kind_icon(PanelKind::Optimize), 40);
    EXPECT_EQ(panel_kind_icon(PanelKind::Layers), 60);
    EXPECT_EQ(panel_kind_icon(PanelKind::Behaviors), 16);
    EXPECT_EQ(shape_icon(Shape{Ellipse{}}), 27);
    EXPECT_EQ(shape_icon(Shape{Group{}}), 45);
}

TEST(Icons, EveryIconHasAGlyphInTheIconFont) {
    // Pins the embedded font to an exact byte count, so exchanging the font data makes this fail
    // and the code points below have to be looked at again.
    EXPECT_EQ(icon_font_data().size(), 488636u);
    const UiFonts& fonts = ui_test::shared_fonts().fonts;
    ASSERT_NE(fonts.icons, nullptr);
    EXPECT_STREQ(fonts.icons->ConfigData->Name, kIconFontName);
    for (char16_t point : kIconCodepoints) {
        // The lookup without fallback returns null for a missing glyph. FindGlyph would hand back
        // the font's replacement glyph and hide the gap.
        EXPECT_NE(fonts.icons->FindGlyphNoFallback(point), nullptr) << std::hex << int(point);
    }
}

TEST(Fonts, TextFontsCoverTheCharactersOfTheInterface) {
    // Every non-ASCII character the interface's texts use.
    const char16_t characters[] = {
        u'¡', u'¢', u'£', u'¥', u'§', u'©', u'«', u'®', u'°', u'±', u'²', u'µ', u'¶', u'·', u'»', u'×', u'é', u'÷',
        u'Δ', u'Σ', u'Ω', u'α', u'ε', u'θ', u'π', u'σ', u'φ', u'–', u'—', u'†', u'‡', u'•', u'…', u'‰', u'′', u'›',
        u'₀', u'₁', u'€', u'™', u'←', u'↑', u'→', u'↓', u'↔', u'↖', u'↗', u'↘', u'↙', u'↦', u'↻', u'⇄', u'⇒',
        u'−', u'∞', u'≈', u'≠', u'≡', u'≤', u'≥', u'⊘', u'⋯', u'⌈', u'⌉', u'⌊', u'⌋', u'╱', u'▸', u'▾', u'◉', u'◊',
        u'○', u'●', u'★', u'☆', u'♠', u'♣', u'♥', u'♦', u'⚙', u'✓', u'✕', u'⧉',
    };
    const UiFonts& fonts = ui_test::shared_fonts().fonts;
    for (ImFont* font : {fonts.body, fonts.button, fonts.small, fonts.heading, fonts.bold}) {
        for (char16_t character : characters) {
            const ImFontGlyph* glyph = font->FindGlyphNoFallback(character);
            // Two ways to lack a character are caught: no glyph at all, and an entry that is
            // merely the font's replacement glyph.
            EXPECT_TRUE(glyph && glyph != font->FallbackGlyph)
                << font->ConfigData->Name << " lacks U+" << std::hex << int(character);
        }
    }
    // The one the text fonts lack is drawn with the two-sheets icon.
    EXPECT_EQ(fonts.body->FindGlyph(u'⧉'), fonts.body->FindGlyph(kIconCodepoints[6]));
}

TEST(Fonts, EveryFontCarriesThePunctuationTextsUse) {
    const char16_t punctuation[] = {u'—', u'–', u'…', u'×', u'°', u'·', u'•', u'←', u'↑', u'→', u'↓', u'↗'};
    const UiFonts& fonts = ui_test::shared_fonts().fonts;
    // A shorter list of characters than in the test above, but asked of more fonts: the title,
    // banner, monospace and ruler fonts and the canvas sizes are included.
    std::vector<ImFont*> every = {fonts.body,      fonts.button,     fonts.small,     fonts.caption, fonts.heading,
                                  fonts.bold,      fonts.title,      fonts.large_bold, fonts.banner, fonts.monospace,
                                  fonts.monospace_small, fonts.ruler};
    every.insert(every.end(), fonts.canvas.begin(), fonts.canvas.end());
    for (ImFont* font : every) {
        ASSERT_NE(font, nullptr);
        for (char16_t character : punctuation) {
            const ImFontGlyph* glyph = font->FindGlyphNoFallback(character);
            EXPECT_TRUE(glyph && glyph != font->FallbackGlyph)
                << font->ConfigData->Name << " lacks U+" << std::hex << int(character);
        }
    }
}

// A glyph drawn smaller than its bake can fall between two rows of pixels:
// the caption "Drop Shadow — 5px · 45° · blur 5" then showed a gap for its
// dash. Every glyph quad of the menu rows must cover a pixel centre.
TEST(Fonts, MenuRowsDrawEveryGlyphOfTheirPunctuation) {
    ui_test::UiHarness ui;
    const Palette palette = dark_palette();
    std::vector<std::string> missed;
    int quads = 0;
    ui.frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(600, 200));
        ImGui::Begin("menu rows");
        ImDrawList* painter = ImGui::GetWindowDrawList();
        // The window's own frame and title are already in the list by now and are not made of
        // quads throughout, so the walk in steps of four has to begin after them.
        const int from = painter->VtxBuffer.Size;
        MenuNav nav;
        menu_label(palette, "  Drop Shadow — 5px · 45° · blur 5 … → ×");
        menu_item(nav, palette, true, "HTML Setup… — ↗ · ×", "Ctrl+Alt+Shift+X … — ·");
        menu_item(nav, palette, false, "Repeat — Filter…", "");
        // Glyphs are quads of four vertices; the row highlights are quads too,
        // and a pixel tall or more.
        for (int i = from; i + 3 < painter->VtxBuffer.Size; i += 4) {
            float top = painter->VtxBuffer[i].pos.y, bottom = top;
            for (int k = 1; k < 4; ++k) {
                top = std::min(top, painter->VtxBuffer[i + k].pos.y);
                bottom = std::max(bottom, painter->VtxBuffer[i + k].pos.y);
            }
            ++quads;
            // Pixel centres lie at half values, and ceil(top - 0.5) is the row of the first centre
            // at or below the top. A quad from 10.6 to 11.4 gives 11 against 10.9 and is missed,
            // as it lies between the centres 10.5 and 11.5. One from 10.4 to 11.4 gives 10 and
            // covers the centre at 10.5.
            if (std::ceil(top - 0.5f) >= bottom - 0.5f) missed.push_back(std::to_string(top) + ".." + std::to_string(bottom));
        }
        ImGui::End();
    });
    // Guards the check below, which would pass just as well if the rows had drawn nothing.
    EXPECT_GT(quads, 60) << "every row was drawn";
    EXPECT_TRUE(missed.empty()) << "quads between pixel rows: " << ::testing::PrintToString(missed);
}

// Texts drawn at their own sizes (menu rows, tab labels, the tabs' "×")
// take the bake made for the size; at the sizes with no bake of their own
// the body font's punctuation still covers a row of pixels.
TEST(Fonts, PunctuationSurvivesEverySizeTextsAreDrawnAt) {
    const UiFonts& fonts = ui_test::shared_fonts().fonts;
    for (float size : {10.0f, 10.5f, 11.0f, 11.5f, 12.0f, 12.5f}) {
        ImFont* font = text_font_for(fonts, size);
        ASSERT_NE(font, nullptr);
        // Glyph boxes are stored at the size of the bake, so they are scaled to the drawn size
        // first. A dash 1 px tall in a 12 px bake is 0.83 px tall at 10 px, and anything under a
        // pixel can slip between two centres.
        const float scale = size / font->FontSize;
        for (char16_t character : {u'—', u'–', u'…', u'·', u'×', u'→'}) {
            const ImFontGlyph* glyph = font->FindGlyph(character);
            // The toolkit draws from a whole-pixel origin.
            const float top = glyph->Y0 * scale, bottom = glyph->Y1 * scale;
            EXPECT_LT(std::ceil(top - 0.5f), bottom - 0.5f)
                << "U+" << std::hex << int(character) << " at " << std::dec << size << " px falls between rows";
        }
    }
}

TEST(Fonts, EmojiAreDrawnAsIconGlyphsWhileTextsKeepThem) {
    struct Case {
        const char* text;
        const char* drawn;
    };
    const Case cases[] = {
        {"Plain text — ok", "Plain text — ok"},
        {"\xF0\x9F\x93\x8C Pin", "\xEE\x8F\xA2 Pin"},                    // 📌 → push pin
        {"\xF0\x9F\x97\x91\xEF\xB8\x8F Delete", "\xEE\x92\xA6 Delete"},  // 🗑️ → bin, selector dropped
        {"\xF0\x9F\xA6\x84", "\xEE\x90\xB6"},                            // unknown emoji → smiley
        {"\xF0\x9F\x93", "\xF0\x9F\x93"},                                // cut short: left alone
    };
    // The replacement works on whole characters: four bytes of emoji turn into the three bytes of
    // an icon's code point, and the text around them stays. The last case has three of the four
    // bytes, so there is no character to look up and the bytes pass through.
    for (const Case& test : cases) EXPECT_EQ(ui_text(test.text), test.drawn) << test.text;
    const UiFonts& fonts = ui_test::shared_fonts().fonts;
    for (const auto& [emoji, icon] : emoji_icon_substitutes()) {
        // The substitutes are drawn as part of ordinary text, so the body font itself must hold
        // them. An icon missing there would show the replacement glyph in place of the emoji.
        EXPECT_NE(fonts.body->FindGlyphNoFallback(icon), nullptr) << std::hex << int(emoji);
    }
}

namespace {

// The colours painted into the current window's draw list since `from`.
std::set<ImU32> colors_since(const ImDrawList* list, int from) {
    // A vertex carries the colour it is painted with, so the set tells which colours were used,
    // though not where or how often.
    std::set<ImU32> colors;
    for (int i = from; i < list->VtxBuffer.Size; ++i) colors.insert(list->VtxBuffer[i].col);
    return colors;
}

}  // namespace

TEST(IconButtons, LookFollowsSelectionAndHover) {
    ui_test::UiHarness ui;
    Palette palette = dark_palette();
    // icon_button is handed no palette, so the window is given the one whose colours are expected
    // below.
    ui.window.style_palette = palette;
    ImU32 accent = to_im_color(palette.accent);
    ImU32 panel_alt = to_im_color(palette.panel_alt);
    ImU32 white = IM_COL32(255, 255, 255, 255);

    // The absent colours matter as much as the present ones: a selected button under the pointer
    // must show the accent without the hover fill, and an idle one neither.
    struct Case {
        bool selected;
        bool hovered;
        std::set<ImU32> present;
        std::set<ImU32> absent;
    };
    const Case cases[] = {
        {true, true, {accent, white}, {panel_alt}},  // selected keeps its look under the pointer
        {false, true, {panel_alt, accent}, {white}},
        {false, false, {to_im_color(palette.text)}, {accent, panel_alt}},
    };
    for (const Case& test : cases) {
        // The first position is inside the button placed at 10, 10, the second far outside the 200
        // by 100 window.
        ui.move_mouse(test.hovered ? ImVec2(21, 21) : ImVec2(500, 500));
        IconButtonResponse response;
        std::set<ImU32> painted;
        // Dear ImGui finds the window under the pointer when a frame begins, from the windows of
        // the frame before. Hovering therefore shows up in the second frame, and the response and
        // colours kept are those of the last.
        for (int frame = 0; frame < 2; ++frame) {
            ui.frame([&] {
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::SetNextWindowSize(ImVec2(200, 100));
                ImGui::Begin("buttons", nullptr, ImGuiWindowFlags_NoDecoration);
                ImGui::SetCursorScreenPos(ImVec2(10, 10));
                int from = ImGui::GetWindowDrawList()->VtxBuffer.Size;
                response = icon_button(2, test.selected, "Save Document (Ctrl+S)");
                painted = colors_since(ImGui::GetWindowDrawList(), from);
                ImGui::End();
            });
        }
        EXPECT_EQ(response.hovered, test.hovered);
        for (ImU32 color : test.present) EXPECT_TRUE(painted.count(color)) << test.selected << test.hovered;
        for (ImU32 color : test.absent) EXPECT_FALSE(painted.count(color)) << test.selected << test.hovered;
    }
}

TEST(IconButtons, DisabledStripButtonNeverClicksOrHighlights) {
    ui_test::UiHarness ui;
    ImU32 hover_fill = to_im_color(Rgba{18, 18, 18, 18});
    for (bool enabled : {true, false}) {
        bool clicked = false;
        std::set<ImU32> painted;
        ImGuiMouseCursor cursor = ImGuiMouseCursor_Arrow;
        ui.move_mouse(ImVec2(20, 19));
        for (int frame = 0; frame < 4; ++frame) {
            // Pressed in frame 1 and released in frame 2. The click is gathered over the frames,
            // while colours and cursor are overwritten and so describe the last frame, with the
            // pointer still over the button.
            ui.set_mouse_button(0, frame == 1);
            ui.frame([&] {
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::SetNextWindowSize(ImVec2(200, 100));
                ImGui::Begin("strip", nullptr, ImGuiWindowFlags_NoDecoration);
                ImGui::SetCursorScreenPos(ImVec2(10, 10));
                int from = ImGui::GetWindowDrawList()->VtxBuffer.Size;
                clicked |= strip_icon_button(63, enabled, "Play Animation States");
                painted = colors_since(ImGui::GetWindowDrawList(), from);
                cursor = ImGui::GetMouseCursor();
                ImGui::End();
            });
        }
        // Unlike the alignment and path buttons, which report clicks while disabled, this one must
        // swallow them itself. Hover fill and hand cursor go with the click, and the grey 96
        // appears just when the button is disabled.
        EXPECT_EQ(clicked, enabled);
        EXPECT_EQ(painted.count(hover_fill) > 0, enabled);
        EXPECT_EQ(cursor == ImGuiMouseCursor_Hand, enabled);
        EXPECT_EQ(painted.count(IM_COL32(96, 96, 96, 255)) > 0, !enabled);
    }
}

TEST(Icons, TinyRectanglesDrawNothing) {
    ui_test::UiHarness ui;
    ui.frame([&] {
        ImDrawList* list = ImGui::GetForegroundDrawList();
        int before = list->VtxBuffer.Size;
        // The shorter side decides: 5 by 40 is too narrow despite its height, and a side of
        // exactly 6 still draws nothing.
        draw_icon(list, ImVec2(0, 0), ImVec2(5, 40), 3, IM_COL32_WHITE);
        draw_icon(list, ImVec2(0, 0), ImVec2(6, 6), 3, IM_COL32_WHITE);
        EXPECT_EQ(list->VtxBuffer.Size, before);
        draw_icon(list, ImVec2(0, 0), ImVec2(22, 22), 3, IM_COL32_WHITE);
        EXPECT_GT(list->VtxBuffer.Size, before);
    });
    // Both sizes fit the shorter side less 6, times 1.18: 22 gives 16 and 18.88, and the 16 by 14
    // rectangle gives 8 and 9.44. By the same sum a side of 6 leaves a size of 0.
    EXPECT_FLOAT_EQ(icon_glyph_size(ImVec2(0, 0), ImVec2(22, 22)), 18.88f);
    EXPECT_FLOAT_EQ(icon_glyph_size(ImVec2(2, 2), ImVec2(18, 16)), 9.44f);
}

// A toolkit context on an atlas of its own, as the window shell has one:
// the atlas is built again here, which the shared harness atlas must not be.
class GlyphAdditionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fonts go into the atlas before a context uses it. The context borrows the atlas and
        // does not own it, and the current context is a global, so the one in force is kept to be
        // put back afterwards.
        fonts = install_fonts(atlas);
        previous = ImGui::GetCurrentContext();
        context = ImGui::CreateContext(&atlas);
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        // Without a file name the toolkit neither reads nor writes a layout file, so the tests
        // leave nothing behind.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(400, 300);
        io.DeltaTime = 1.0f / 60.0f;
        window.fonts = fonts;
        // Takes the window's address, so the window is a member of the fixture and outlives the
        // context.
        set_window_context(io, &window);
    }
    void TearDown() override {
        // The context goes while the atlas it borrows still exists, as members are destroyed after
        // TearDown. Destroying the current context leaves none selected, hence the restore.
        ImGui::DestroyContext(context);
        ImGui::SetCurrentContext(previous);
    }
    // One frame that draws the text; true when it asked for another frame.
    bool draw(std::string_view text) {
        // Cleared first, so that the answer tells of this frame and not of a request left by an
        // earlier one.
        window.repaint_after.reset();
        ImGui::NewFrame();
        ImGui::Begin("texts");
        ImGui::TextUnformatted(ui_text(text).c_str());
        ImGui::End();
        ImGui::Render();
        return window.repaint_after.has_value();
    }
    static bool has(const ImFont* font, ImWchar c) {
        const ImFontGlyph* glyph = font->FindGlyphNoFallback(c);
        return glyph && glyph != font->FallbackGlyph;
    }

    ImFontAtlas atlas;
    UiFonts fonts;
    WindowContext window;
    ImGuiContext* previous = nullptr;
    ImGuiContext* context = nullptr;
};

TEST_F(GlyphAdditionsTest, BakedTextsAskForNothing) {
    // The emoji needs no new glyph because ui_text turns it into an icon that is already baked.
    // The empty text must not ask for a frame either.
    for (std::string_view text : {"Untitled-1.lx.png", "Layer 1 — 50% ✓ …", "😀 smile", ""}) {
        EXPECT_FALSE(draw(text)) << text;
    }
    EXPECT_FALSE(glyphs_noted(fonts));
    EXPECT_FALSE(add_noted_glyphs(atlas, fonts)) << "the atlas is not built again";
}

TEST_F(GlyphAdditionsTest, MissingCharactersAreBakedBetweenFrames) {
    // These preconditions keep the test meaningful: were the characters baked from the start,
    // nothing would be noted below.
    ASSERT_FALSE(has(fonts.body, u'画'));
    ASSERT_FALSE(has(fonts.body, u'Ж')) << "DejaVu has Cyrillic, but the bakes leave it out";
    EXPECT_TRUE(draw("画像.png · Жук.png")) << "a new character asks for the next frame";
    EXPECT_TRUE(glyphs_noted(fonts));
    // The character is still missing here, as the atlas has not been built again. Asking in each
    // frame until then would keep the window drawing without end.
    EXPECT_FALSE(draw("画像.png")) << "once noted, not asked for again";

    // Must run between Render and the next NewFrame, since Dear ImGui locks the atlas during a
    // frame.
    ASSERT_TRUE(add_noted_glyphs(atlas, fonts));
    EXPECT_FALSE(glyphs_noted(fonts));
    for (ImFont* font : {fonts.body, fonts.small, fonts.bold, fonts.title, fonts.monospace, fonts.canvas[2]}) {
        // One text drawn in one font serves them all: the noted characters must reach the other
        // fonts listed too. The A and the ellipsis were baked before and must survive the new
        // build.
        for (ImWchar c : {u'画', u'像', u'Ж', u'у', u'к', u'A', u'…'}) {
            EXPECT_TRUE(has(font, c)) << font->ConfigData->Name << " lacks U+" << std::hex << int(c);
        }
    }
    // What was there before stays: icon glyphs and the icons that stand in for missing characters.
    EXPECT_TRUE(has(fonts.body, kIconCodepoints[6]));
    EXPECT_EQ(fonts.body->FindGlyph(u'⧉'), fonts.body->FindGlyph(kIconCodepoints[6]));
    // CJK comes from the fallback face at the text's size, on its baseline: full width, within the line.
    const ImFontGlyph* han = fonts.body->FindGlyph(u'画');
    EXPECT_GT(han->AdvanceX, fonts.body->FindGlyph(u'n')->AdvanceX);
    // The bottom of the glyph may pass the line by one pixel, which leaves room for rounding but
    // not for a glyph set too low.
    EXPECT_LE(han->Y1, fonts.body->FontSize + 1.0f);

    // A frame that draws the added characters asks for nothing more.
    EXPECT_FALSE(draw("画像.png · Жук.png"));
    EXPECT_FALSE(add_noted_glyphs(atlas, fonts));
}

TEST_F(GlyphAdditionsTest, ScriptsTheGeneralFallbackLacksComeFromTheirOwnFonts) {
    // Three letters each of Hangul, Thai and Devanagari. The drawn text also holds combining
    // signs, which are not checked.
    const char16_t letters[] = {u'한', u'국', u'어', u'ไ', u'ท', u'ย', u'ह', u'न', u'द'};
    for (char16_t letter : letters) ASSERT_FALSE(has(fonts.body, letter));
    EXPECT_TRUE(draw("한국어.png · ไทย.png · हिन्दी.png"));
    ASSERT_TRUE(add_noted_glyphs(atlas, fonts));
    for (ImFont* font : {fonts.body, fonts.caption, fonts.bold, fonts.monospace, fonts.canvas[0]}) {
        for (char16_t letter : letters) {
            EXPECT_TRUE(has(font, letter)) << font->ConfigData->Name << " lacks U+" << std::hex << int(letter);
        }
    }
    // Drawn as letters of the text's size, not as the missing-glyph box.
    const ImFontGlyph* hangul = fonts.body->FindGlyph(u'한');
    EXPECT_NE(hangul, fonts.body->FallbackGlyph);
    EXPECT_GT(hangul->AdvanceX, fonts.body->FindGlyph(u'n')->AdvanceX);
    // Fonts with very tall lines (Thai, Devanagari) still draw letters as
    // tall as the text's own.
    const float x_height = fonts.body->FindGlyph(u'n')->Y1 - fonts.body->FindGlyph(u'n')->Y0;
    for (char16_t letter : {u'ท', u'न'}) {
        const ImFontGlyph* glyph = fonts.body->FindGlyph(letter);
        // Guards against fitting a font by its line height, which would shrink the letters of a
        // tall-lined script. With an n 6 px tall, these must be at least 5.4 px.
        EXPECT_GE(glyph->Y1 - glyph->Y0, 0.9f * x_height) << std::hex << int(letter);
    }
    // A later CJK character still comes from the general fallback.
    EXPECT_TRUE(draw("画"));
    // A second addition builds the atlas once more, so it has to bring back the characters of the
    // first one along with the new one.
    ASSERT_TRUE(add_noted_glyphs(atlas, fonts));
    EXPECT_TRUE(has(fonts.body, u'画'));
    EXPECT_TRUE(has(fonts.body, u'한')) << "what was added stays";
}

TEST_F(GlyphAdditionsTest, CharacterNoFontHasIsTriedOnce) {
    const char* unassigned = "box\xCD\xB8.png";  // U+0378
    EXPECT_TRUE(draw(unassigned));
    // True although no glyph is gained: a new character was noted, so a build is tried. Afterwards
    // it counts as tried, which is why the next frame neither asks nor builds.
    EXPECT_TRUE(add_noted_glyphs(atlas, fonts));
    EXPECT_FALSE(has(fonts.body, 0x0378));
    EXPECT_FALSE(draw(unassigned)) << "no build every frame for a character no font has";
    EXPECT_FALSE(add_noted_glyphs(atlas, fonts));
    // A later new character still is added.
    EXPECT_TRUE(draw("字"));
    // Remembering the failed character must not block the additions that follow it.
    EXPECT_TRUE(add_noted_glyphs(atlas, fonts));
    EXPECT_TRUE(has(fonts.body, u'字'));
}
