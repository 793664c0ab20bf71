#pragma once

// The three row painters every top menu body draws with. They share the open
// menu's navigation record, so a menu is driven by the arrow keys, Enter and
// Space as well as the pointer, and keep no state of their own.

#include <imgui.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "app/theme.h"

namespace tavorline {

// Built fresh each frame for the open menu and handed to every row painter.
struct MenuNav {
    std::uint64_t row_count = 0;  // index the next counted row takes; after the body, the count
    std::uint64_t highlight = 0;  // the highlighted row
    bool activate = false;         // Enter or Space this frame: the highlighted row counts as clicked
    bool close_requested = false;  // a row was clicked or activated
    bool scroll_to_highlight = false;  // the keyboard moved the highlight: bring it into view
};

inline constexpr float kMenuRowHeight = 20.0f;
inline constexpr float kMenuLabelHeight = 18.0f;
inline constexpr float kMenuRowMinWidth = 248.0f;
inline constexpr float kMenuHighlightPercent = 38.0f;
inline constexpr float kMenuDisabledPercent = 55.0f;
inline constexpr float kMenuCaptionPercent = 80.0f;

// A colour at p %: each premultiplied channel times p / 100, rounded.
Rgba color_at_percent(Rgba color, float percent);

// A command row; true when it was clicked or activated this frame. A disabled
// row is drawn dimmed, is not counted and never acts.
bool menu_item(MenuNav& nav, const Palette& palette, bool enabled, std::string_view label, std::string_view shortcut);

// A caption row that cannot be clicked.
void menu_label(const Palette& palette, std::string_view text);

// A row with a tick drawn from `value` as it is found; a click inverts `value`
// and returns true.
bool menu_check_item(MenuNav& nav, const Palette& palette, bool& value, std::string_view label,
                     std::string_view shortcut);

// A text as rows draw it: cut after its first characters (a document or file
// name can be very long) with emoji swapped for icons. Returns `text` itself
// or a view of `storage`.
std::string_view menu_shown_text(std::string_view text, std::string& storage);

// Text in the proportional font at a size, unformatted; drawn at the style's
// opacity, so a disabled area dims it.
void draw_menu_text(ImDrawList* painter, float size, ImVec2 position, Rgba color, std::string_view text);
ImVec2 menu_text_size(float size, std::string_view text);

// The selection fill and outline of a highlighted row or an open title.
void paint_menu_highlight(ImDrawList* painter, const Palette& palette, ImVec2 min, ImVec2 max);

}  // namespace tavorline
