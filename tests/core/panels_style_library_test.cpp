/*
 * Checks the built-in style libraries against tables written as readable text. Small parsers turn
 * each line into a preset: the line is split into cells, cells into colours and effects, and
 * colours into the premultiplied form the program stores; the result is then compared with what
 * the panel returns. Because the parsers apply the same rounding rule as the expected storage, a
 * separate case compares some colours with plain numbers. Library 0 is the document's own list,
 * and the built-in ones follow from 1.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/panels/style_library.h"
#include "panels_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// The stored form of a straight colour: round(c × a / 255) as t = c × a +
// 128, (t + (t >> 8)) >> 8.
std::uint8_t stored_channel(unsigned c, unsigned a) {
    // An opaque colour is stored unchanged, so the rounding below is needed only for translucent
    // ones.
    if (a == 255) return static_cast<std::uint8_t>(c);
    unsigned t = c * a + 128;
    // Divides by 255 with rounding, in whole numbers. For 236 at alpha 210, t is 49560 + 128 =
    // 49688; adding t >> 8, which is 194, gives 49882, and shifting that by 8 gives 194.
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// Cuts at each whole separator, so n separators give n + 1 parts. Text without the separator comes
// back as a single part, which lets a preset with one effect go the same way as one with two.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        // Skips the whole separator, since those used here are two or three characters long.
        start = at + separator.size();
    }
    // The rest after the last separator, which the loop does not reach.
    parts.push_back(text.substr(start));
    return parts;
}

// "#RRGGBB" or "#RRGGBB αN" (or "none").
std::optional<Rgba> colour(const std::string& text) {
    if (text == "none") return std::nullopt;
    // Skips the "#" and takes just the six hex digits, so an alpha after them is not read as part
    // of the colour.
    unsigned rgb = static_cast<unsigned>(std::strtoul(text.substr(1, 6).c_str(), nullptr, 16));
    unsigned a = 255;
    // The "α" takes two bytes in UTF-8, so the number starts two places after where it was found.
    // Without an alpha the colour is opaque.
    if (auto alpha = text.find("α"); alpha != std::string::npos) a = static_cast<unsigned>(std::stoul(text.substr(alpha + 2)));
    return Rgba{stored_channel((rgb >> 16) & 255, a), stored_channel((rgb >> 8) & 255, a), stored_channel(rgb & 255, a),
                static_cast<std::uint8_t>(a)};
}

// Builds an effect from its text. The first word or words give the kind, and the parts between
// slashes give the size and then the colours. Each colour is dereferenced at once, so "none" is
// not allowed in an effect.
LiveEffect effect(const std::string& text) {
    std::vector<std::string> parts = split(text, " / ");
    // Takes what follows the last space, so it works for one-word and two-word kinds alike: "Bevel
    // 1.5" gives 1.5 and "Inner glow 3" gives 3.
    auto number = [](const std::string& s) { return std::stof(s.substr(s.rfind(' ') + 1)); };
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the word.
    if (text.rfind("Bevel ", 0) == 0) return Bevel{number(parts[0]), *colour(parts[1]), *colour(parts[2]), true};
    if (text.rfind("Drop ", 0) == 0) {
        // The part "90°" needs no trimming, because stof stops at the first character that is not
        // part of the number.
        return DropShadow{number(parts[0]), std::stof(parts[1]), std::stof(parts[2]), *colour(parts[3]), true};
    }
    // Whatever is neither a bevel nor a drop shadow is taken as a glow, so a new kind of effect in
    // the tables needs its own branch above.
    const bool inner = text.rfind("Inner glow ", 0) == 0;
    return Glow{number(parts[0]), *colour(parts[1]), inner, true};
}

// One line of the libraries' tables: name | fill | gradient end | stroke | width | effects.
StylePreset preset(const std::string& line) {
    std::vector<std::string> cells = split(line, " | ");
    StylePreset expected;
    expected.name = cells[0];
    expected.fill = colour(cells[1]);
    expected.gradient_end = colour(cells[2]);
    expected.stroke = colour(cells[3]);
    expected.stroke_width = std::stof(cells[4]);
    for (const std::string& text : split(cells[5], "; ")) expected.effects.push_back(effect(text));
    return expected;
}

// The outer index is the library's number less one, because library 0 belongs to the document and
// has no table. Lines stand in the order the panel returns them, and both that order and the
// number of lines are checked. An entry with two effects joins them with "; " and may run over two
// string literals that the language joins into one.
const std::vector<std::vector<std::string>> kLibraries = {
    {
        "Obsidian Gloss | #383A40 | #0E0F12 | #141418 | 1.5 | Bevel 1.5 / #FFFFFF α130 / #000000 α180",
        "Graphite Satin | #52565E | #1E2024 | #18181C | 1 | Drop 3 / 90° / 4 / #000000 α120",
        "Silver-Top Chrome | #B9BEC6 | #121418 | #282A2E | 1.5 | Bevel 2 / #FFFFFF α190 / #000000 α170",
        "Matte Carbon | #282A2E | #141619 | #0A0A0C | 1.5 | Drop 4 / 90° / 6 / #000000 α160",
        "Smoked Steel | #44484E | #0C0D10 | #5F646C | 1 | Bevel 1 / #FFFFFF α120 / #000000 α160",
        "Banded Dark Chrome | #828790 | #0C0E12 | #16181C | 1.5 | Bevel 2 / #FFFFFF α200 / #000000 α180",
        "Brushed Pewter | #C6CAD2 | #404248 | #24262A | 1 | Drop 3 / 90° / 5 / #000000 α130",
        "Midnight Bevel | #202228 | #0A0B0E | #4C5058 | 1.5 | Bevel 2.5 / #FFFFFF α150 / #000000 α200",
        "Specular Slate | #D2D6DC | #1A1C20 | #121418 | 1 | Drop 4 / 90° / 6 / #000000 α140",
        "Jet Black Piano | #1C1C20 | #060608 | #44464C | 1.5 | Bevel 1.5 / #FFFFFF α170 / #000000 α210",
        "Anodized Charcoal | #3C3E44 | #121316 | #0C0C0E | 2 | Inner glow 3 / #FFFFFF α60",
        "Gunmetal Ridge | #62666E | #181A1E | #969CA6 | 1 | Bevel 2 / #FFFFFF α160 / #000000 α180",
        "Deep Chrome Well | #101216 | #363A40 | #0A0A0C | 1.5 | Inner glow 4 / #000000 α180",
        "Stealth Frame | #484B52 | #101114 | #B4BAC4 | 1.5 | Drop 4 / 90° / 5 / #000000 α150",
        "Inverted Chrome | #16181C | #ACB2BC | #1C1E22 | 1 | Bevel 1.5 / #FFFFFF α150 / #000000 α170",
        "Titanium Plate | #8C919A | #26282E | #14161A | 1.5 | Drop 4 / 90° / 6 / #000000 α130",
        "Carbon Diagonal | #303238 | #121418 | #545860 | 1.5 | Bevel 1.5 / #FFFFFF α140 / #000000 α180",
        "Dark Alloy Tab | #2C2E34 | #0C0D10 | #60646E | 1 | Drop 3 / 90° / 4 / #000000 α150",
        "Onyx Bevel | #14161A | #08080A | #383A40 | 2 | Bevel 2 / #FFFFFF α120 / #000000 α200",
        "Chrome Horizon | #A5AAB2 | #0E0F12 | #202226 | 1.5 | Bevel 2 / #FFFFFF α180 / #000000 α180",
    },
    {
        "Brushed Silver | #E6EAF0 | #8E949E | #5F646E | 1.5 | Bevel 2 / #FFFFFF α210 / #000000 α130",
        "Polished Aluminum | #F5F7FA | #AAB0BA | #6E747E | 1 | Drop 4 / 90° / 6 / #000000 α90",
        "Warm Gold | #F6D066 | #B07C1C | #78520E | 1.5 | Bevel 2 / #FFFFFF α200 / #000000 α140",
        "Burnished Copper | #E28C58 | #8A4422 | #5C2A12 | 1.5 | Bevel 2 / #FFFFFF α180 / #000000 α150",
        "Steel Blue | #92ACC6 | #425A76 | #2A3C52 | 1.5 | Drop 3 / 90° / 5 / #000000 α110",
        "Titanium Gray | #B2B6BC | #5E626A | #3C4046 | 1.5 | Bevel 1.5 / #FFFFFF α170 / #000000 α140",
    },
    {
        "Tavorline Amber Gel | #FCC258 | #DA7E18 | #A65C0E | 1.5 | Bevel 2.5 / #FFFFFF α220 / #000000 α120; "
        "Drop 4 / 90° / 6 / #000000 α110",
        "Aqua Cyan Gel | #6EE0FC | #1894D4 | #106CA2 | 1.5 | Bevel 2.5 / #FFFFFF α220 / #000000 α110",
        "Emerald Glass | #62E296 | #1A9252 | #106638 | 1.5 | Bevel 2.5 / #FFFFFF α210 / #000000 α120",
        "Ruby Crystal | #F86C78 | #B21C2E | #7A101C | 1.5 | Bevel 2.5 / #FFFFFF α210 / #000000 α130",
        "Sapphire Pill | #689EF8 | #2452BC | #18388A | 1.5 | Bevel 2.5 / #FFFFFF α210 / #000000 α130",
        "Frosted Smoke | #ECF0F8 α210 | #B9C4D4 α200 | #FFFFFF | 1.5 | Drop 4 / 90° / 8 / #000000 α80",
    },
    {
        "RV8 Primary Blue | #4EA8F0 | #2676C4 | #1A5694 | 1.5 | Bevel 1.5 / #FFFFFF α180 / #000000 α110",
        "Action Orange | #F49836 | #CE6212 | #9A460C | 1.5 | Drop 3 / 90° / 5 / #000000 α100",
        "Success Mint | #4CC67C | #2A9456 | #1C6E3E | 1 | Drop 3 / 90° / 4 / #000000 α90",
        "Danger Coral | #EE5656 | #BA2C30 | #8A1C20 | 1 | Drop 3 / 90° / 4 / #000000 α100",
        "Clean Pill Light | #FCFCFE | #E2E6EC | #B4BAC4 | 1 | Drop 2 / 90° / 4 / #000000 α60",
        "Dark UI Button | #484C54 | #2E3036 | #1A1C20 | 1 | Bevel 1 / #FFFFFF α120 / #000000 α150",
    },
    {
        "Soft Card Shadow | #FFFFFF | none | #D2D7DE | 1 | Drop 6 / 90° / 8 / #000000 α90",
        "Deep Elevation | #F8FAFC | none | #C8CED6 | 1 | Drop 10 / 90° / 14 / #000000 α130",
        "Neon Cyan Glow | #1C202C | none | #00DCFF | 2 | Glow 8 / #00DCFF α180",
        "Amber Halo | #261E18 | none | #F5A623 | 2 | Glow 8 / #F5A623 α180",
        "Magenta Pulse | #24182A | none | #EC4899 | 2 | Glow 8 / #EC4899 α180",
        "Inset Recessed | #2C3038 | none | #16181C | 1.5 | Inner glow 5 / #000000 α170",
    },
};

}  // namespace

TEST(StyleLibraries, NamesInIndexOrder) {
    // Callers pick a library by its index, so the order matters as much as the names.
    const std::vector<std::string_view> names(STYLE_LIBRARIES.begin(), STYLE_LIBRARIES.end());
    EXPECT_EQ(names, (std::vector<std::string_view>{"Current Document", "Dark Chrome Styles", "Chrome & Metal Styles",
                                                    "Glass & Gel Styles", "Plastic & Web UI Styles",
                                                    "Shadow & Glow Styles"}));
}

TEST(StyleLibraries, EveryBuiltInPresetHoldsItsValues) {
    EditorApp app = three_layer_app();
    for (std::size_t library = 1; library <= 5; ++library) {
        const std::vector<StylePreset> presets = style_library_presets(app, library);
        const std::vector<std::string>& lines = kLibraries[library - 1];
        // Stops here on a different count, because the loop below indexes the presets by the
        // table's length.
        ASSERT_EQ(presets.size(), lines.size()) << library;
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(presets[i], preset(lines[i])) << lines[i];
    }
}

// The expected numbers are written out, not computed by the helpers above, so a mistake in the
// shared formula would show. For the smoke fill, 248 at alpha 210 gives 52208, plus 203 is 52411,
// and shifted by 8 that is 204.
TEST(StyleLibraries, TranslucentColoursAreStoredPremultiplied) {
    EditorApp app = three_layer_app();
    const StylePreset smoke = style_library_presets(app, 3)[5];
    EXPECT_EQ(smoke.fill, (Rgba{194, 198, 204, 210}));
    EXPECT_EQ(smoke.gradient_end, (Rgba{145, 154, 166, 200}));
    const std::vector<StylePreset> glows = style_library_presets(app, 5);
    const Rgba stored[] = {{0, 155, 180, 180}, {173, 117, 25, 180}, {167, 51, 108, 180}};
    for (std::size_t i = 0; i < 3; ++i) {
        // The first two presets of library 5 are drop shadows, so the three glows start at index
        // 2.
        const Glow& glow = std::get<Glow>(glows[2 + i].effects[0]);
        EXPECT_EQ(glow.color, stored[i]) << glows[2 + i].name;
        EXPECT_FALSE(glow.inner);
    }
    // White at alpha 130 has every channel equal to its alpha once premultiplied.
    EXPECT_EQ(std::get<Bevel>(style_library_presets(app, 1)[0].effects[0]).highlight, (Rgba{130, 130, 130, 130}));
}

TEST(StyleLibraries, LibraryZeroIsACopyOfTheDocumentsStyles) {
    EditorApp app = three_layer_app();
    app.doc.styles.clear();
    EXPECT_TRUE(style_library_presets(app, 0).empty());
    app.doc.styles.push_back(StylePreset{"Mine", opaque(1, 2, 3), std::nullopt, std::nullopt, 2.0f, {}});
    std::vector<StylePreset> presets = style_library_presets(app, 0);
    ASSERT_EQ(presets.size(), 1u);
    // Changes only the returned list; the document's own style must keep its name.
    presets[0].name = "Changed";
    EXPECT_EQ(app.doc.styles[0].name, "Mine");
    std::vector<StylePreset> built_in = style_library_presets(app, 1);
    // The built-in lists have to be copies too, or one caller's change would show in the next
    // call.
    built_in[0].name = "Changed";
    EXPECT_EQ(style_library_presets(app, 1)[0].name, "Obsidian Gloss");
    // The last library is 5, so 6 gives an empty list.
    EXPECT_TRUE(style_library_presets(app, 6).empty());
}
