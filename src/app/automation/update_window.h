#pragma once

// The Check for Updates window's buttons besides "Check Now"
// (`check_for_updates`, src/mcp/update_check.h).

#include <string>

namespace tavorline {

struct EditorApp;

// The operating system's short name in the version line.
inline constexpr const char* kOperatingSystemShortName = "linux";

// "Tavorline v0.3.14 (linux)".
std::string version_info_text();

// "Copy Version Info": the version line on the clipboard; the status stays.
void copy_version_info(EditorApp& app);

// "Open Releases Page": the newest release's page from the last check, else
// the releases list, handed to the desktop's browser without waiting.
void open_releases_page(const EditorApp& app);

// The address "Open Releases Page" opens.
std::string releases_page_target(const EditorApp& app);

}  // namespace tavorline
