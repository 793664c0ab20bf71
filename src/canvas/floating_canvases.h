#pragma once

// Floating canvas windows inside the main window: one movable window per
// floating document, each with its own canvas on that document. The swap of
// documents and their working state in and out is the core's
// (src/app/files/floating_canvases.h); the canvas only draws them.

#include "canvas/canvas_view.h"

namespace tavorline {

struct EditorApp;

// The windows step's eleventh window: one window per document of
// `floating_docs`, each writing its edits back to its tab.
void floating_canvas_windows(EditorApp& app, ContextMenuWindow context_menu);

}  // namespace tavorline
