#pragma once

// The Check for Updates window's buttons.

#include <string>
#include <string_view>

#include "net/update_check.h"

namespace tavorline {

struct EditorApp;

// The operating system's short name in the version line.
inline constexpr const char* kOperatingSystemShortName = "linux";

// "Tavorline v{version} (linux)".
std::string version_info_text();

// "Check Now": runs one check to its end (src/net/update_check.h) and
// reports through `update_status` and `status`; a release found is kept in
// `latest_release_tag` and `latest_release_url`.
void check_for_updates(EditorApp& app, std::string_view feed_url = kReleaseFeedUrl);

// "Copy Version Info": the version line on the clipboard; the status stays.
void copy_version_info(EditorApp& app);

// "Open Releases Page": the newest release's page from the last check, else
// the releases list, handed to the desktop's browser without waiting.
void open_releases_page(const EditorApp& app);

// The address "Open Releases Page" opens.
std::string releases_page_target(const EditorApp& app);

}  // namespace tavorline
