#pragma once

// Floating panel groups: one toolkit window per group of zone `Floating`
// ("floating_pg" and the group id, no title bar, sized to its content, kept
// in the toolkit's memory between runs). A window hanging in a stack is
// placed below its parent every frame and cannot be moved; the others move
// with the pointer and snap to the window edges and to each other when let
// go.

#include <cstdint>
#include <string>

#include "doc/model.h"

namespace tavorline {

struct EditorApp;
struct FloatingWindowPlace;

// The toolkit window's name for a group.
std::string floating_window_name(std::uint64_t group_id);

// Puts the group's window at `pos` with `size` in the toolkit's memory, so
// that it shows there from the next frame on, whether the toolkit knows the
// window already or not.
void set_floating_window_place(std::uint64_t group_id, Vec2f pos, Vec2f size);
void set_floating_window_place(const FloatingWindowPlace& place);

// Shows the floating group's window at its `floating_pos`, `floating_width`
// wide: for operations that float a window the toolkit may know already,
// which would otherwise open where it was last. Nothing for a group that is
// missing or not floating.
void place_floating_window_of(EditorApp& app, std::uint64_t group_id);

// The floating-window step: stack layout, then every floating group's
// window; `floating_panel_rects` becomes their rectangles.
void draw_floating_panel_groups(EditorApp& app);

// The layout's floating step: the floating groups, then the end of a group
// or tab drag.
void floating_panel_groups(EditorApp& app);

}  // namespace tavorline
