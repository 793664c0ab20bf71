/*
 * Copies the result of a release check into the editor state and later reads it back to choose
 * which page to open.
 */
#include "app/automation/update_window.h"

#include <fmt/format.h>

#include "app/editor_app.h"
#include "base/version.h"
#include "platform/desktop_open.h"

namespace tavorline {

std::string version_info_text() {
    return fmt::format("Tavorline v{} ({})", kProgramVersion, kOperatingSystemShortName);
}

void check_for_updates(EditorApp& app, std::string_view feed_url) {
    ReleaseCheck check = check_latest_release(feed_url, app.releases_url);
    // Without a tag the earlier tag and page both stay; with one, both are replaced, so the page
    // never belongs to another release.
    if (check.tag) {
        app.latest_release_tag = std::move(check.tag);
        app.latest_release_url = std::move(check.page);
    }
    app.update_status = std::move(check.status);
    // Copied from `update_status`, since `check.status` has just been moved from.
    app.status = app.update_status;
}

void copy_version_info(EditorApp& app) { app.window_requests.copy_text = version_info_text(); }

std::string releases_page_target(const EditorApp& app) {
    if (app.latest_release_url && !app.latest_release_url->empty()) return *app.latest_release_url;
    return app.releases_url;
}

void open_releases_page(const EditorApp& app) { open_with_shell(releases_page_target(app)); }

}  // namespace tavorline
