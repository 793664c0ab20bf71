#pragma once

// The canvas widget: the current page of the current document in one, two
// or four panes with the grid, guides and rulers over them; it turns
// pointer input into tool gestures, zooms and pans the view, and hosts the
// drag previews, the in-place text editor and the context menu.

namespace tavorline {

struct EditorApp;

// The context menu's window, which the frame that shows a canvas gives it
// (the menus draw it: menus/context_menu.h). The canvas calls it in every
// frame, with the document it shows.
using ContextMenuWindow = void (*)(EditorApp& app);

// Fills the rest of the current window's content region. Called once per
// frame for every canvas shown (the main canvas and each floating one).
void canvas_ui(EditorApp& app, ContextMenuWindow context_menu);

}  // namespace tavorline
