#pragma once

// The manual update check: asks the releases service for the newest release
// with curl and compares its tag with the program's version.

#include <string_view>

namespace tavorline {

struct EditorApp;

inline constexpr const char* kReleaseFeedUrl = "https://api.github.com/repos/tavorline/tavorline/releases/latest";

// Runs one check to its end (at most about 6 s) and reports through
// `update_status` and `status`. Only https is spoken, and a release page
// address from the reply is kept only when it is https.
void check_for_updates(EditorApp& app, std::string_view feed_url = kReleaseFeedUrl);

}  // namespace tavorline
