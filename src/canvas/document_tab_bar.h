#pragma once

// The row of document tabs above the view-mode row: one tab per docked
// document, with the buttons after them.

namespace tavorline {

struct EditorApp;

// Draws into the tab row the canvas area gives it (a left-to-right row,
// items centred vertically).
void document_tab_bar(EditorApp& app);

}  // namespace tavorline
