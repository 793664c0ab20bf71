#pragma once

namespace tavorline {

struct EditorApp;

inline constexpr float kMinZoom = 0.06f;
inline constexpr float kMaxZoom = 64.0f;

void set_zoom(EditorApp& app, float zoom);
void zoom_by(EditorApp& app, float factor);
void zoom_to_fit(EditorApp& app);
void fit_in_window(EditorApp& app);
void toggle_full_screen_canvas(EditorApp& app);
void toggle_window_fullscreen(EditorApp& app);

}  // namespace tavorline
