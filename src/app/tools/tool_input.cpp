/*
 * Carries a pointer gesture from press to release. The press picks an action by tool and, for
 * gestures that last, starts app.drag with a kind; from then on the updates and the release mostly
 * go by that kind. Freehand kinds use the raw pointer position and the others the snapped one.
 * Whether a gesture is finished or abandoned, the drag is first taken out of the app and
 * settle_press_step then deals with the undo step its press may have recorded.
 */
#include "app/tools/tool_input.h"

#include <cmath>

#include "app/editor_app.h"
#include "app/tools/gesture.h"
#include "app/tools/marquee.h"
#include "app/tools/one_click.h"
#include "app/tools/pen_nodes.h"
#include "app/tools/pointer.h"
#include "app/tools/retouch.h"
#include "app/tools/shapes.h"

namespace tavorline {

namespace {

// In document units; a new freehand point is kept only when it is farther than this from the last
// kept one.
constexpr float kStrokeSpacing = 2.0f;

void start_stroke(EditorApp& app, Vec2f raw) {
    // The Eraser starts without a step because its dabs record one only when pixels change; the
    // other stroke tools record theirs at the press.
    CanvasDrag& drag = app.tool == Tool::Eraser ? start_drag(app, DragKind::Stroke, raw)
                                                : start_drag_with_step(app, DragKind::Stroke, raw, "Paint");
    // The press position is the first point, so one more kept point is enough for stroke_release
    // to make a path.
    drag.points = {raw};
}

void freehand_update(EditorApp& app, Vec2f at) {
    CanvasDrag& drag = *app.drag;
    drag.current = at;
    const Vec2f last = drag.points.empty() ? at : drag.points.back();
    // Measured from the last kept point, not the last pointer position, so slow movement adds up:
    // three moves of 1 unit keep a point at 3.
    if (std::hypot(at.x - last.x, at.y - last.y) <= kStrokeSpacing) return;
    drag.points.push_back(at);
    // Erases along the stretch just added. The flag goes in by reference, so a step recorded by
    // one stretch is known to the next.
    if (drag.kind == DragKind::Stroke && app.tool == Tool::Eraser) eraser_drag(app, last, at, drag.step_recorded);
}

void finish_gesture(EditorApp& app, CanvasDrag drag, Vec2f raw, bool shift) {
    const bool freehand = drag.kind == DragKind::Stroke || drag.kind == DragKind::Lasso;
    const Vec2f at = freehand ? raw : snap_point(app, raw);
    switch (drag.kind) {
        case DragKind::Marquee:
            // A crop rectangle that is too small falls through and is released as an ordinary
            // marquee.
            if (app.tool == Tool::Crop && crop_release(app, drag.start, at)) break;
            marquee_release(app, drag.start, at, raw, shift);
            break;
        case DragKind::DrawShape: draw_shape_release(app, drag.start, at, shift); break;
        case DragKind::Stroke: stroke_release(app, std::move(drag.points)); break;
        case DragKind::Lasso: lasso_release(app, drag.points, raw, shift); break;
        // Moves, resizes and handle drags were applied by tool_drag_update as they went, so the
        // release has nothing to add.
        default: break;
    }
    // Comes last because whether the press step is kept depends on what the gesture changed.
    settle_press_step(app, drag);
}

}  // namespace

bool tool_uses_raw_position(Tool tool) {
    switch (tool) {
        case Tool::LassoSelect:
        case Tool::Brush:
        case Tool::Pencil:
        case Tool::Eraser:
        case Tool::FreeformPath: return true;
        default: return false;
    }
}

void tool_press(EditorApp& app, Vec2f raw, bool alt, bool ctrl, bool shift) {
    const Tool tool = app.tool;
    const Vec2f at = tool_uses_raw_position(tool) ? raw : snap_point(app, raw);
    switch (tool) {
        case Tool::Pointer:
        case Tool::Subselection:
        case Tool::ScaleTransform: selection_press(app, raw, at, alt, ctrl, shift); break;
        case Tool::MarqueeSelect:
        case Tool::OvalMarquee:
        case Tool::Crop: start_drag(app, DragKind::Marquee, at); break;
        case Tool::LassoSelect: start_drag(app, DragKind::Lasso, raw).points = {raw}; break;
        case Tool::Line:
        case Tool::Rectangle:
        case Tool::RoundedRectangle:
        case Tool::Ellipse:
        case Tool::Polygon:
        case Tool::Star:
        case Tool::Slice:
        case Tool::Hotspot: start_drag(app, DragKind::DrawShape, at); break;
        case Tool::Gradient: gradient_press(app, raw, at); break;
        case Tool::Hand: start_drag(app, DragKind::Pan, raw); break;
        case Tool::Brush:
        case Tool::Pencil:
        case Tool::FreeformPath: start_stroke(app, raw); break;
        case Tool::Eraser: {
            // The first dab runs before any drag exists, so its flag is held locally and handed
            // over once start_stroke has made the drag. Without the hand-over, the next dab would
            // record a second step for the same gesture.
            bool recorded = false;
            eraser_press(app, raw, recorded);
            start_stroke(app, raw);
            app.drag->step_recorded = recorded;
            break;
        }
        case Tool::Blur:
        case Tool::Sharpen:
        case Tool::Dodge:
        case Tool::Burn: retouch_with_tool(app, tool); break;
        case Tool::RedEyeRemoval: remove_red_eye(app); break;
        case Tool::Pen: break;  // the canvas routes the Pen to pen_press
        default: one_click_press(app, tool, raw, at, alt, shift); break;
    }
}

void tool_drag_update(EditorApp& app, Vec2f position, bool shift) {
    if (!app.drag) return;
    CanvasDrag& drag = *app.drag;
    switch (drag.kind) {
        case DragKind::Marquee:
        // Squaring follows snapping, so with Shift held the corner may lie off the grid. The start
        // point stays fixed.
        case DragKind::DrawShape: drag.current = shift ? squared_offset(drag.start, position) : position; break;
        case DragKind::MoveSelection: move_selection_update(app, position); break;
        case DragKind::MovePathNode: path_node_update(app, position); break;
        case DragKind::MovePathHandle: path_handle_update(app, position); break;
        case DragKind::AdjustCornerRadius: corner_radius_update(app, position); break;
        case DragKind::AdjustStarInner: star_inner_update(app, position); break;
        case DragKind::GradientStart:
        case DragKind::GradientEnd:
            // Handle drags follow the pointer itself, never a snapped position.
            gradient_handle_update(app, app.pointer_doc_pos.value_or(position));
            break;
        case DragKind::Resize: resize_update(app, position, shift); break;
        case DragKind::Pan: break;
        case DragKind::Stroke:
        case DragKind::Lasso: freehand_update(app, position); break;
    }
}

void tool_release(EditorApp& app, Vec2f raw, bool shift) {
    // Done before the drag test, so snap lines never outlast the button even when no drag was
    // started.
    app.smart_guide_lines.lines.clear();
    if (!app.drag) return;
    // Taken out before finishing, so the code that finishes the gesture finds no drag in progress
    // in the app.
    CanvasDrag drag = std::move(*app.drag);
    app.drag.reset();
    finish_gesture(app, std::move(drag), raw, shift);
}

void abandon_gesture(EditorApp& app) {
    app.smart_guide_lines.lines.clear();
    if (!app.drag) return;
    CanvasDrag drag = std::move(*app.drag);
    app.drag.reset();
    // Shapes, strokes and marquees vanish here without trace in the document, since they take
    // effect only in finish_gesture.
    settle_press_step(app, drag);
}

}  // namespace tavorline
