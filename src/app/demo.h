#pragma once

namespace tavorline {

struct EditorApp;

// Adds the 22-object brand and feature showcase to the current page, sized
// from the page, as one undoable step.
void build_demo_showcase(EditorApp& app);

}  // namespace tavorline
