#pragma once

// Pieces the assistant's faces share: the small bold captions, the accent
// buttons, the spinner row and the status text.

#include <imgui.h>

#include <string_view>

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

// A caption in bold at the small text size.
void small_strong_label(Rgba color, std::string_view text);

// A button in bold `accent_text` on `accent`, at least `minimum` large.
bool accent_button(const Palette& palette, const char* label, ImVec2 minimum = ImVec2(0, 0));

// A button whose label is in the small text style and a colour, with a
// hover text.
bool small_button(const char* label, Rgba color, const char* hover);

// Text from outside in the small style, capped and wrapped at the right edge.
void small_capped_text(Rgba color, std::string_view text);

}  // namespace tavorline
