#include "app/tools/tool_input.h"

#include "app/editor_app.h"

namespace tavorline {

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

Vec2f snap_point(const EditorApp&, Vec2f position) { return position; }

void tool_press(EditorApp&, Vec2f, bool, bool, bool) {}

void tool_drag_update(EditorApp&, Vec2f, bool) {}

void tool_release(EditorApp& app, Vec2f, bool) {
    app.smart_guide_lines.lines.clear();
    app.drag.reset();
}

void pen_press(EditorApp&, Vec2f, bool) {}

void pen_handle_drag_update(EditorApp&, Vec2f) {}

void pen_release(EditorApp& app) { app.pen_handle_drag.reset(); }

}  // namespace tavorline
