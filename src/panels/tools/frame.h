#pragma once

// The tool palette's container: its header (collapse button and drag grip),
// the docked body (tools above the fill and stroke strip) and the floating
// body (tools in a scroll area, a separator, the actions block).

#include "app/workspace/panel_groups.h"

namespace tavorline {

struct EditorApp;

// The header, at the cursor of the palette's window.
void tool_palette_frame(EditorApp& app);

// The whole docked palette inside its region (its side given).
void tool_palette_docked(EditorApp& app, ToolsZone side);

// The floating palette's body under its header, the whole palette at most
// `palette_max_height` tall (its tools scroll).
void tool_palette_floating_body(EditorApp& app, float palette_max_height);

void tool_palette_columns(EditorApp& app, const char* scroll_id);
// `max_height`: the most the body may take in its frame.
void tool_palette_body(EditorApp& app, const char* scroll_id, float max_height);

}  // namespace tavorline
