#pragma once

namespace tavorline {

struct EditorApp;

// The palette body: the six sections of tool groups for `width` (taken by the
// caller before any scroll bar narrows the region), then the open flyout.
// Chooses at most one tool per frame.
void tools_panel(EditorApp& app, float width);

}  // namespace tavorline
