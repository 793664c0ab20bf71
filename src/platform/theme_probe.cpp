/*
 * Answers whether the desktop prefers a light theme, and treats a failed or unclear query as dark.
 * An environment variable comes first, then the output of gsettings. system_theme_probe asks anew
 * on each call, while system_theme_probe_once keeps the answer under a mutex for later callers.
 */
#include "platform/theme_probe.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/process.h"

namespace tavorline {

namespace {

std::mutex probe_mutex;
std::optional<bool> probe_answer;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

bool parse_theme_probe_output(std::string_view output) {
    if (output.find("prefer-light") != std::string_view::npos) return true;
    // The registry form: the first three-character token "0x0" or "0x1" decides.
    std::size_t i = 0;
    while (i < output.size()) {
        while (i < output.size() && is_blank(output[i])) ++i;
        std::size_t start = i;
        while (i < output.size() && !is_blank(output[i])) ++i;
        // In "a 0x10 0x1" the second token has four characters and is passed over, and the third
        // gives true.
        std::string_view token = output.substr(start, i - start);
        if (token.size() == 3 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X') &&
            (token[2] == '0' || token[2] == '1')) {
            return token[2] == '1';
        }
    }
    return false;
}

bool system_theme_probe() {
    // Scripted runs (the screenshot checks) fix the answer instead of asking the desktop.
    if (const char* forced = std::getenv("TAVORLINE_SYSTEM_THEME")) {
        if (std::strcmp(forced, "light") == 0) return true;
        if (std::strcmp(forced, "dark") == 0) return false;
    }
    ProcessOptions options;
    options.timeout = std::chrono::milliseconds(2000);
    auto scheme = run_process({"gsettings", "get", "org.gnome.desktop.interface", "color-scheme"}, options);
    // A child killed at the time limit has exit code -1 and so ends here as well.
    if (!scheme || scheme->exit_code != 0) return false;
    return parse_theme_probe_output(scheme->standard_output);
}

bool system_theme_probe_once() {
    std::lock_guard lock(probe_mutex);
    // The lock is held during the query, so a second caller waits for the first answer instead of
    // starting another process.
    if (!probe_answer) probe_answer = system_theme_probe();
    return *probe_answer;
}

void set_theme_probe_answer_for_testing(std::optional<bool> answer) {
    std::lock_guard lock(probe_mutex);
    // An empty answer makes the next system_theme_probe_once ask again.
    probe_answer = answer;
}

}  // namespace tavorline
