/*
 * Draws only the rows of three drop-down lists, so the caller must have an open combo around the
 * call and end it afterwards; a chosen row is written through the reference at once.
 */
#include "dialogs/setup/setup_combos.h"

#include <imgui.h>

#include "app/dialogs/dialog_settings.h"
#include "app/files/print_preview.h"
#include "ui/accent_selection.h"

namespace tavorline {

void html_markup_combo(std::uint8_t& markup, const Palette& palette) {
    for (std::uint8_t value = 0; value < kHtmlMarkupCount; ++value) {
        std::string label(html_markup_label(value));
        if (accent_selectable(label.c_str(), markup == value, palette)) markup = value;
    }
}

void html_extension_combo(std::string& extension, const Palette& palette) {
    // Compared by content, so an extension other than these two leaves both rows unmarked.
    for (const char* choice : {".html", ".htm"}) {
        if (accent_selectable(choice, extension == choice, palette)) extension = choice;
    }
}

void paper_size_combo(std::uint8_t& paper, const Palette& palette) {
    for (std::uint8_t value = 0; value < kPaperSizeCount; ++value) {
        std::string label(paper_label(value));
        if (accent_selectable(label.c_str(), paper == value, palette)) paper = value;
    }
}

}  // namespace tavorline
