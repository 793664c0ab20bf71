#pragma once

// Controls shared by the Properties tab and the inspector panels: number
// fields that keep what cannot be stored out of the document, labels in a
// palette colour, an RGB colour button and the colour swatch.

#include <imgui.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "app/theme.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// A drag or slider on `value` within lo..hi (lo == hi: no limits), as the
// number fields of ui/number_fields.h: a typed value counts once, when it is
// committed; one that is not finite ("1e39") is dropped, any other is held
// to the range.
bool checked_drag_float(const char* id, float& value, float speed, float lo, float hi, const char* format);
bool checked_slider_float(const char* id, float& value, float lo, float hi, const char* format);

// The toolkit's id of the control held now (0 for none), which the edits of
// one gesture share.
std::uint32_t held_control();
std::uint64_t frame_number();

// Text from the program or the document, drawn unformatted in a colour.
void colored_label(std::string_view text, Rgba color);
// The same, strong (bold).
void strong_label(std::string_view text, Rgba color);

// A colour button that opens an RGB picker (no alpha) on straight channels;
// true in the frame they changed.
bool rgb_color_button(const char* id, std::array<float, 3>& rgb, const char* tooltip = nullptr);

// The colour swatch of the panels: edits the colour and, when given, the
// present flag (the no-colour choice clears it).
bool inspector_swatch(EditorApp& app, const char* id, const Palette& palette, Rgba& color, bool* present = nullptr);

// A vertical line between blocks of a row, as tall as the row so far.
void block_separator(const Palette& palette);

}  // namespace tavorline
