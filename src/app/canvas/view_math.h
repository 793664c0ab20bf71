#pragma once

// The canvas view's decisions: where the page sits on screen, how zoom steps
// and wheel scrolling change the document's zoom and pan, and which pointer
// input the canvas takes. Screen positions are in screen pixels; the canvas
// rectangle R is given by its corners.

#include "app/workspace/panel_groups.h"
#include "doc/model.h"
#include "geometry/geometry.h"

namespace tavorline {

struct EditorApp;

inline constexpr float kZoomInStep = 1.12f;
inline constexpr float kZoomOutStep = 0.892857f;
// The toolkit reports the wheel in lines; one notch scrolls this many screen points.
inline constexpr float kWheelNotchPoints = 50.0f;

// O = C + pan − S × z / 2: the page's top-left corner on screen.
Vec2f page_origin(const Bounds& canvas, Vec2f pan, Vec2f page_size, float zoom);

// The current page's size as the view shows it: each side within 0..1e7,
// and 0 when it is not a finite number.
Vec2f view_page_size(const Document& doc);

// A zoom or pan read from a file or a restored workspace can be anything:
// the zoom is held to 0.06..64 (NaN counts as 1) and a pan that is not
// finite becomes (0, 0). Run every frame before the view is used.
void sanitize_view(Document& doc);

// Zoom by `factor` at the pointer P: a page that fits with 48 px to spare
// (and the infinite canvas off) re-centres, otherwise the document point
// under P stays where it is. Sets the zoom status.
void zoom_canvas_at(EditorApp& app, float factor, Vec2f pointer, const Bounds& canvas);

// The pan limit of one axis: the page extent and canvas extent on screen.
float pan_limit(float page_extent, float canvas_extent, bool infinite_canvas);

struct ScrollModifiers {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

// One frame's wheel delta (screen points): Ctrl zooms, Alt pans by hand and
// latches the hand pan, Shift scrolls horizontally, otherwise the page
// scrolls on the axes it does not fit. Deltas of squared length 0.05 or
// less do nothing. Returns true when the zoom changed.
bool scroll_canvas(EditorApp& app, Vec2f delta, ScrollModifiers modifiers, Vec2f pointer, const Bounds& canvas);

// Whether the canvas takes pointer input in this frame (the input gate):
// the pointer over the canvas widget (or a pen handle drag running), off
// every floating panel group window, no welcome screen, no panel or tab
// drag and no open top menu.
bool canvas_takes_input(const EditorApp& app, Vec2f pointer, bool pointer_over_canvas);

// A pan mode (middle button down, Space held, the Hand tool, or the latched
// Alt pan) shows the pointing hand.
bool pan_mode_active(const EditorApp& app, bool middle_down, bool space_held);

// Whether pointer movement pans the view in this frame instead of reaching
// the tool: primary with Space, middle, primary with the Hand tool, or the
// latched Alt pan.
bool pointer_pans(const EditorApp& app, bool primary_down, bool middle_down, bool space_held);

// The screen rectangle a floating panel group window covers, worked out from
// the group itself; used besides the rectangles recorded last frame.
Bounds floating_group_window_rect(const PanelGroup& group);

}  // namespace tavorline
