#include "dialogs/setup/setup_combos.h"

#include <imgui.h>

#include "app/dialogs/dialog_settings.h"
#include "app/files/print_preview.h"

namespace tavorline {

void html_markup_combo(std::uint8_t& markup) {
    for (std::uint8_t value = 0; value < kHtmlMarkupCount; ++value) {
        std::string label(html_markup_label(value));
        if (ImGui::Selectable(label.c_str(), markup == value)) markup = value;
    }
}

void html_extension_combo(std::string& extension) {
    for (const char* choice : {".html", ".htm"}) {
        if (ImGui::Selectable(choice, extension == choice)) extension = choice;
    }
}

void paper_size_combo(std::uint8_t& paper) {
    for (std::uint8_t value = 0; value < kPaperSizeCount; ++value) {
        std::string label(paper_label(value));
        if (ImGui::Selectable(label.c_str(), paper == value)) paper = value;
    }
}

}  // namespace tavorline
