#include "net/update_check.h"

#include <fmt/format.h>

#include "base/utf8.h"
#include "base/version.h"
#include "net/json_text.h"
#include "platform/process.h"

namespace tavorline {

ReleaseCheck check_latest_release(std::string_view feed_url, std::string_view fallback_page) {
    Result<ProcessOutput> run = run_process({"curl", "-sL", "--max-time", "6", "--proto", "=https", "--proto-redir",
                                             "=https", "-H", "User-Agent: Tavorline-Updater", std::string(feed_url)});
    if (!run || run->exit_code != 0) {
        return {fmt::format("Offline or API rate-limited (installed: v{}).", kProgramVersion), {}, {}};
    }
    // A reply that is not a JSON object (an error page, a cut-off text) names no release.
    Result<JsonStrings> reply = json_object_strings(utf8_lossy(run->standard_output));
    auto member = [&](std::string_view key) -> std::optional<std::string> {
        if (!reply) return std::nullopt;
        auto found = reply->find(key);
        if (found == reply->end()) return std::nullopt;
        return found->second;
    };
    std::optional<std::string> tag = member("tag_name");
    if (!tag) return {fmt::format("Current: v{} — check GitHub Releases for latest builds.", kProgramVersion), {}, {}};

    // The page is handed to the desktop to open; only a web page will do.
    std::optional<std::string> page = member("html_url");
    if (!page || !page->starts_with("https://")) page = std::string(fallback_page);

    std::string_view version = *tag;
    while (version.starts_with('v')) version.remove_prefix(1);
    std::string status = version == kProgramVersion
                             ? fmt::format("You are up to date (v{}).", kProgramVersion)
                             : fmt::format("Update available: {} (installed: v{})", *tag, kProgramVersion);
    return {std::move(status), std::move(tag), std::move(page)};
}

}  // namespace tavorline
