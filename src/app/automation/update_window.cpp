#include "app/automation/update_window.h"

#include <fmt/format.h>

#include "app/editor_app.h"
#include "mcp/version.h"
#include "platform/desktop_open.h"

namespace tavorline {

std::string version_info_text() {
    return fmt::format("Tavorline v{} ({})", kProgramVersion, kOperatingSystemShortName);
}

void copy_version_info(EditorApp& app) { app.window_requests.copy_text = version_info_text(); }

std::string releases_page_target(const EditorApp& app) {
    if (app.latest_release_url && !app.latest_release_url->empty()) return *app.latest_release_url;
    return app.releases_url;
}

void open_releases_page(const EditorApp& app) { open_with_shell(releases_page_target(app)); }

}  // namespace tavorline
