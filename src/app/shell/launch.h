#pragma once

// The desktop editor's start options and the building of its first state.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/editor_app.h"
#include "base/result.h"

namespace tavorline {

struct WindowSize {
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

inline constexpr WindowSize kDefaultWindowSize{1360.0f, 860.0f};
inline constexpr WindowSize kMinimumWindowSize{960.0f, 640.0f};
// No screen is this large; a bigger "--size" would only fail in the GPU driver.
inline constexpr float kMaximumWindowSide = 16384.0f;

struct LaunchOptions {
    std::optional<std::uint64_t> tab;
    std::optional<std::string> file;
    std::optional<std::string> state;
    std::optional<std::string> screenshot;
    bool demo = false;
    bool splash = false;
    bool new_document = false;  // "--new": a fresh start without the saved workspace
    bool about = false;
    WindowSize inner_size = kDefaultWindowSize;
    bool size_given = false;  // a valid "--size" was seen
};

// What "--state" opens the editor in.
inline constexpr std::array<std::string_view, 11> kLaunchStates = {
    "menu",          "flyout",          "find-replace",   "tools-floating", "file-dialog", "command-palette",
    "mcp-console",   "saved-commands",  "ai-chat",        "ai-settings",    "updates"};

// `args` are the command-line arguments after the program path. An unknown
// option, a value option without its value and a value that does not read
// (`--size abc`, `--tab x`, `--state nosuch`) give an error naming it.
Result<LaunchOptions> parse_launch_options(const std::vector<std::string>& args);

// "usage: tavorline [--demo] … [file]", printed after an option error.
std::string launch_usage_line();
// The desktop options, one line each, as --help lists them.
std::vector<std::string> launch_option_help();

// "W" "x" "H" as "--size" takes it; nothing when either side does not parse.
// The result is raised to the minimum window size and capped at the maximum.
std::optional<WindowSize> parse_window_size(const std::string& text);

// What building the first state needs from the file layer and the saved
// workspace. The desktop start passes the real operations; tests stand-ins.
struct StartServices {
    // Opens a file as a new, current document tab; the error text on failure.
    std::function<Result<void>(EditorApp&, const std::string&)> open_document;
    // Applies the saved workspace; true when one was restored. A status it
    // sets without restoring (a refused file kept aside), or other than
    // kRestoredSessionStatus when restoring (documents not brought back),
    // is the first message the window shows.
    std::function<bool(EditorApp&)> restore_workspace;
    // Arranges the panels as the named workspace preset.
    std::function<void(EditorApp&, const std::string&)> apply_workspace_preset;
    // Takes the saved workspace for this window; false when another window
    // owns it (its status then says so). Absent: the workspace is this window's.
    std::function<bool(EditorApp&)> claim_workspace;
    // For "--new": keeps the last session's unsaved documents for the next
    // start, saying so in the status.
    std::function<void(EditorApp&)> keep_last_session;
};

inline constexpr const char* kRestoredSessionStatus = "Restored previous session";

// Builds the editor's state from the options: demo, welcome, panel mode,
// about, "--state", the saved workspace (unless "--new" or a screenshot run;
// "--new" keeps the last session's unsaved documents for the next start,
// and a window that finds the workspace owned by another leaves it alone),
// and then the file from the command line, so that it stays open as the
// active tab even when the workspace brought its own documents. A file that
// cannot be opened gives the status "Could not open {path}: {error}".
EditorApp create_editor_state(const LaunchOptions& options, const StartServices& services);

}  // namespace tavorline
