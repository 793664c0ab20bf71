#pragma once

// The canvas context menu: a popup at `context_menu_at` with the rows for the
// selection. It places itself, runs the chosen row and closes itself
// (clearing `context_menu_at`).

namespace tavorline {

struct EditorApp;

// Called by the canvas in every frame in which `context_menu_at` is set.
void canvas_context_menu_window(EditorApp& app);

}  // namespace tavorline
