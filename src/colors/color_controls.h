#pragma once

// Small controls the colour panels and the swatch popover share.

#include <imgui.h>

#include <string>

#include "app/inspector/edit_gestures.h"

namespace tavorline {

// The gesture a change made now belongs to: the control held (0 after a
// click or a committed typed value) in this frame.
EditGesture held_gesture();

// 4 × 3 cells of 6.5 × 6 px from `min`, light grey (230) at the top left
// alternating with mid grey (180), clipped to `max`: what shows through a
// translucent colour.
void paint_checkerboard(ImDrawList* painter, ImVec2 min, ImVec2 max);

// A 68-px single-line field in 10.5-px monospace text on `text` (held to a
// few dozen bytes); true when an edit changed the text this frame.
bool hex_text_field(const char* id, std::string& text);

// The letter, then a 58-px slider over 0..maximum whose value text is the
// value with no decimals (ties to even) and the suffix ("50%", "240°",
// "128"). A typed value is clamped to the range; one that is not a number
// is ignored. True when the user changed the value this frame.
bool color_channel_slider(const char* letter, float& value, float maximum, const char* suffix);

// The slider's value format: "%.0f" and the suffix, a "%" doubled.
std::string channel_slider_format(const char* suffix);

}  // namespace tavorline
