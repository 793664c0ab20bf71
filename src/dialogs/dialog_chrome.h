#pragma once

// The look every dialog shares: a thin accent bar with a bold title and an
// optional dimmed subtitle at the top, thin rules between sections and one
// accent-coloured main button. Drawn inside a dialog's body while the toolkit
// lays it out from top to bottom; nothing here keeps state.

#include <imgui.h>

#include <string_view>

#include "app/theme.h"
#include "doc/model.h"

namespace tavorline {

inline constexpr float kDialogAccentBarHeight = 2.0f;
inline constexpr float kDialogSpaceBelowBar = 7.0f;
inline constexpr float kDialogSpaceBelowHeader = 8.0f;
inline constexpr float kDialogRuleSpaceAbove = 8.0f;
inline constexpr float kDialogRuleHeight = 1.0f;
inline constexpr float kDialogRuleSpaceBelow = 7.0f;

// The accent bar across the whole available width, the title (16 px, bold,
// `text`) and, when not empty, the subtitle (small, `text_dim`), then 8 px.
void dialog_header(const Palette& palette, std::string_view title, std::string_view subtitle);

// A full-width rule of 1 px in the colour with 8 px above and 7 px below.
void dialog_separator(Rgba color);

// The main button: bold `accent_text` on `accent`, outlined in `selection`,
// sized by its text unless a size is given. True in the frame of a
// primary-button click.
bool dialog_button(const Palette& palette, const char* label, ImVec2 size = ImVec2(0.0f, 0.0f));

// Escape was pressed in this frame, whether or not the shortcuts took it
// too, and no popover was open to take it: a dialog without a field of its
// own to hand Escape to closes on it as on its Cancel.
bool dialog_escape_pressed();

}  // namespace tavorline
