#pragma once

// What the Custom Theme window does with its working copy of the palette.

#include <array>
#include <string_view>

#include "app/theme.h"

namespace tavorline {

struct EditorApp;

struct PaletteSlot {
    std::string_view label;
    Rgba Palette::*field;
};

// The 18 rows in the order shown (the two overlays last).
const std::array<PaletteSlot, kPaletteColorCount>& custom_theme_slots();

// The working copy becomes the stored custom palette and the active one;
// "Theme: Custom". Nothing happens while no working copy exists.
void apply_custom_theme(EditorApp& app);

}  // namespace tavorline
