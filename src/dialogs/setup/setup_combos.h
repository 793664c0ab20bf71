#pragma once

// The rows of the combo boxes that the HTML Setup and Page Setup dialogs
// share with the file browser's HTML rows.

#include <cstdint>
#include <string>

#include "app/theme.h"

namespace tavorline {

// "HTML5 Semantic", "XHTML 1.0 Transitional", "HTML5 + CSS Grid"; choosing a row sets the value.
void html_markup_combo(std::uint8_t& markup, const Palette& palette);
// ".html" and ".htm".
void html_extension_combo(std::string& extension, const Palette& palette);
// The four paper sizes.
void paper_size_combo(std::uint8_t& paper, const Palette& palette);

}  // namespace tavorline
