#pragma once

// The HTML Setup and Page Setup dialogs edit their records in the state
// directly; "OK" only reports.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tavorline {

struct EditorApp;

inline constexpr std::uint8_t kHtmlMarkupCount = 3;
inline constexpr std::uint8_t kPaperSizeCount = 4;

// "HTML5 Semantic", "XHTML 1.0 Transitional", "HTML5 + CSS Grid"; the first for other values.
std::string_view html_markup_label(std::uint8_t markup);

// "Updated HTML Setup options".
void confirm_html_setup(EditorApp& app);
// "Page Setup updated ({})" with the paper's label.
void confirm_page_setup(EditorApp& app);

}  // namespace tavorline
