#pragma once

// The canvas widget: the current page of the current document in one, two
// or four panes with the grid, guides and rulers over them; it turns
// pointer input into tool gestures, zooms and pans the view, and hosts the
// drag previews, the in-place text editor and the context menu.

namespace tavorline {

struct EditorApp;

// Fills the rest of the current window's content region. Called once per
// frame for every canvas shown (the main canvas and each floating one).
void canvas_ui(EditorApp& app);

}  // namespace tavorline
