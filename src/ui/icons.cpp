/*
 * Turns icon indices into glyphs of the icon font and paints them, alone or inside two kinds of
 * button. The UTF-8 texts are built at compile time, so drawing only looks one up, measures it and
 * centres it. Both buttons submit an invisible ImGui item first and then paint over that item's
 * rectangle.
 */
#include "ui/icons.h"

#include <algorithm>
#include <string>
#include <variant>

#include <fmt/format.h>

#include "ui/painter_colors.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

using GlyphText = std::array<char, 4>;

// Always writes the three-byte form, which is right only from U+0800 up: 0xE236 becomes EE 88 B6.
constexpr GlyphText utf8_of(char16_t codepoint) {
    return {static_cast<char>(0xE0 | (codepoint >> 12)), static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F)),
            static_cast<char>(0x80 | (codepoint & 0x3F)), '\0'};
}

constexpr std::array<GlyphText, kIconCount> kGlyphTexts = [] {
    std::array<GlyphText, kIconCount> texts{};
    for (std::size_t i = 0; i < kIconCount; ++i) texts[i] = utf8_of(kIconCodepoints[i]);
    return texts;
}();

// Indexed by the numeric value of PanelKind, so the order must follow the enum; entries left out
// at the end would silently become icon 0.
constexpr std::array<Icon, kPanelKindCount> kPanelKindIcons = {
    40, 9, 45, 30, 0, 8, 60, 29, 33, 33, 33, 11, 32, 20, 28, 28, 1, 1, 4, 41, 16,
};

constexpr ImU32 kWhite = IM_COL32(255, 255, 255, 255);

}  // namespace

// An index past the table shows the last glyph, so 200 reads entry 70.
const char* icon_glyph(Icon icon) { return kGlyphTexts[std::min<std::size_t>(icon, kIconCount - 1)].data(); }

Icon panel_kind_icon(PanelKind kind) { return kPanelKindIcons[static_cast<std::size_t>(kind)]; }

Icon shape_icon(const Shape& shape) {
    // Rect, Ellipse, Line, Polygon, Path, Text, Gradient, Bitmap, Slice, SymbolInstance, Group.
    constexpr Icon icons[] = {25, 27, 24, 29, 30, 32, 25, 25, 40, 25, 45};
    // Catches a changed number of alternatives, but not a changed order.
    static_assert(std::size(icons) == std::variant_size_v<Shape>);
    return icons[shape.index()];
}

float icon_glyph_size(ImVec2 min, ImVec2 max) {
    // The shorter side decides: a 22 × 22 button gives (22 − 6) × 1.18 = 18.88.
    return std::min(max.x - min.x - 6.0f, max.y - min.y - 6.0f) * 1.18f;
}

void draw_icon(ImDrawList* painter, ImVec2 min, ImVec2 max, Icon icon, ImU32 color) {
    float size = icon_glyph_size(min, max);
    // A rectangle with a side of 6 or less leaves no room for a glyph.
    if (size <= 0.0f) return;
    ImFont* font = window_context().fonts.icons;
    if (!font) return;
    const char* text = icon_glyph(icon);
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text);
    ImVec2 center{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    painter->AddText(font, size, ImVec2(center.x - extent.x * 0.5f, center.y - extent.y * 0.5f), color, text);
}

IconButtonResponse icon_button(Icon icon, bool selected, const char* tooltip) {
    const Palette& palette = window_context().style_palette;
    // The icon joins the tooltip in the ID, so two buttons clash only if both match within one ID
    // scope.
    ImGui::PushID(icon);
    IconButtonResponse response;
    response.clicked = ImGui::InvisibleButton(tooltip, ImVec2(22.0f, 22.0f));
    response.hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    if (ImGui::IsItemVisible()) {
        ImVec2 min = ImGui::GetItemRectMin();
        ImVec2 max = ImGui::GetItemRectMax();
        ImDrawList* painter = ImGui::GetWindowDrawList();
        ImU32 glyph = to_im_color(palette.text);
        // Selection wins over hover, so a selected button looks the same under the mouse.
        if (selected) {
            painter->AddRectFilled(min, max, to_im_color(palette.accent));
            painter->AddRect(min, max, to_im_color(palette.selection));
            glyph = kWhite;
        } else if (response.hovered) {
            painter->AddRectFilled(min, max, to_im_color(palette.panel_alt));
            painter->AddRect(min, max, to_im_color(palette.accent));
        }
        draw_icon(painter, min, max, icon, glyph);
    }
    if (response.hovered) ImGui::SetTooltip("%s", tooltip);
    return response;
}

bool strip_icon_button(Icon icon, bool enabled, const char* tooltip) {
    ImGui::PushID(icon);
    bool clicked = ImGui::InvisibleButton(tooltip, ImVec2(20.0f, 18.0f));
    bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    ImU32 glyph = IM_COL32(96, 96, 96, 255);
    if (enabled && hovered) {
        painter->AddRectFilled(ImVec2(min.x + 1, min.y + 1), ImVec2(max.x - 1, max.y - 1),
                               to_im_color(Rgba{18, 18, 18, 18}));
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        glyph = kWhite;
    } else if (enabled) {
        glyph = IM_COL32(196, 196, 196, 255);
    }
    // The inset leaves 16 × 14, hence a glyph size of 8 × 1.18 = 9.44.
    draw_icon(painter, ImVec2(min.x + 2, min.y + 2), ImVec2(max.x - 2, max.y - 2), icon, glyph);
    if (hovered) {
        if (enabled) {
            ImGui::SetTooltip("%s", tooltip);
        } else {
            ImGui::SetTooltip("%s", fmt::format("{} (unavailable)", tooltip).c_str());
        }
    }
    // The item still takes clicks while disabled, so they are dropped here.
    return clicked && enabled;
}

}  // namespace tavorline
