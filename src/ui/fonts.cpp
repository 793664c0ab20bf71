#include "ui/fonts.h"

#include <imgui_freetype.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "embedded_assets.h"
#include "ui/icons.h"
#include "ui/ui_text.h"

namespace tavorline {

namespace {

struct EmbeddedFont {
    const unsigned char* begin;
    const unsigned char* end;
};

// Every character the interface's texts use: Latin, Greek, punctuation,
// sub- and superscripts, arrows, mathematical operators, technical and
// geometric shapes, symbols and dingbats.
constexpr ImWchar kTextRanges[] = {
    0x0020, 0x024F, 0x0370, 0x03FF, 0x1D62, 0x1D62, 0x2010, 0x205E, 0x2070, 0x209F,
    0x20A0, 0x20C0, 0x2100, 0x214F, 0x2190, 0x23FF, 0x2500, 0x27BF, 0xFFFD, 0xFFFD, 0,
};

// The document's texts on the canvas: a large face for the scripts a
// document is likely to use, kept small enough for the atlas.
constexpr ImWchar kCanvasTextRanges[] = {
    0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2010, 0x205E, 0x20A0, 0x20C0,
    0x2100, 0x214F, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0xFFFD, 0xFFFD, 0,
};

constexpr ImWchar kLatinRanges[] = {0x0020, 0x00FF, 0};

// The icon glyphs that texts may show: the icon table and the substitutes
// for characters the text fonts lack.
const std::vector<ImWchar>& merged_icon_ranges() {
    static const std::vector<ImWchar> ranges = [] {
        std::vector<ImWchar> points(kIconCodepoints.begin(), kIconCodepoints.end());
        for (const auto& entry : emoji_icon_substitutes()) points.push_back(entry.second);
        for (const auto& entry : missing_glyph_icon_substitutes()) points.push_back(entry.second);
        points.push_back(kUnknownEmojiIcon);
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
        std::vector<ImWchar> pairs;
        for (ImWchar point : points) {
            pairs.push_back(point);
            pairs.push_back(point);
        }
        pairs.push_back(0);
        return pairs;
    }();
    return ranges;
}

ImFont* add_font(ImFontAtlas& atlas, EmbeddedFont data, float size, const ImWchar* ranges, const char* name,
                 int oversample = 2, bool merge = false) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;  // the bytes live in the executable
    config.MergeMode = merge;
    config.OversampleH = oversample;
    config.OversampleV = 1;
    std::strncpy(config.Name, name, sizeof(config.Name) - 1);
    return atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(data.begin), static_cast<int>(data.end - data.begin),
                                      size, &config, ranges);
}

ImFont* add_text_font(ImFontAtlas& atlas, EmbeddedFont data, float size, const char* name) {
    ImFont* font = add_font(atlas, data, size, ui_text_glyph_ranges(), name);
    EmbeddedFont icons{tavorline_asset_phosphor_ttf, tavorline_asset_phosphor_ttf_end};
    add_font(atlas, icons, size, merged_icon_ranges().data(), kIconFontName, 2, true);
    return font;
}

}  // namespace

std::span<const unsigned char> icon_font_data() {
    return {tavorline_asset_phosphor_ttf,
            static_cast<std::size_t>(tavorline_asset_phosphor_ttf_end - tavorline_asset_phosphor_ttf)};
}

const ImWchar* ui_text_glyph_ranges() { return kTextRanges; }

ImFont* canvas_font_for(const UiFonts& fonts, float size) {
    for (std::size_t i = 0; i < fonts.canvas.size(); ++i) {
        if (fonts.canvas[i] && (size <= kCanvasTextBakeSizes[i] || i + 1 == fonts.canvas.size())) return fonts.canvas[i];
    }
    return fonts.body;
}

UiFonts install_fonts(ImFontAtlas& atlas) {
    EmbeddedFont sans{tavorline_asset_dejavu_sans_ttf, tavorline_asset_dejavu_sans_ttf_end};
    EmbeddedFont bold{tavorline_asset_dejavu_sans_bold_ttf, tavorline_asset_dejavu_sans_bold_ttf_end};
    EmbeddedFont mono{tavorline_asset_dejavu_sans_mono_ttf, tavorline_asset_dejavu_sans_mono_ttf_end};
    EmbeddedFont icons{tavorline_asset_phosphor_ttf, tavorline_asset_phosphor_ttf_end};

    atlas.Clear();
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    UiFonts fonts;
    fonts.body = add_text_font(atlas, sans, kBodyTextSize, "DejaVu Sans 12.5");
    fonts.button = add_text_font(atlas, sans, kButtonTextSize, "DejaVu Sans 12");
    fonts.small = add_text_font(atlas, sans, kSmallTextSize, "DejaVu Sans 10.5");
    fonts.heading = add_text_font(atlas, sans, kHeadingTextSize, "DejaVu Sans 15.5");
    fonts.bold = add_text_font(atlas, bold, kBodyTextSize, "DejaVu Sans Bold 12.5");
    fonts.title = add_text_font(atlas, bold, kTitleTextSize, "DejaVu Sans Bold 16");
    // The two display sizes show fixed Latin texts only, so they stay small in the atlas.
    fonts.large_bold = add_font(atlas, bold, kLargeBoldTextSize, kLatinRanges, "DejaVu Sans Bold 22");
    fonts.banner = add_font(atlas, sans, kBannerTextSize, kLatinRanges, "DejaVu Sans 32");
    fonts.monospace = add_font(atlas, mono, kMonospaceTextSize, ui_text_glyph_ranges(), "DejaVu Sans Mono 11.5");
    fonts.monospace_small = add_font(atlas, mono, kSmallMonospaceTextSize, kLatinRanges, "DejaVu Sans Mono 10.5");
    fonts.icons = add_font(atlas, icons, kIconBakeSize, merged_icon_ranges().data(), kIconFontName);
    for (std::size_t i = 0; i < kCanvasTextBakeSizes.size(); ++i) {
        float size = kCanvasTextBakeSizes[i];
        fonts.canvas[i] = add_font(atlas, sans, size, kCanvasTextRanges, "DejaVu Sans canvas", 1);
        add_font(atlas, icons, size, merged_icon_ranges().data(), kIconFontName, 1, true);
    }
    static constexpr ImWchar kRulerRanges[] = {0x0020, 0x007E, 0};
    fonts.ruler = add_font(atlas, sans, kRulerTextSize, kRulerRanges, "DejaVu Sans 8.5");
    atlas.Build();

    for (ImFont* font : {fonts.body, fonts.button, fonts.small, fonts.heading, fonts.bold, fonts.title}) {
        for (const auto& [missing, icon] : missing_glyph_icon_substitutes()) {
            if (!font->FindGlyphNoFallback(missing)) font->AddRemapChar(missing, icon);
        }
        // Characters beyond 16 bits reach the font as U+FFFD.
        font->AddRemapChar(0xFFFD, kUnknownEmojiIcon);
    }
    return fonts;
}

}  // namespace tavorline
