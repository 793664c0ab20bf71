#pragma once

// The central canvas area of the main window, and the playback tick of the
// frame.

#include "canvas/canvas_view.h"

namespace tavorline {

struct EditorApp;

// Inside the central canvas region: the document tab row, the view-mode
// row, then the canvas with the toggle strip under it (or, when every
// document lives in a system window of its own, a way back).
void canvas_area(EditorApp& app, bool all_documents_floating, bool active_document_floating,
                 ContextMenuWindow context_menu);

// Advances state playback while it runs.
void playback_tick(EditorApp& app);

}  // namespace tavorline
