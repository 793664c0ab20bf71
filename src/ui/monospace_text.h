#pragma once

// Code-style text: DejaVu Sans Mono on the palette's `well` colour, wrapped
// at the right edge like a label. The text may come from outside (replies,
// generated CSS), so it is drawn through the capped drawer.

#include <string_view>

#include "app/theme.h"

namespace tavorline {

inline constexpr float kMonospacePadding = 4.0f;

// One block as wide as the available region, its text inset by
// `kMonospacePadding` on every side. Keeps nothing.
void monospace_text_label(const Palette& palette, std::string_view text);

}  // namespace tavorline
