/*
 * Fetches an image from the desktop's clipboard by running its command-line tool up to twice:
 * first to list the offered types, then to read the first type in kImageTypes that the listing
 * holds. Both runs go through run_tool, which turns a run_process error, a timeout, a non-zero
 * exit or overlong output into an error. A failed listing gives nothing, while a failed read gives
 * an error the caller can show.
 */
#include "platform/desktop_clipboard.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/process.h"

namespace tavorline {

namespace {

// Image types the decoder opens, in order of preference.
constexpr std::array<std::string_view, 6> kImageTypes = {
    "image/png", "image/webp", "image/tiff", "image/bmp", "image/jpeg", "image/gif",
};

constexpr std::size_t kMaxClipboardImageBytes = 256u << 20;

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The tool's output, or why there is none.
Result<std::string> run_tool(const std::vector<std::string>& argv, std::size_t limit) {
    ProcessOptions options;
    options.timeout = std::chrono::milliseconds(2000);
    options.output_limit = limit;
    auto result = run_process(argv, options);
    if (!result) return make_error(result.error());
    if (result->timed_out) return make_error(argv.front() + " did not answer within 2 s");
    if (result->exit_code != 0) return make_error(fmt::format("{} ended with exit code {}", argv.front(), result->exit_code));
    // Cut short at the limit: unusable.
    if (result->standard_output.size() >= limit) return make_error(fmt::format("it is larger than {} MiB", limit >> 20));
    return std::move(result->standard_output);
}

// Compares whole lines, less trailing spaces and carriage returns, so "image/png" is not found in
// a line "image/png;x"; a last line without a newline still counts.
bool lists_type(std::string_view listing, std::string_view type) {
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        std::string_view line = listing.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        if (line == type) return true;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::optional<Result<std::vector<std::uint8_t>>> read_desktop_clipboard_image() {
    bool wayland = set("WAYLAND_DISPLAY");
    if (!wayland && !set("DISPLAY")) return std::nullopt;
    auto listing = wayland ? run_tool({"wl-paste", "--list-types"}, 1u << 16)
                           : run_tool({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}, 1u << 16);
    // The reason is dropped here because without a listing no image is known to be offered.
    if (!listing) return std::nullopt;
    for (std::string_view type : kImageTypes) {
        // kImageTypes sets the order, not the listing: "image/jpeg" listed before "image/png"
        // still picks PNG.
        if (!lists_type(*listing, type)) continue;
        std::string name(type);
        // The first match settles the result: neither a failed nor an empty read falls through to
        // the next type.
        auto bytes = wayland ? run_tool({"wl-paste", "--no-newline", "--type", name}, kMaxClipboardImageBytes)
                             : run_tool({"xclip", "-selection", "clipboard", "-t", name, "-o"}, kMaxClipboardImageBytes);
        // The clipboard offers an image: what keeps it from being read is said.
        if (!bytes) {
            return Result<std::vector<std::uint8_t>>(make_error("the clipboard's image could not be read: " + bytes.error()));
        }
        if (bytes->empty()) return Result<std::vector<std::uint8_t>>(make_error("the clipboard's image is empty"));
        return Result<std::vector<std::uint8_t>>(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
    }
    return std::nullopt;
}

}  // namespace tavorline
