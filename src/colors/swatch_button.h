#pragma once

// The one colour control of the panels and the inspector: a 26 × 18 swatch
// that opens a popover with the 252 swatches, hex and RGB fields, opacity,
// "╱ Transparent" (only with a has-colour flag) and the full colour wheel.
// It edits only the colour (stored premultiplied) and the flag the caller
// owns; the caller applies them to the document when it returns true.
//
// Memory between frames: "open", "wheel" and the straight colour being
// edited (so an opacity change never starts from rounded stored bytes) in
// the toolkit's widget memory under the button's id, and the hex field's
// text. Each control edits that straight colour through its function in
// doc/color_edits.h. The popover is placed as every popover is
// (ui/popover.h); its typed numbers apply once committed (ui/number_fields.h).

#include "app/editor_app.h"
#include "app/theme.h"
#include "doc/model.h"

namespace tavorline {

// True only in the frame the colour or the flag changed. Copy HEX goes out
// through `requests.copy_text`. Ids are distinct per control, for example
// "mixer_fill_swatch".
bool swatch_button(WindowRequests& requests, const char* id, const Palette& palette, Rgba& color,
                   bool* has_color = nullptr);

}  // namespace tavorline
