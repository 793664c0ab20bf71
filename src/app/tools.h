#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/edit/history.h"
#include "doc/model.h"
#include "geometry/geometry.h"

namespace tavorline {

struct EditorApp;

enum class Tool : std::uint8_t {
    Pointer, Subselection, ScaleTransform, MarqueeSelect, OvalMarquee, LassoSelect, MagicWand,
    Crop, Hand, Zoom, FitInWindow, Brush, Pencil, Eraser, Blur, Sharpen, Dodge, Burn,
    RubberStamp, ReplaceColor, RedEyeRemoval, Line, Rectangle, RoundedRectangle, Ellipse,
    Polygon, Star, Pen, FreeformPath, Knife, Text, Slice, Hotspot, ColorPicker, PaintBucket,
    Gradient,
};

inline constexpr std::size_t kToolCount = 36;

std::string_view tool_name(Tool tool);

// Makes `tool` current. The tool used before is remembered when it differs,
// and a pen path in progress is finished open unless `tool` is the Pen. Sets
// no status message: callers say "{} selected" themselves.
void set_tool(EditorApp& app, Tool tool);

// Exchanges the current and the previous tool ("{} selected"); nothing when
// there is no previous tool or it is the current one.
void swap_to_previous_tool(EditorApp& app);

// What a primary-button gesture on the canvas does.
enum class DragKind : std::uint8_t {
    Marquee, DrawShape, MoveSelection, MovePathNode, MovePathHandle, AdjustCornerRadius,
    AdjustStarInner, GradientStart, GradientEnd, Resize, Pan, Stroke, Lasso,
};

// The pointer gesture in progress on the canvas, from its press to its release.
struct CanvasDrag {
    std::vector<Vec2f> points;  // freehand gestures (Stroke, Lasso)
    DragKind kind = DragKind::Marquee;
    std::uint8_t handle_side = 0;  // MovePathHandle: 0 incoming, 1 outgoing
    std::size_t index = 0;         // path node (MovePathNode, MovePathHandle) or resize handle 0..7
    Vec2f start;                   // document position of the press
    Vec2f current;                 // document position of the last update
    std::optional<Bounds> original_bounds;  // Resize: the primary object's bounds at the press

    // The undo step recorded at the press, dropped at the release when the
    // gesture changed nothing: the redo steps it emptied (and the oldest step
    // it pushed out of a full history) come back then, and so does the dirty flag.
    std::optional<std::size_t> press_step_depth;  // undo stack size right after the press's step
    std::vector<UndoSnapshot> held_redo;
    std::optional<UndoSnapshot> held_oldest;
    bool dirty_before = false;
    bool step_recorded = false;  // Eraser: "Erase Pixels" was recorded in this gesture
};

// Snap lines hit during a move drag, each (x1, y1, x2, y2) in document units.
struct SmartGuideLines {
    std::vector<std::array<float, 4>> lines;
};

// The tool-group flyout open in the tool palette: the group's index counted
// over all sections, and its top-left corner in screen points.
struct ToolFlyout {
    std::uint64_t group = 0;
    Vec2f anchor;
};

}  // namespace tavorline
