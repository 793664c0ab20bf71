#include "app/shell/launch.h"

#include "app/files/file_browser_request.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/numeric.h"
#include "app/theme.h"
#include "app/demo.h"
#include "platform/theme_probe.h"

namespace tavorline {

namespace {

// A decimal unsigned integer with an optional leading "+", nothing else.
std::optional<std::uint64_t> parse_unsigned(const std::string& text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// A decimal floating-point number (one optional sign, "inf", "infinity" and
// "nan" in any case); the whole text must be the number.
std::optional<double> parse_decimal(std::string_view text) {
    std::string_view body = text;
    if (!body.empty() && body.front() == '+') body.remove_prefix(1);
    if (body.size() != text.size() && !body.empty() && body.front() == '-') return std::nullopt;
    // from_chars also reads "nan(chars)", which is no decimal number.
    if (body.empty() || body.front() == '+' || body.find('(') != std::string_view::npos) return std::nullopt;
    double value = 0.0;
    auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (end != body.data() + body.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: strtod gives ±HUGE_VAL or 0.
        std::string copy(body);
        return std::strtod(copy.c_str(), nullptr);
    }
    if (error != std::errc()) return std::nullopt;
    return value;
}

float window_side(double value, float minimum) {
    if (std::isnan(value)) return minimum;
    return static_cast<float>(clamp_value(value, static_cast<double>(minimum),
                                          static_cast<double>(kMaximumWindowSide)));
}

}  // namespace

std::optional<WindowSize> parse_window_size(const std::string& text) {
    std::size_t split = text.find('x');
    if (split == std::string::npos) return std::nullopt;
    auto width = parse_decimal(std::string_view(text).substr(0, split));
    auto height = parse_decimal(std::string_view(text).substr(split + 1));
    if (!width || !height) return std::nullopt;
    return WindowSize{window_side(*width, kMinimumWindowSize.width),
                      window_side(*height, kMinimumWindowSize.height)};
}

Result<LaunchOptions> parse_launch_options(const std::vector<std::string>& args) {
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const bool takes_value = word == "--tab" || word == "--size" || word == "--state" || word == "--screenshot";
        if (takes_value && i + 1 == args.size()) return make_error(fmt::format("{} needs a value", word));
        if (word == "--tab") {
            // A tab past the last is the last (create_editor_state).
            options.tab = parse_unsigned(args[++i]);
            if (!options.tab) return make_error(fmt::format("--tab takes a whole number, not '{}'", args[i]));
        } else if (word == "--size") {
            std::optional<WindowSize> size = parse_window_size(args[++i]);
            if (!size) return make_error(fmt::format("--size takes <W>x<H> such as 1360x860, not '{}'", args[i]));
            options.inner_size = *size;
            options.size_given = true;
        } else if (word == "--state") {
            options.state = args[++i];
            if (std::find(kLaunchStates.begin(), kLaunchStates.end(), *options.state) == kLaunchStates.end()) {
                return make_error(fmt::format("unknown --state '{}' (one of {})", *options.state,
                                              fmt::join(kLaunchStates, ", ")));
            }
        } else if (word == "--screenshot") {
            options.screenshot = args[++i];
        } else if (word == "--new") {
            options.new_document = true;
        } else if (word == "--demo") {
            options.demo = true;
        } else if (word == "--about") {
            options.about = true;
        } else if (word == "--splash") {
            options.splash = true;
        } else if (word.starts_with("-")) {
            return make_error(fmt::format("unknown option '{}'", word));
        } else if (!options.file) {
            options.file = word;
        }
    }
    return options;
}

std::string launch_usage_line() {
    return "usage: tavorline [--demo] [--new] [--size <W>x<H>] [--tab <N>] [--state <name>] [--about] [--splash] "
           "[--screenshot <out.png>] [file]";
}

std::vector<std::string> launch_option_help() {
    // The state names, a few to a line under the option's text.
    std::vector<std::string> states = {"  --state <name>           Open with one of:"};
    for (std::string_view state : kLaunchStates) {
        if (states.back().size() + state.size() + 2 > 96) states.push_back(std::string(26, ' '));
        states.back() += fmt::format(" {}{}", state, state == kLaunchStates.back() ? "" : ",");
    }
    std::vector<std::string> rows = {
        "  --demo                   Open the demo document",
        "  --new                    Start without restoring the last session",
        fmt::format("  --size <W>x<H>           Window size (at least {}x{}, at most {} a side; {}x{} by default)",
                    kMinimumWindowSize.width, kMinimumWindowSize.height, kMaximumWindowSide,
                    kDefaultWindowSize.width, kDefaultWindowSize.height),
        "  --tab <N>                Panel mode tab, 0 to 3",
    };
    rows.insert(rows.end(), states.begin(), states.end());
    rows.insert(rows.end(), {
        "  --about                  Show the About window",
        "  --splash                 Show the welcome screen",
        "  --screenshot <out.png>   Save the tenth frame (png, jpg, gif, webp, tiff, bmp, ico) and exit",
    });
    return rows;
}

EditorApp create_editor_state(const LaunchOptions& options, const StartServices& services) {
    EditorApp app = new_app_state(options.screenshot);
    app.system_theme_light = system_theme_probe_once();
    app.palette = palette_for_mode(app.theme_mode, app.custom_palette, app.system_theme_light);
    if (options.demo) build_demo_showcase(app);
    if (options.splash) app.welcome_visible = true;
    if (options.tab) app.panel_mode_tab = static_cast<std::size_t>(std::min<std::uint64_t>(*options.tab, 3));
    if (options.new_document) app.welcome_visible = false;
    app.about_visible = options.about;

    // The parser has refused any other state name.
    if (options.state) {
        const std::string& value = *options.state;
        bool known = true;
        if (value == "menu") {
            app.open_top_menu = 0;
        } else if (value == "flyout") {
            if (services.apply_workspace_preset) services.apply_workspace_preset(app, "Iconic Mode");
            if (!app.panel_groups.empty() && !app.panel_groups.front().tabs.empty()) {
                app.iconic_flyout_kind = app.panel_groups.front().tabs.front();
            }
        } else if (value == "find-replace") {
            app.find_replace_visible = true;
        } else if (value == "tools-floating") {
            app.tools_zone = ToolsZone::Floating;
        } else if (value == "file-dialog") {
            open_file_browser(app, BrowserMode::Open);
        } else if (value == "command-palette") {
            app.command_palette_visible = true;
        } else if (value == "mcp-console") {
            app.mcp_console_visible = true;
        } else if (value == "saved-commands") {
            app.saved_commands_visible = true;
        } else if (value == "ai-chat") {
            // The chat beside the tab that receives its answers.
            app.ai_chat_visible = true;
            app.bottom_tab = 2;
        } else if (value == "ai-settings") {
            app.ai_settings_visible = true;
        } else if (value == "updates") {
            app.update_check_visible = true;
        } else {
            known = false;
        }
        if (known) app.welcome_visible = false;
    }

    bool restored = false;
    // A restore that fails says so only when it matters (a refused file kept
    // aside): that outranks every other start message.
    std::optional<std::string> restore_notice;
    // A screenshot run neither reads nor writes the workspace.
    const std::string status_before_claim = app.status;
    const bool owned = options.screenshot || !services.claim_workspace || services.claim_workspace(app);
    // What the claim had to say of the lock (an entry moved aside, no lock
    // to be had) stands before what the restore says.
    std::optional<std::string> claim_notice;
    if (owned && app.status != status_before_claim) claim_notice = app.status;
    if (!owned) {
        restore_notice = app.status;
    } else if (!options.screenshot) {
        std::string status_before = app.status;
        if (!options.new_document && services.restore_workspace) {
            restored = services.restore_workspace(app);
        } else if (options.new_document && services.keep_last_session) {
            services.keep_last_session(app);
        }
        // A restore that says more than its greeting (documents it could
        // not bring back), and what "--new" kept, is such a notice too.
        if (app.status != status_before && (!restored || app.status != kRestoredSessionStatus)) {
            restore_notice = app.status;
        }
    }
    if (claim_notice) {
        if (restore_notice) restore_notice = fmt::format("{}; {}", *claim_notice, *restore_notice);
        else if (restored) restore_notice = fmt::format("{}; {}", *claim_notice, kRestoredSessionStatus);
        else restore_notice = claim_notice;
    }

    std::optional<std::string> open_error;
    if (options.file && services.open_document) {
        auto opened = services.open_document(app, *options.file);
        // Named, as nothing else on the screen says which file was meant.
        if (!opened) {
            open_error = fmt::format("Could not open {}: {}", *options.file, opened.error());
            app.status = *open_error;
        }
    }

    // What the status line shows first, most important first.
    if (restore_notice) {
        app.status = open_error ? fmt::format("{}; {}", *open_error, *restore_notice) : *restore_notice;
    } else if (restored && !open_error) {
        app.status = kRestoredSessionStatus;
    }
    return app;
}

}  // namespace tavorline
