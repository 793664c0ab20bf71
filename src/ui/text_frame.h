#pragma once

// A text from outside shown in a filled, optionally outlined block as wide as
// the available region: the code-style label and the chat transcript's
// entries. The text goes through the capped drawer.

#include <imgui.h>

#include <optional>
#include <string_view>

#include "doc/model.h"

namespace tavorline {

struct TextFrameStyle {
    ImFont* font = nullptr;  // the current font when unset
    Rgba text;
    Rgba fill;
    std::optional<Rgba> outline;  // 1 px, inside the block
    float padding = 4.0f;
};

// One item; the next one starts below the block.
void text_frame(std::string_view text, const TextFrameStyle& style);

}  // namespace tavorline
