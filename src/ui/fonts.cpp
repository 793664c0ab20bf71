#include "ui/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui_freetype.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "embedded_assets.h"
#include "ui/icons.h"
#include "ui/ui_text.h"

namespace tavorline {

// A system font read for the added characters; its bytes stay where they
// are for as long as the atlas's configs point at them.
struct FallbackFace {
    std::vector<unsigned char> bytes;  // empty when the system does not have it
    float line_to_em = 0.0f;           // its line height over its em; 0 when unknown
};

struct GlyphAdditions {
    std::vector<ImFont*> targets;          // the fonts that take added characters
    std::vector<ImWchar> added;            // sorted: every character tried so far
    std::vector<ImWchar> noted;            // asked for since the last build
    std::vector<ImWchar> ranges;           // `added` as zero-terminated pairs, for the font configs
    // The script fonts (as `kScriptFallbackFonts`) and then the general
    // fallback font, each read on first need.
    std::array<std::unique_ptr<FallbackFace>, kScriptFallbackFonts.size() + 1> faces;
};

namespace {

constexpr const char* kAddedGlyphsName = "Added glyphs";

bool is_added_config(const ImFontConfig& config) { return std::strcmp(config.Name, kAddedGlyphsName) == 0; }

// Sorted code points as the toolkit's ranges: runs as pairs, zero-terminated.
std::vector<ImWchar> as_ranges(const std::vector<ImWchar>& points) {
    std::vector<ImWchar> ranges;
    for (std::size_t i = 0; i < points.size();) {
        std::size_t last = i;
        while (last + 1 < points.size() && points[last + 1] == points[last] + 1) ++last;
        ranges.push_back(points[i]);
        ranges.push_back(points[last]);
        i = last + 1;
    }
    ranges.push_back(0);
    return ranges;
}

std::vector<unsigned char> read_font_file(const char* path) {
    constexpr std::streamoff kLargestFontFile = 64 << 20;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return {};
    std::streamoff size = file.tellg();
    if (size <= 0 || size > kLargestFontFile) return {};
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}

// The first general fallback font the system has; empty when it has none.
std::vector<unsigned char> read_fallback_font() {
    for (const char* path : kFallbackFontPaths) {
        std::vector<unsigned char> bytes = read_font_file(path);
        if (!bytes.empty()) return bytes;
    }
    return {};
}

// The face's line height (ascender to descender) over its em, which the
// builder sizes faces by; 0 when FreeType cannot read it.
float line_to_em(const unsigned char* data, int size) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return 0.0f;
    float ratio = 0.0f;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, data, size, 0, &face) == 0) {
        if (face->units_per_EM > 0 && face->ascender > face->descender) {
            ratio = static_cast<float>(face->ascender - face->descender) / static_cast<float>(face->units_per_EM);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return ratio;
}

FallbackFace read_face(std::vector<unsigned char> bytes) {
    FallbackFace face{std::move(bytes)};
    if (!face.bytes.empty()) face.line_to_em = line_to_em(face.bytes.data(), static_cast<int>(face.bytes.size()));
    return face;
}

bool in_script(const ScriptFallbackFont& font, ImWchar c) {
    for (std::size_t i = 0; i + 1 < font.ranges.size() && font.ranges[i] != 0; i += 2) {
        if (c >= font.ranges[i] && c <= font.ranges[i + 1]) return true;
    }
    return false;
}

// Reads the fonts the added characters need and has not read yet: the font
// of each script one of them is in, and the general one for the rest.
void read_needed_faces(GlyphAdditions& additions) {
    auto read = [&](std::size_t slot, auto reader) {
        if (!additions.faces[slot]) additions.faces[slot] = std::make_unique<FallbackFace>(read_face(reader()));
    };
    for (ImWchar c : additions.added) {
        bool scripted = false;
        for (std::size_t i = 0; i < kScriptFallbackFonts.size(); ++i) {
            if (!in_script(kScriptFallbackFonts[i], c)) continue;
            scripted = true;
            read(i, [&] { return read_font_file(kScriptFallbackFonts[i].path); });
        }
        if (!scripted) read(kScriptFallbackFonts.size(), read_fallback_font);
    }
}

// After the last config of each target font: its own face, then each
// fallback face read so far (the script fonts first), all merged, for the
// added characters. A font's configs stay together, as the builder expects;
// the configs of an earlier build are replaced.
void add_glyph_configs(ImFontAtlas& atlas, const GlyphAdditions& additions) {
    ImVector<ImFontConfig> configs;
    ImVector<ImFontConfig> old;
    for (const ImFontConfig& config : atlas.ConfigData) {
        if (!is_added_config(config)) old.push_back(config);
    }
    for (int i = 0; i < old.Size; ++i) {
        configs.push_back(old[i]);
        ImFont* font = old[i].DstFont;
        bool last_of_font = i + 1 == old.Size || old[i + 1].DstFont != font;
        if (!last_of_font || std::find(additions.targets.begin(), additions.targets.end(), font) == additions.targets.end()) {
            continue;
        }
        int own = i;
        while (own > 0 && old[own].MergeMode) --own;
        ImFontConfig extra = old[own];
        extra.MergeMode = true;
        extra.FontDataOwnedByAtlas = false;
        extra.DstFont = font;
        std::memset(extra.Name, 0, sizeof(extra.Name));
        std::strncpy(extra.Name, kAddedGlyphsName, sizeof(extra.Name) - 1);
        configs.push_back(extra);
        // Fallback letters take the text font's em: the builder sizes a face
        // by its line height, which some scripts' fonts make very tall.
        const float own_ratio = line_to_em(static_cast<const unsigned char*>(old[own].FontData), old[own].FontDataSize);
        const float size = old[own].SizePixels;
        for (const std::unique_ptr<FallbackFace>& face : additions.faces) {
            if (!face || face->bytes.empty()) continue;
            extra.FontData = const_cast<unsigned char*>(face->bytes.data());
            extra.FontDataSize = static_cast<int>(face->bytes.size());
            extra.FontNo = 0;
            extra.SizePixels = own_ratio > 0.0f && face->line_to_em > 0.0f ? size * face->line_to_em / own_ratio : size;
            configs.push_back(extra);
        }
    }
    atlas.ConfigData.swap(configs);
}

// Characters no text font has, drawn with icon glyphs; the lookups are made
// anew by every build.
void remap_missing_glyphs(const UiFonts& fonts) {
    for (ImFont* font : {fonts.body, fonts.button, fonts.small, fonts.heading, fonts.bold, fonts.title, fonts.caption}) {
        if (!font) continue;
        for (const auto& [missing, icon] : missing_glyph_icon_substitutes()) {
            if (!font->FindGlyphNoFallback(missing)) font->AddRemapChar(missing, icon);
        }
        // Characters beyond 16 bits reach the font as U+FFFD.
        font->AddRemapChar(0xFFFD, kUnknownEmojiIcon);
    }
}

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

// The fonts that show fixed Latin texts only, with the punctuation every
// text may hold: dashes, bullets and "…", and the arrows.
constexpr ImWchar kLatinRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x21FF, 0};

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

ImFont* text_font_for(const UiFonts& fonts, float size) {
    // From the smallest up: the first bake not smaller than the size.
    for (ImFont* font : {fonts.caption, fonts.small, fonts.button, fonts.body}) {
        if (font && font->FontSize >= size) return font;
    }
    return fonts.body;
}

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
    fonts.caption = add_text_font(atlas, sans, kCaptionTextSize, "DejaVu Sans 10");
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
    fonts.ruler = add_font(atlas, sans, kRulerTextSize, kLatinRanges, "DejaVu Sans 8.5");
    atlas.Build();
    remap_missing_glyphs(fonts);

    fonts.additions = std::make_shared<GlyphAdditions>();
    fonts.additions->targets = {fonts.body,  fonts.button, fonts.small,    fonts.heading,
                                fonts.bold,  fonts.title,  fonts.caption,  fonts.monospace};
    fonts.additions->targets.insert(fonts.additions->targets.end(), fonts.canvas.begin(), fonts.canvas.end());
    return fonts;
}

void note_drawn_glyphs(std::string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return;
    if (!ImGui::GetCurrentContext()) return;
    auto* context = static_cast<WindowContext*>(ImGui::GetIO().UserData);
    if (!context || !context->fonts.additions || !context->fonts.body) return;
    GlyphAdditions& additions = *context->fonts.additions;
    const ImFont& body = *context->fonts.body;
    bool fresh = false;
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        unsigned int c = 0;
        at += std::max(ImTextCharFromUtf8(&c, at, end), 1);
        // Controls, characters beyond 16 bits (they reach the font as U+FFFD) and broken bytes.
        if (c < 0xA0 || c >= 0xFFFD || (c >= 0xD800 && c <= 0xDFFF)) continue;
        auto point = static_cast<ImWchar>(c);
        if (body.FindGlyphNoFallback(point)) continue;
        if (std::binary_search(additions.added.begin(), additions.added.end(), point)) continue;
        if (std::find(additions.noted.begin(), additions.noted.end(), point) != additions.noted.end()) continue;
        if (additions.added.size() + additions.noted.size() >= kMaxAddedGlyphs) break;
        additions.noted.push_back(point);
        fresh = true;
    }
    if (fresh) request_repaint(0.0);
}

bool glyphs_noted(const UiFonts& fonts) { return fonts.additions && !fonts.additions->noted.empty(); }

bool add_noted_glyphs(ImFontAtlas& atlas, const UiFonts& fonts) {
    if (!glyphs_noted(fonts)) return false;
    GlyphAdditions& additions = *fonts.additions;
    // Each character is tried once, found or not, so a character no font has
    // does not make every frame build the atlas again.
    additions.added.insert(additions.added.end(), additions.noted.begin(), additions.noted.end());
    additions.noted.clear();
    std::sort(additions.added.begin(), additions.added.end());
    additions.added.erase(std::unique(additions.added.begin(), additions.added.end()), additions.added.end());
    read_needed_faces(additions);

    ImVector<ImFontConfig> before = atlas.ConfigData;
    add_glyph_configs(atlas, additions);
    std::vector<ImWchar> ranges = as_ranges(additions.added);
    for (ImFontConfig& config : atlas.ConfigData) {
        if (is_added_config(config)) config.GlyphRanges = ranges.data();
    }
    atlas.ClearTexData();
    if (atlas.Build()) {
        additions.ranges.swap(ranges);  // the configs keep pointing at these code points
    } else {
        // More than one texture holds: the bakes stay as they were.
        atlas.ConfigData = before;
        atlas.ClearTexData();
        atlas.Build();
    }
    remap_missing_glyphs(fonts);
    return true;
}

}  // namespace tavorline
