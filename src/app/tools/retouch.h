#pragma once

// The bitmap tools: Blur, Sharpen, Dodge and Burn filter the primary selected
// bitmap with one click (Blur, Dodge and Burn also act on vector objects),
// Red Eye Removal corrects red-dominant pixels, and the Eraser clears alpha
// in round dabs along a drag. Every pixel change empties the texture cache.

#include "app/tools.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// Blur, Sharpen, Dodge or Burn on the primary selected object of the active
// layer. A bitmap's pixels change under an undo step named after the tool.
void retouch_with_tool(EditorApp& app, Tool tool);

// The Red Eye Removal press.
void remove_red_eye(EditorApp& app);

// One dab of the Eraser at `at` on the topmost visible, unlocked bitmap of the
// active layer under it. Returns true when some alpha changed. Records no step.
bool erase_bitmap_at(EditorApp& app, Vec2f at);

// The Eraser's press and its drag from `from` to `to`. "Erase Pixels" is
// recorded once per gesture, at the first dab that changes pixels
// (`step_recorded` carries that across the gesture).
void eraser_press(EditorApp& app, Vec2f at, bool& step_recorded);
void eraser_drag(EditorApp& app, Vec2f from, Vec2f to, bool& step_recorded);

// The distance between two dabs of an Eraser drag.
float eraser_dab_step(float brush_size);

}  // namespace tavorline
