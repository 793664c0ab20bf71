#include "app/files/file_browser_request.h"

#include <filesystem>

#include "app/editor_app.h"
#include "app/files/document_tabs.h"
#include "app/files/file_browser.h"
#include "doc/document.h"
#include "formats/file_kinds.h"

namespace tavorline {

void open_file_browser(EditorApp& app, BrowserMode mode) {
    // What waits for the browser (a tab to close after its save, Save All,
    // the close queue) waits for a Save; opening it for anything else ends
    // that work as closing the browser does.
    if (mode != BrowserMode::Save) {
        app.close_after_save.reset();
        app.save_all_pending = false;
        if (app.file_browser_visible) app.tab_close_queue.clear();
    }
    app.browser_mode = mode;
    app.browser_replace.reset();
    // Save and Export write the document they were opened for, whichever tab
    // is active when the user confirms.
    app.browser_document.reset();
    if ((mode == BrowserMode::Save || mode == BrowserMode::Export) && app.active_document < app.documents.size()) {
        ensure_document_ids(app);
        app.browser_document = app.doc.open_id.value;
    }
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

    std::string folder = app.browser_folder;
    if (app.current_file_path) {
        // A path without a folder part is relative to the working folder.
        std::filesystem::path parent = std::filesystem::path(*app.current_file_path).parent_path();
        folder = parent.empty() ? std::string(".") : parent.string();
    }
    browse_directory(app, folder);
    app.browser_last_click.reset();
    app.file_browser_visible = true;
    app.file_browser_recentre = true;
}

}  // namespace tavorline
