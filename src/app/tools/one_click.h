#pragma once

// The tools that act once, on the press, and start no drag: Magic Wand,
// Zoom, Fit in Window, Rubber Stamp, Replace Color, Knife, Text, Color
// Picker and Paint Bucket.

#include "app/tools.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// `raw` finds the object under the pointer, `at` (snapped) places things.
void one_click_press(EditorApp& app, Tool tool, Vec2f raw, Vec2f at, bool alt, bool shift);

void magic_wand(EditorApp& app, Vec2f raw, bool shift);
void zoom_tool(EditorApp& app, bool alt);
void rubber_stamp(EditorApp& app, Vec2f at);
void replace_color_tool(EditorApp& app, Vec2f raw);
void knife_tool(EditorApp& app, Vec2f raw);
void text_tool(EditorApp& app, Vec2f at);
void color_picker(EditorApp& app, Vec2f raw);
void paint_bucket(EditorApp& app, Vec2f raw);

// Magic Wand: whether two fills are within reach of each other.
bool wand_colors_match(Rgba a, Rgba b);

}  // namespace tavorline
