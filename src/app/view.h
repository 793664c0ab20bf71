#pragma once

#include "doc/model.h"

namespace tavorline {

struct EditorApp;

inline constexpr float kMinZoom = 0.06f;
inline constexpr float kMaxZoom = 64.0f;

void set_zoom(EditorApp& app, float zoom);
void zoom_by(EditorApp& app, float factor);
void zoom_to_fit(EditorApp& app);
// The zoom `zoom_to_fit` gives in a canvas of that size: the current page
// at 0.9 of the tighter side, within the zoom range.
float fit_zoom(const Document& doc, Vec2f canvas_size);
// After the canvas's room changed from `before` to `now` (a dock column came
// or went, the window was resized): a view fitted to `before` (the fit zoom
// and no pan) is fitted to `now`; any other keeps its zoom and pan, so that
// the page stays where the user had it relative to the canvas centre. True
// when it refitted.
bool follow_canvas_room(Document& doc, Vec2f before, Vec2f now);
void fit_in_window(EditorApp& app);
void toggle_full_screen_canvas(EditorApp& app);
void toggle_window_fullscreen(EditorApp& app);
// Shows or hides the document grid, for the command, the shortcut and the
// button in the strip under the canvas; the status is left to the caller.
void toggle_grid(EditorApp& app);

}  // namespace tavorline
