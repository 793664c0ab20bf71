#pragma once

// The text a chooser (combo) shows on its face, fitted to the chooser's
// width: the toolkit clips a longer face through the middle of a glyph.

#include <imgui.h>

#include <string>
#include <string_view>

namespace tavorline {

// `text` whole when it fits a combo of `width` drawn with `flags` (with or
// without its arrow button), else the most characters that fit before "…".
std::string fitted_combo_face(std::string_view text, float width, ImGuiComboFlags flags = 0);

}  // namespace tavorline
