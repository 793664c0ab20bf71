#include "canvas/drag_previews.h"

#include "app/editor_app.h"

namespace tavorline {

void draw_drag_previews(ImDrawList*, const EditorApp&, const CanvasMapping&) {}

void draw_pen_preview(ImDrawList*, const EditorApp&, const CanvasMapping&) {}

}  // namespace tavorline
