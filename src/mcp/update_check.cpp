/*
 * Asks the release feed through curl, picks the tag and page address out of the JSON reply, and
 * turns each ending, failure included, into one sentence that becomes the status text.
 */
#include "mcp/update_check.h"

#include <fmt/format.h>

#include "app/editor_app.h"
#include "base/utf8.h"
#include "mcp/json_text.h"
#include "mcp/version.h"
#include "platform/process.h"

namespace tavorline {

namespace {

std::string outcome(EditorApp& app, std::string_view feed_url) {
    Result<ProcessOutput> run = run_process({"curl", "-sL", "--max-time", "6", "--proto", "=https", "--proto-redir",
                                             "=https", "-H", "User-Agent: Tavorline-Updater", std::string(feed_url)});
    if (!run || run->exit_code != 0) {
        return fmt::format("Offline or API rate-limited (installed: v{}).", kProgramVersion);
    }
    std::string reply = utf8_lossy(run->standard_output);
    std::optional<std::string> tag = json_string_field(reply, "tag_name");
    // curl exits 0 on an HTTP error unless told to fail, so an error reply without a tag ends
    // here.
    if (!tag) return fmt::format("Current: v{} — check GitHub Releases for latest builds.", kProgramVersion);

    // The page is handed to the desktop to open; only a web page will do.
    std::optional<std::string> page = json_string_field(reply, "html_url");
    if (!page || !page->starts_with("https://")) page = app.releases_url;
    // Stored before the comparison, so both are set even when up to date; the early returns above
    // leave the earlier values.
    app.latest_release_tag = *tag;
    app.latest_release_url = *page;

    // Tag "v0.3.14" becomes "0.3.14", which must then match exactly.
    std::string_view version = *tag;
    while (version.starts_with('v')) version.remove_prefix(1);
    if (version == kProgramVersion) return fmt::format("You are up to date (v{}).", kProgramVersion);
    return fmt::format("Update available: {} (installed: v{})", *tag, kProgramVersion);
}

}  // namespace

void check_for_updates(EditorApp& app, std::string_view feed_url) {
    app.update_status = outcome(app, feed_url);
    app.status = app.update_status;
}

}  // namespace tavorline
