/*
 * Lists the palette's colours as label and member pointer pairs, and puts an edited palette into
 * use. Through the member pointer one loop over the slots can read or write the colours of any
 * Palette object.
 */
#include "app/layout/chrome/custom_theme.h"

#include "app/editor_app.h"

namespace tavorline {

const std::array<PaletteSlot, kPaletteColorCount>& custom_theme_slots() {
    // Static, so the returned reference stays valid. With fewer rows than kPaletteColorCount the
    // remaining slots would hold null member pointers.
    static constexpr std::array<PaletteSlot, kPaletteColorCount> slots = {{
        {"Background", &Palette::bg},
        {"Panel", &Palette::panel},
        {"Panel Alt", &Palette::panel_alt},
        {"Well", &Palette::well},
        {"Stroke", &Palette::stroke},
        {"Text", &Palette::text},
        {"Text Dim", &Palette::text_dim},
        {"Accent", &Palette::accent},
        {"Accent Text", &Palette::accent_text},
        {"Canvas Pad", &Palette::canvas_pad},
        {"Paper", &Palette::paper},
        {"Selection", &Palette::selection},
        {"Guide", &Palette::guide},
        {"Banner", &Palette::banner},
        {"Banner Text", &Palette::banner_text},
        {"Welcome", &Palette::welcome},
        {"Slice Overlay", &Palette::slice_overlay},
        {"Hotspot Overlay", &Palette::hotspot_overlay},
    }};
    return slots;
}

void apply_custom_theme(EditorApp& app) {
    if (!app.custom_theme_working) return;
    // Both palettes are copies, and the working copy stays set, so it can be edited and applied
    // again.
    app.custom_palette = *app.custom_theme_working;
    app.theme_mode = ThemeMode::Custom;
    app.palette = *app.custom_theme_working;
    app.status = "Theme: Custom";
}

}  // namespace tavorline
