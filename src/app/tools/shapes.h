#pragma once

// The tools that create objects by dragging: Line, Rectangle, Rounded
// Rectangle, Ellipse, Polygon, Star, Slice, Hotspot and Gradient (DrawShape
// gestures), Brush, Pencil and Freeform Path (Stroke gestures), and Crop.

#include <optional>
#include <vector>

#include "app/tools.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// The object a DrawShape gesture of `tool` from `start` to `end` (both
// snapped) makes, or nothing for a tool that draws none.
std::optional<Obj> drawn_shape(const EditorApp& app, Tool tool, Vec2f start, Vec2f end);

// The offset from `start` made square: both components the larger of their
// absolute values, each keeping its sign.
Vec2f squared_offset(Vec2f start, Vec2f end);

// Releases: a DrawShape gesture ends at `end` (the snapped release position).
void draw_shape_release(EditorApp& app, Vec2f start, Vec2f end, bool shift);
void stroke_release(EditorApp& app, std::vector<Vec2f> points);
// A Crop marquee: crops when both sides reach 16 units; returns false when
// the rectangle was too small (the caller selects instead).
bool crop_release(EditorApp& app, Vec2f start, Vec2f end);

inline constexpr float kCropMinSide = 16.0f;

}  // namespace tavorline
