#pragma once

// The inspector's Intelligence tab: the assistant's compact strip. It is
// also where a request's result is received: the poll runs only while this
// tab is drawn.

namespace tavorline {

struct EditorApp;

void intelligence_tab(EditorApp& app);

}  // namespace tavorline
