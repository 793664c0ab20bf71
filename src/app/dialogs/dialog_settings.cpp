/*
 * Supplies the markup labels and the status messages for confirming two dialogs; confirming
 * changes nothing but the status.
 */
#include "app/dialogs/dialog_settings.h"

#include <fmt/format.h>

#include "app/editor_app.h"
#include "app/files/print_preview.h"

namespace tavorline {

// The default case covers 0 as well as values beyond the known ones.
std::string_view html_markup_label(std::uint8_t markup) {
    switch (markup) {
        case 1: return "XHTML 1.0 Transitional";
        case 2: return "HTML5 + CSS Grid";
        default: return "HTML5 Semantic";
    }
}

void confirm_html_setup(EditorApp& app) { app.status = "Updated HTML Setup options"; }

void confirm_page_setup(EditorApp& app) {
    app.status = fmt::format("Page Setup updated ({})", paper_label(app.page_setup.paper));
}

}  // namespace tavorline
