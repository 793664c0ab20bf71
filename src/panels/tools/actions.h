#pragma once

namespace tavorline {

struct EditorApp;

// The fill, stroke and canvas actions block under the tools, `height` high:
// the wells and four action buttons, or "⋯" menus when narrow.
void fill_stroke_actions(EditorApp& app, float height);

// The wider forms' row: wells, then the actions.
void fill_stroke_block_body(EditorApp& app, bool full);

// The four actions as text buttons, for the pop-up menus.
void fill_stroke_buttons(EditorApp& app);

}  // namespace tavorline
