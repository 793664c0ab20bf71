#pragma once

namespace tavorline {

struct EditorApp;

float inspector_strip_height(const EditorApp& app);
// The floating tool palette's content: 52 px wide (40 collapsed), at most
// the usable height less 160, never below 240.
float floating_tools_max_height(float usable_height);

// Draws one frame of the main window from the state, in its fixed order.
void main_layout(EditorApp& app);

}  // namespace tavorline
