#pragma once

// The tool palette's container: docked at the left or right edge, floating,
// or collapsed to a narrow column. The header's grip drag tears a docked
// palette off and snaps a floating one back to an edge.

#include <string_view>

#include "app/workspace/panel_groups.h"
#include "doc/model.h"
#include "geometry/geometry.h"

namespace tavorline {

struct EditorApp;

inline constexpr float kPaletteTearOff = 48.0f;   // from the docked edge
inline constexpr float kPaletteSnapBack = 28.0f;  // to either edge

// Widths of the palette: the docked panel and the floating frame's content.
float docked_palette_width(bool collapsed);
float floating_palette_content_width(bool collapsed);

// ">>" when exactly one of (docked right, collapsed) holds, else "<<".
std::string_view collapse_glyph(ToolsZone zone, bool collapsed);
std::string_view collapse_tooltip(bool collapsed);

// Dots of the grip for its width: clamp(floor((w − 6) / 4), 3, 6).
int grip_dot_count(float grip_width);

// One frame of a grip drag with the pointer at `pointer`, moved by `delta`
// since the last frame, in the window's content rectangle.
void drag_tool_palette(EditorApp& app, Bounds content, Vec2f pointer, Vec2f delta);

// Where the floating palette is drawn: its stored corner held within the
// drag's ranges (a range too small for the palette pins to its lower end).
// The stored corner itself is kept for a larger window.
Vec2f floating_palette_shown_position(const EditorApp& app, Bounds content);

// The docked body's split of the height into the tools above and the fill
// and stroke strip below.
struct DockedPaletteSplit {
    float tools = 0.0f;
    float strip = 0.0f;
};
DockedPaletteSplit docked_palette_split(float height);

inline constexpr float kFloatingToolsMaxHeight = 520.0f;

}  // namespace tavorline
