#pragma once

// Small square buttons of the Align and Path panels whose pictures are drawn
// diagrams rather than font glyphs. Both report clicks whether enabled or
// not; the panel decides what a click does.

#include <imgui.h>

#include <cstdint>
#include <vector>

#include "app/theme.h"
#include "ui/glyph_shapes.h"
#include "ui/icons.h"

namespace tavorline {

// 22 × 20.
IconButtonResponse align_icon_button(const Palette& palette, std::uint8_t kind, bool enabled, bool selected,
                                     const char* tooltip);
// 22 × 18.
IconButtonResponse path_op_icon_button(const Palette& palette, std::uint8_t kind, bool enabled, const char* tooltip);

void paint_glyph_shapes(ImDrawList* painter, const std::vector<GlyphShape>& shapes);

}  // namespace tavorline
