#pragma once

// What the Styles panel's controls do: choosing a library, clicking a tile,
// capturing the primary object as a new document style and deleting the
// highlighted document style; and the colours a tile previews.

#include <cstddef>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// Shows library `library` (0 to 5) and clears the highlight, also when it
// is the library already shown.
void choose_style_library(EditorApp& app, std::size_t library);

// A click on tile `index` of the shown library: highlights it, then applies
// the preset to the selection ("Apply Style", one undo step) when a primary
// object or an index list is selected, and otherwise loads the preset's
// colours as the current fill and stroke. A tile past the end only
// highlights.
void click_style_tile(EditorApp& app, std::size_t index);

// Writes the preset onto every selected object (the active layer's and the
// cross-layer ones), with the undo step "Apply Style".
void apply_style_preset(EditorApp& app, const StylePreset& preset);

// "+ New Style" is enabled while a primary object is selected; a click
// appends "Style {}" made from it to the document's styles and shows it
// highlighted in library 0.
bool can_capture_style(const EditorApp& app);
void capture_style_from_selection(EditorApp& app);

// The delete button: enabled in library 0 with a highlighted tile; removes
// that document style.
bool can_delete_style(const EditorApp& app);
void delete_selected_style(EditorApp& app);

// The premultiplied colour of band `band` (0 to 5, top to bottom) of a
// tile: the fill (or #4C5058 without one) blended towards the gradient end
// at (band + 0.5) / 6.
Rgba style_tile_band(const StylePreset& preset, int band);
inline constexpr int kStyleTileBands = 6;

// The width of the tile's stroke outline: the preset's stroke width held to 1..2.5.
float style_tile_stroke_width(const StylePreset& preset);

}  // namespace tavorline
