#pragma once

// The toolkit's side of keeping floating windows within reach (the rule is
// src/app/layout/window_reach.h): where the toolkit would show a window in
// this frame, and the call that shows it where the rule keeps it instead.
// Used right before the window begins.

#include "app/layout/window_reach.h"

namespace tavorline {

struct EditorApp;

// The whole main window: every floating window keeps its top row in it.
Bounds main_window_room();
// Below the menu bar, the main toolbar (when shown) and the document tab
// row: where floating windows open and come back, so that they leave the
// tabs and their buttons free.
Bounds opening_room(const EditorApp& app);

// Below the menu bar: where dialogs are kept wholly inside.
Bounds dialog_room();

// Where the toolkit shows the window `name` in this frame unless told
// otherwise: where it was in the last frame (or where a drag in this frame
// took it); for a window it does not show yet, what its memory holds for the
// name, else `first`. `opening` when it was not shown in the last frame.
struct ToolkitWindowPlace {
    WindowPlace place;
    bool opening = false;
};
ToolkitWindowPlace toolkit_window_place(const char* name, WindowPlace first);

// Shows the next window at `kept` where that differs from `shown`; its size
// too with `sized` (windows the user resizes; the others size themselves).
void show_next_window_at(const WindowPlace& shown, const WindowPlace& kept, bool sized);

// One window: an opening one lies wholly in the opening room, one shown in
// the last frame keeps its top row (`top_row` high) in the main window.
// Returns the place it shows at.
WindowPlace keep_next_window_in_reach(const EditorApp& app, const char* name, WindowPlace first, float top_row,
                                      bool sized);

// Before the dialog `name` begins (a dialog, tool window or the command
// palette): its first place and size, its size limits and where
// `keep_dialog_in_reach` keeps it in this frame, from its measured size. A
// `first` height of 0 fits the height to the content every frame (the
// width stays); a window that is then taller than the room is shortened
// and scrolls. `minimum` 0 sets no limit on that axis. Returns the place it
// shows at.
WindowPlace place_next_dialog(const char* name, WindowPlace first, Vec2f minimum);

}  // namespace tavorline
