#pragma once

// Number fields that apply a typed value once, when it is committed.
//
// The toolkit's drags and sliders turn into a text field on Ctrl+click,
// double-click or Tab, and hand back every keystroke as a value: "1e39"
// passes through "1e3", "50" through "5". These fields keep their value
// while the text is typed and read the text once, when typing ends with
// Enter, Tab or a click elsewhere; Escape drops it. The text is read whole,
// as typed: one that is not a number ("1,5", "0x10", "12px" in a field
// without a unit), or not finite, leaves the value as it was; the text shown when
// typing began, left as it was, changes nothing either. Dragging (and the
// arrow keys) stays live. Values are held to lo..hi unless lo == hi (no
// limits). Each returns true in the frame it changed `value`.

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavorline {

// Reads a committed text; by default the number, followed or not by the
// unit the format shows (a "%.0f%%" field takes "40", "40%" and "40 %").
using TypedNumberReader = std::optional<double> (*)(std::string_view text);

bool drag_number(const char* id, float& value, float speed, float lo, float hi, const char* format = "%.3f",
                 ImGuiSliderFlags flags = 0, TypedNumberReader reader = nullptr);
bool slider_number(const char* id, float& value, float lo, float hi, const char* format = "%.3f",
                   ImGuiSliderFlags flags = 0, TypedNumberReader reader = nullptr);
// Whole numbers: a typed "12.6" is rounded to 13.
bool drag_whole_number(const char* id, int& value, float speed, int lo, int hi, const char* format = "%d",
                       ImGuiSliderFlags flags = 0);
bool slider_whole_number(const char* id, int& value, int lo, int hi, const char* format = "%d",
                         ImGuiSliderFlags flags = 0);
bool drag_count(const char* id, std::uint32_t& value, float speed, std::uint32_t lo, std::uint32_t hi,
                const char* format = "%u", ImGuiSliderFlags flags = 0);

}  // namespace tavorline
