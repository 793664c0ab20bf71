#include "app/files/file_browser_request.h"

#include <filesystem>

#include "app/editor_app.h"
#include "doc/document.h"
#include "formats/file_kinds.h"

namespace tavorline {

void open_file_browser(EditorApp& app, BrowserMode mode) {
    app.browser_mode = mode;
    app.export_quality = app.doc.optimize.quality;
    app.export_transparent = !app.doc.pages.empty() && current_page_ref(app.doc).transparent_bg;
    app.export_scale = 100;

    std::optional<std::string> current_name;
    if (app.current_file_path) current_name = path_file_name(*app.current_file_path);
    bool names_a_file = mode == BrowserMode::Save || mode == BrowserMode::Export;
    if (names_a_file && current_name) app.browser_file_name = *current_name;
    else if (mode == BrowserMode::Export) app.browser_file_name = "export.png";
    else if (mode == BrowserMode::Save) app.browser_file_name = app.doc.name;
    else app.browser_file_name.clear();

    if (app.current_file_path) {
        std::filesystem::path folder = std::filesystem::path(*app.current_file_path).parent_path();
        if (!folder.empty()) app.browser_folder = folder.string();
    }
    app.file_browser_visible = true;
}

}  // namespace tavorline
