#pragma once

// What the colour controls do to the state: a pick sets the current fill or
// stroke colour and gives it to the selected objects. Each gesture that
// changes an object is one undo step ("Fill Color", "Stroke Color"), also a
// drag that picks once a frame; no status is set. The document is marked
// modified only when an object changed.

#include <cstddef>

#include "app/inspector/edit_gestures.h"
#include "doc/color_models.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// `fill_color` (or `stroke_color`) becomes the colour, then the selection's
// fill (dropping any gradient) or stroke.
void pick_fill_color(EditorApp& app, Rgba color, EditGesture gesture = {});
void pick_stroke_color(EditorApp& app, Rgba color, EditGesture gesture = {});

// Exchanges `fill_color` and `stroke_color`; the selection is left alone.
void swap_fill_and_stroke_colors(EditorApp& app);

// The selected objects lose their fill and gradient; `fill_color` stays.
// Recorded as "No Fill" when an object changed, so it can be undone.
void no_fill_on_selection(EditorApp& app);

// The wells: the current colour given to the selection, neither changed.
void apply_fill_well(EditorApp& app);
void apply_stroke_well(EditorApp& app);

// The Color Palette's model sliders: the opaque colour of the values of the
// model `color_model` names becomes the fill.
void pick_model_values(EditorApp& app, const ChannelValues& values, EditGesture gesture = {});

// The model the Color Palette shows (`color_model`, a stray index as HLS).
ColorModel current_color_model(const EditorApp& app);

}  // namespace tavorline
