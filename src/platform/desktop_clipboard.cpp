#include "platform/desktop_clipboard.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>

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

std::optional<std::string> run_tool(const std::vector<std::string>& argv, std::size_t limit) {
    ProcessOptions options;
    options.timeout = std::chrono::milliseconds(2000);
    options.output_limit = limit;
    auto result = run_process(argv, options);
    if (!result || result->timed_out || result->exit_code != 0) return std::nullopt;
    if (result->standard_output.size() >= limit) return std::nullopt;  // cut short: unusable
    return std::move(result->standard_output);
}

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

std::optional<std::vector<std::uint8_t>> read_desktop_clipboard_image() {
    bool wayland = set("WAYLAND_DISPLAY");
    if (!wayland && !set("DISPLAY")) return std::nullopt;
    auto listing = wayland ? run_tool({"wl-paste", "--list-types"}, 1u << 16)
                           : run_tool({"xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"}, 1u << 16);
    if (!listing) return std::nullopt;
    for (std::string_view type : kImageTypes) {
        if (!lists_type(*listing, type)) continue;
        std::string name(type);
        auto bytes = wayland ? run_tool({"wl-paste", "--no-newline", "--type", name}, kMaxClipboardImageBytes)
                             : run_tool({"xclip", "-selection", "clipboard", "-t", name, "-o"}, kMaxClipboardImageBytes);
        if (!bytes || bytes->empty()) return std::nullopt;
        return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
    }
    return std::nullopt;
}

}  // namespace tavorline
