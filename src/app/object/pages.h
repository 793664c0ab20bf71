#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// Largest page side the canvas operations accept; larger requests are held here.
inline constexpr float kMaxCanvasSide = 16384.0f;

// Checks a page size asked for from outside: refused when not finite or when
// its RGBA pixel count overflows, else each side held to 1 .. kMaxCanvasSide.
Result<Vec2f> checked_canvas_size(float width, float height);

// Navigation between pages and animation states (wrapping; nothing with fewer than two).
void switch_page(EditorApp& app, std::int64_t delta);
void switch_state(EditorApp& app, std::int64_t delta);

void add_page(EditorApp& app);
// Removes the current page (nothing with a single page) and appends a copy of
// it; both keep the undo history on the pages its steps belong to.
void delete_current_page(EditorApp& app);
void duplicate_current_page(EditorApp& app);

void add_layer(EditorApp& app);
void add_state(EditorApp& app);
void duplicate_state(EditorApp& app);
void tween_three_states(EditorApp& app);

// Canvas size of the current page. The anchor factors say how much of the size
// change the content moves by: 0 keeps the left (top) edge, 1 the right (bottom).
void resize_canvas(EditorApp& app, float width, float height, float anchor_x, float anchor_y);
void rotate_canvas_90(EditorApp& app);
void crop_canvas(EditorApp& app, float left, float top, float right, float bottom);
void fit_canvas(EditorApp& app);
void add_thirds_guides(EditorApp& app);

}  // namespace tavorline
