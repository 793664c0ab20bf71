#pragma once

// The end of a panel drag: while the button is held, a ghost of what is
// dragged follows the pointer; when it is released, the drop decision of the
// workspace model runs (join a tab bar, dock, stack, float) and the drag is
// cleared.

#include <span>
#include <string_view>

#include "app/workspace/drop_rules.h"
#include "geometry/geometry.h"

namespace tavorline {

struct EditorApp;

// The drag-and-drop step, right after the floating windows.
void handle_panel_drag(EditorApp& app, const PanelDropTargets& targets);

// The ghost of a dragged tab or group in rectangle R, above every window.
void panel_drag_preview(const EditorApp& app, const Bounds& rect, std::span<const std::string_view> titles);

// This frame's drop targets: the Panels Dock and the inner right column as
// the dock step drew them, and the main window's content rectangle.
PanelDropTargets panel_drop_targets(const EditorApp& app);

}  // namespace tavorline
