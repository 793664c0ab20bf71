#include "canvas/inline_text_editor.h"

#include "app/editor_app.h"

namespace tavorline {

void inline_text_editor(EditorApp&, const CanvasMapping&) {}

}  // namespace tavorline
