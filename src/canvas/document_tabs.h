#pragma once

// The row of document tabs above the view-mode row: one tab per docked
// document, with the buttons after them, the tab context menu and the
// overflow list.

namespace tavorline {

struct EditorApp;

// Draws into the tab row the canvas area gives it (the row's window current,
// the cursor at its inner margin) and carries out what was asked in it.
void document_tab_bar(EditorApp& app);

}  // namespace tavorline
