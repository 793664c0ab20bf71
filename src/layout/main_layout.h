#pragma once

namespace tavorline {

struct EditorApp;

// Region sizes of the main window.
inline constexpr float kMenuBarHeight = 26.0f;
inline constexpr float kMainToolbarHeight = 28.0f;
inline constexpr float kStatusLineHeight = 22.0f;
inline constexpr float kInspectorCollapsedHeight = 30.0f;
inline constexpr float kInspectorMinHeight = 118.0f;
inline constexpr float kInspectorMaxHeight = 340.0f;
inline constexpr float kToolPaletteWidth = 76.0f;
inline constexpr float kToolPaletteCollapsedWidth = 40.0f;
// The document tab row at the top of the canvas area: 21 for the tabs, 4 of margin.
inline constexpr float kDocumentTabRowHeight = 25.0f;

float inspector_strip_height(const EditorApp& app);
// The floating tool palette's content: 52 px wide (40 collapsed), at most
// the usable height less 160, never below 240.
float floating_tools_max_height(float usable_height);

// Draws one frame of the main window from the state, in its fixed order.
void main_layout(EditorApp& app);

}  // namespace tavorline
