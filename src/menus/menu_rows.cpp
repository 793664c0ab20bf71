/*
 * Paints the rows of the top menus and the text in them. Clickable rows share one function that
 * takes the next index from MenuNav, lets pointer and keyboard compete for the highlight and
 * reports whether the row acts. Disabled rows and captions only reserve space, so the arrow keys
 * pass over them. Text is cut in the same way for drawing and for measuring, which keeps
 * right-aligned shortcuts in place.
 */
#include "menus/menu_rows.h"

#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "base/utf8.h"
#include "ui/fonts.h"
#include "ui/painter_colors.h"
#include "ui/ui_text.h"
#include "ui/window_context.h"

namespace tavorline {

namespace {

// Labels start at 20 px in rows without a tick too, which leaves room for the tick at 7 px and
// keeps all labels in one column.
constexpr float kLabelInset = 20.0f;
constexpr float kShortcutInset = 8.0f;
constexpr float kTickInset = 7.0f;
constexpr float kLabelTextSize = 11.0f;
constexpr float kShortcutTextSize = kSmallTextSize;
// Rows show texts from documents and file names: long ones are cut, so that a
// row never lays out more glyphs than it can show.
constexpr std::size_t kMaxShownCharacters = 120;

// Falls back to the toolkit's current font when no text font is found for the size.
ImFont* menu_font(float size) {
    ImFont* font = text_font_for(window_context().fonts, size);
    return font ? font : ImGui::GetFont();
}

}  // namespace

// Most short texts come back as they are, without a copy. Otherwise the result points into
// `storage`, which must outlive it and stay unchanged while the view is used. A plain text of 200
// characters becomes its first 120 and "…".
std::string_view menu_shown_text(std::string_view text, std::string& storage) {
    std::string_view cut = utf8_prefix(text, kMaxShownCharacters);
    // In UTF-8 a byte from 0xF0 up starts a four-byte character, one above U+FFFF. The cast
    // matters: where char is signed, such bytes are negative and the comparison would never hold.
    bool has_astral = std::any_of(cut.begin(), cut.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xF0; });
    if (cut.size() == text.size() && !has_astral) return text;
    storage = has_astral ? ui_text(cut) : std::string(cut);
    // Compares the cut with the input and not with `storage`, whose length the icon swap may have
    // changed.
    if (cut.size() < text.size()) storage += "…";
    return storage;
}

namespace {

// The minimum gives the self-sizing popup a width to grow to when its content area is narrower.
float row_width() { return std::max(ImGui::GetContentRegionAvail().x, kMenuRowMinWidth); }

// Compares squared lengths, so 0.01 stands for a movement of more than 0.1 px in this frame.
bool pointer_moved() {
    ImVec2 delta = ImGui::GetIO().MouseDelta;
    return delta.x * delta.x + delta.y * delta.y > 0.01f;
}

void draw_row_texts(ImVec2 min, ImVec2 max, Rgba label_color, Rgba shortcut_color, std::string_view label,
                    std::string_view shortcut) {
    ImDrawList* painter = ImGui::GetWindowDrawList();
    float height = max.y - min.y;
    // Centres the text by its font size: 11 px text in a 20 px row starts 4.5 px down.
    draw_menu_text(painter, kLabelTextSize, ImVec2(min.x + kLabelInset, min.y + (height - kLabelTextSize) * 0.5f),
                   label_color, label);
    if (!shortcut.empty()) {
        // The text is placed from its left edge, so right alignment needs the width first,
        // measured at the size it is drawn with.
        float width = menu_text_size(kShortcutTextSize, shortcut).x;
        draw_menu_text(painter, kShortcutTextSize,
                       ImVec2(max.x - kShortcutInset - width, min.y + (height - kShortcutTextSize) * 0.5f),
                       shortcut_color, shortcut);
    }
}

// The shared part of the counted rows: the clickable box, the highlight and
// whether the row acts this frame.
bool counted_row(MenuNav& nav, const Palette& palette, ImVec2& min, ImVec2& max) {
    // The index is the position among the enabled rows drawn so far, so it shifts when a row above
    // becomes enabled or disabled.
    std::uint64_t index = nav.row_count++;
    // The mask keeps the value within the range of a non-negative int.
    ImGui::PushID(static_cast<int>(index & 0x7fffffff));
    bool clicked = ImGui::InvisibleButton("##menu_row", ImVec2(row_width(), kMenuRowHeight));
    bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();
    // The callers get the box back so that they can paint their text after the highlight, on top
    // of it.
    min = ImGui::GetItemRectMin();
    max = ImGui::GetItemRectMax();
    // A resting pointer never takes the highlight away from the keyboard.
    if (hovered && pointer_moved()) nav.highlight = index;
    bool highlighted = index == nav.highlight;
    if (highlighted) {
        paint_menu_highlight(ImGui::GetWindowDrawList(), palette, min, max);
        // Scrolls only after an arrow key moved the highlight; otherwise the view would jump back
        // while the user scrolls with the wheel.
        if (nav.scroll_to_highlight) ImGui::ScrollToBringRectIntoView(ImGui::GetCurrentWindow(), ImRect(min, max));
    }
    bool activated = highlighted && nav.activate;
    if (activated) ImGui::ScrollToBringRectIntoView(ImGui::GetCurrentWindow(), ImRect(min, max));
    // Set here for all counted rows, so their callers need not ask for the close; the popup reads
    // it once the body is done.
    if (clicked || activated) nav.close_requested = true;
    return clicked || activated;
}

}  // namespace

Rgba color_at_percent(Rgba color, float percent) { return scale_color(color, percent / 100.0f); }

void draw_menu_text(ImDrawList* painter, float size, ImVec2 position, Rgba color, std::string_view text) {
    if (text.empty()) return;
    std::string storage;
    std::string_view shown = menu_shown_text(text, storage);
    float alpha = ImGui::GetStyle().Alpha;
    // Text added straight to the draw list does not pick up the style's opacity, which
    // BeginDisabled lowers, so it is applied here.
    if (alpha < 1.0f) color = scale_color(color, alpha);
    // The end pointer is needed because a string view need not end in a null character.
    painter->AddText(menu_font(size), size, position, to_im_color(color), shown.data(), shown.data() + shown.size());
}

// Uses the same cut and font as draw_menu_text; measuring the full text would misplace a long one.
ImVec2 menu_text_size(float size, std::string_view text) {
    std::string storage;
    std::string_view shown = menu_shown_text(text, storage);
    return menu_font(size)->CalcTextSizeA(size, FLT_MAX, 0.0f, shown.data(), shown.data() + shown.size());
}

// Has to be painted before the row's or title's text, which the fill would otherwise cover.
void paint_menu_highlight(ImDrawList* painter, const Palette& palette, ImVec2 min, ImVec2 max) {
    painter->AddRectFilled(min, max, to_im_color(color_at_percent(palette.selection, kMenuHighlightPercent)));
    painter->AddRect(min, max, to_im_color(palette.selection));
}

bool menu_item(MenuNav& nav, const Palette& palette, bool enabled, std::string_view label, std::string_view shortcut) {
    if (!enabled) {
        // Takes the same space as an enabled row but no index: of three rows with the middle one
        // disabled, the last is row 1.
        ImGui::Dummy(ImVec2(row_width(), kMenuRowHeight));
        Rgba dim = color_at_percent(palette.text_dim, kMenuDisabledPercent);
        draw_row_texts(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), dim, dim, label, shortcut);
        return false;
    }
    ImVec2 min, max;
    bool acted = counted_row(nav, palette, min, max);
    draw_row_texts(min, max, palette.text, palette.text_dim, label, shortcut);
    return acted;
}

void menu_label(const Palette& palette, std::string_view text) {
    ImGui::Dummy(ImVec2(row_width(), kMenuLabelHeight));
    ImVec2 min = ImGui::GetItemRectMin();
    draw_menu_text(ImGui::GetWindowDrawList(), kCaptionTextSize,
                   ImVec2(min.x + kLabelInset, min.y + (kMenuLabelHeight - kCaptionTextSize) * 0.5f),
                   color_at_percent(palette.text_dim, kMenuCaptionPercent), text);
}

bool menu_check_item(MenuNav& nav, const Palette& palette, bool& value, std::string_view label,
                     std::string_view shortcut) {
    ImVec2 min, max;
    bool acted = counted_row(nav, palette, min, max);
    // Painted before `value` is inverted below, so a click changes the tick from the next frame
    // on.
    if (value) {
        draw_menu_text(ImGui::GetWindowDrawList(), kLabelTextSize,
                       ImVec2(min.x + kTickInset, min.y + (kMenuRowHeight - kLabelTextSize) * 0.5f), palette.accent,
                       "✓");
    }
    draw_row_texts(min, max, palette.text, palette.text_dim, label, shortcut);
    if (acted) value = !value;
    return acted;
}

}  // namespace tavorline
