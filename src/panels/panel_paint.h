#pragma once

// Small drawing helpers shared by the panel group frame, the dock columns'
// content and the drag ghost.

#include <imgui.h>

#include <cstdint>
#include <string_view>

#include "geometry/geometry.h"

namespace tavorline {

// The proportional font's text at `size`, centred in min..max; clipped to
// `clip` when given.
void paint_centred_text(ImDrawList* painter, float size, ImVec2 min, ImVec2 max, ImU32 colour, std::string_view text,
                        const ImVec4* clip = nullptr);

// The same, with its left edge at x and its middle at y.
void paint_text_at_left(ImDrawList* painter, float size, float x, float middle_y, ImU32 colour, std::string_view text,
                        const ImVec4* clip = nullptr);

// The width of the text at `size` in the proportional font.
float text_extent(float size, std::string_view text);

// The main window's content rectangle, from (0, 0).
Bounds main_window_rect();

// An id scope for a 64-bit number (a group id).
void push_id_u64(std::uint64_t value);

// A size handed to the toolkit: at least 1 point (a zero size asserts, a
// negative one means "fill to the edge less that much"); NaN becomes 1.
float toolkit_size(float value);
ImVec2 toolkit_size(ImVec2 value);

inline ImVec2 to_im(Vec2f v) { return ImVec2(v.x, v.y); }
inline Vec2f to_vec(ImVec2 v) { return {v.x, v.y}; }

}  // namespace tavorline
