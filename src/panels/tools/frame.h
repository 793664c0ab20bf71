#pragma once

// The tool palette's container: its header (collapse button and drag grip),
// the docked body (tools above the fill and stroke strip) and the floating
// body (tools in a scroll area, a separator, the actions block).

namespace tavorline {

struct EditorApp;

void tool_palette_columns(EditorApp& app, const char* scroll_id);
// `max_height`: the most the body may take in its frame.
void tool_palette_body(EditorApp& app, const char* scroll_id, float max_height);

}  // namespace tavorline
