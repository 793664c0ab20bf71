#pragma once

namespace tavorline {

struct EditorApp;

// The Layers mode of the shared Pages, States and Layers body.
void layers_panel_body(EditorApp& app);

}  // namespace tavorline
