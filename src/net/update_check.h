#pragma once

// The manual update check: asks the releases service for the newest release
// with curl and compares its tag with the program's version. The editor's
// "Check Now" (`check_for_updates`, src/app/automation/update_window.h)
// keeps what it finds.

#include <optional>
#include <string>
#include <string_view>

namespace tavorline {

inline constexpr const char* kReleaseFeedUrl = "https://api.github.com/repos/tavorline/tavorline/releases/latest";

struct ReleaseCheck {
    std::string status;               // the outcome, as reported to the user
    std::optional<std::string> tag;   // the newest release's tag, when the reply names one
    std::optional<std::string> page;  // with a tag: its release page, else `fallback_page`
};

// Runs one check to its end (at most about 6 s). Only https is spoken, and a
// release page address from the reply is kept only when it is https.
ReleaseCheck check_latest_release(std::string_view feed_url, std::string_view fallback_page);

}  // namespace tavorline
