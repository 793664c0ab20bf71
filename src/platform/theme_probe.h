#pragma once

#include <optional>
#include <string_view>

namespace tavorline {

// True when the desktop asks applications for a light theme. Runs the probe
// at most once per process; later calls return the first answer. When the
// setting cannot be read the answer is false (dark).
bool system_theme_probe_once();

// Reads the desktop's colour-scheme setting (gsettings, by argument vector).
// TAVORLINE_SYSTEM_THEME=light or =dark answers without asking, for scripted runs.
bool system_theme_probe();

// Decides from the output of the settings query. GNOME answers
// 'prefer-light' / 'prefer-dark' / 'default' for color-scheme; a Windows
// registry style "0x1" token is also understood.
bool parse_theme_probe_output(std::string_view output);

// Tests fix the probe's answer before the first call (or reset it with nullopt).
void set_theme_probe_answer_for_testing(std::optional<bool> answer);

}  // namespace tavorline
