#pragma once

// A selected row or a toggled-on button is filled with the accent. Its text
// then takes the accent's text colour (the theme's text colour can be too
// dark on the accent, as in the light theme), and the fill stays the accent
// under the mouse so that text stays readable.

#include <imgui.h>

#include "app/theme.h"

namespace tavorline {

// While alive and `selected`: text in `accent_text`, hovered rows and
// buttons keep the accent. Does nothing when not selected.
class AccentSelection {
public:
    AccentSelection(bool selected, const Palette& palette);
    ~AccentSelection();
    AccentSelection(const AccentSelection&) = delete;
    AccentSelection& operator=(const AccentSelection&) = delete;

private:
    bool pushed_;
};

// The text colour of a row drawn by hand: `accent_text` when selected.
ImU32 selection_text_color(bool selected, const Palette& palette, ImU32 normal);

// `ImGui::Selectable` with the selected row's text in the accent's text colour.
bool accent_selectable(const char* label, bool selected, const Palette& palette, ImGuiSelectableFlags flags = 0,
                       const ImVec2& size = ImVec2(0.0f, 0.0f));

}  // namespace tavorline
