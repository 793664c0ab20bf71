#pragma once

// The style libraries of the Styles panel: library 0 is the current
// document's own presets, libraries 1 to 5 the presets that come with the
// program.

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

inline constexpr std::array<std::string_view, 6> STYLE_LIBRARIES = {
    "Current Document",  "Dark Chrome Styles",      "Chrome & Metal Styles",
    "Glass & Gel Styles", "Plastic & Web UI Styles", "Shadow & Glow Styles",
};

// The presets the panel shows for a library: for 0 a copy of the current
// document's styles, for 1 to 5 the built-in presets in their order, and
// nothing for any other index. Each call returns values of its own.
std::vector<StylePreset> style_library_presets(const EditorApp& app, std::size_t library);

// The built-in presets of library 1 to 5 (empty for any other index).
std::vector<StylePreset> built_in_style_presets(std::size_t library);

}  // namespace tavorline
